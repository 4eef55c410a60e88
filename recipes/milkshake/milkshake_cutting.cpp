// The milkshake's first stage: the choice of fruit and the cutting on the board. Each knife drop comes
// from DragMilkShakeScene; each script ends by arming the knife again and showing its hint.
#include <vector>

#include "engine/core/engine.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "recipes/milkshake/milkshake_scene.h"

namespace game {

using namespace kit;

namespace {
constexpr eng::Vec3 kKnifeRest{4.5f, 0.28f, 0};
constexpr eng::Vec3 kOnBoard{6.95f, 0.53f, 0};  // where a fruit lies to be cut, in its plate's coordinates
constexpr eng::Vec3 kAbove{6.95f, 2.84f, 0};    // the top of its hop from the plate
}  // namespace

// Once the instruction board has gone (InstructionRemove): the fruit choice slides in.
void MilkShakeScene::bringFruitChoice() {
  script(*this)
      .moveY(fruitPanel, -155, 0.5f)
      .moveY(fruitPanel, -71, 0.25f)
      .together(ScaleX(fruitPanel, 1.4f, 0.25f))
      .together(ScaleX(fruitPanel, 1.25f, 0.25f));
}

void MilkShakeScene::OnClick_Fruit(bool strawberry) {
  // The choice screen takes a second to leave: a second tap there must not start the other fruit too.
  if (fruitChosen_) return;
  fruitChosen_ = true;
  play(fruitSelectionSound);
  strawberryCheck = strawberry;
  if (!strawberry) bananaCounter = 1;
  eng::ObjectRef plate = strawberry ? strawberryPlate : bananaPlate;
  eng::ObjectRef fruit = strawberry ? strawberry1 : banana1;
  script(*this)
      .moveY(fruitSelection, -2500, 1)
      .moveTo(cuttingBoard, 1.89f, -3.05f, 0.5f)
      .together(ScaleX(cuttingBoard, 0.85f, 0.2f))
      .together(ScaleX(cuttingBoard, 0.9f, 0.2f))
      .moveTo(plate, -4.48f, -2.96f, 0.5f)
      .scaleY(plate, 0.85f, 0.2f)
      .scaleY(plate, 0.9f, 0.2f)
      .together(Move(fruit, kAbove, 0.5f))
      .together(Move(fruit, kOnBoard, 0.5f))
      .call([this] { celebrate(); })
      .together(Move(knife, kKnifeRest, 0.5f))
      .call([this] { arm(knife, knifeIndicator); });
}

// ---------------------------------------------------------------- strawberries: leaf, then halve

namespace {
using S = MilkShakeScene;
struct Strawberry {
  eng::ObjectRef S::*fruit;
  eng::ObjectRef S::*part1;
  eng::ObjectRef S::*part2;
  eng::ObjectRef S::*leaf;
  eng::Vec3 knifeReturn;
  int halvesOrder;  // 0: the halves keep their orders
  eng::Vec3 part1Target, part2Target;
  eng::ObjectRef S::*next;  // the strawberry that follows it onto the board (none for the last)
};
const Strawberry kStrawberries[3] = {
    {&S::strawberry1,
     &S::strawberry1Part1,
     &S::strawberry1Part2,
     &S::strawberry1Leaf,
     kKnifeRest,
     0,
     {4.884f, -1.991f, 0},
     {4, -2.072f, 0},
     &S::strawberry2},
    {&S::strawberry2,
     &S::strawberry2Part1,
     &S::strawberry2Part2,
     &S::strawberry2Leaf,
     kKnifeRest,
     7,
     {4.884f, -2.48f, 0},
     {4, -2.561f, 0},
     &S::strawberry3},
    {&S::strawberry3,
     &S::strawberry3Part1,
     &S::strawberry3Part2,
     &S::strawberry3Leaf,
     {25, 0.28f, 0},
     8,
     {4.884f, -3.12f, 0},
     {4, -3.201f, 0},
     nullptr},
};
}  // namespace

void MilkShakeScene::Strawberry1Collision() { cutStrawberry(0); }
void MilkShakeScene::Strawberry2Collision() { cutStrawberry(1); }
void MilkShakeScene::Strawberry3Collision() { cutStrawberry(2); }

void MilkShakeScene::cutStrawberry(int which) {
  const Strawberry& s = kStrawberries[which];
  eng::ObjectRef fruit = this->*s.fruit, part1 = this->*s.part1, part2 = this->*s.part2, leaf = this->*s.leaf;
  setActive(knifeIndicator, false);
  if (collisionCounter == 0) {
    // The leaf top comes off.
    setSortingOrder(leaf, 16);
    script(*this)
        .moveTo(knife, 2.92f, -2.2f, 0.5f)
        .call([this] { play(knifeSound); })
        .moveTo(knife, 1.27f, -2.2f, 0.5f)
        .moveTo(leaf, 1.63f, -0.47f, 0.5f)
        .moveTo(leaf, 40, -0.47f, 0.5f)
        .call([leaf] { detach(leaf); })
        .together(Move(knife, kKnifeRest, 0.5f))
        .call([this] {
          arm(knife, knifeIndicator);
          collisionCounter = 1;
        });
    return;
  }
  // The strawberry is halved.
  eng::ObjectRef next = s.next ? this->*s.next : eng::ObjectRef{};
  Script halve = script(*this);
  halve.together(Move(knife, {2.29f, -2.327f, 0}, 0.5f), Rotate(knife, {0, 49.799f, 0}, 0.5f))
      .call([this, fruit] {
        play(knifeSound);
        enableAnimator(fruit, true);
      })
      .moveY(knife, -4.41f, 0.5f)
      .together(Move(knife, s.knifeReturn, 0.5f), Rotate(knife, {0, 0, 0}, 0.5f))
      .call([fruit, part1, part2, &s] {
        enableAnimator(fruit, false);
        detach(part1);
        detach(part2);
        if (s.halvesOrder) {
          setSortingOrder(part1, s.halvesOrder);
          setSortingOrder(part2, s.halvesOrder);
        }
      })
      .together(Move(part1, s.part1Target, 0.5f), Move(part2, s.part2Target, 0.5f), Scale(part1, {0.8f, 0.8f, 0}, 0.5f),
                Scale(part2, {0.8f, 0.8f, 0}, 0.5f))
      .call([this, part1, part2, &s] {
        // The four tweens end in this frame, but the others may not have written their last step when
        // the last listed completes: a move finishing under the board would land its target there.
        settle(part1, s.part1Target, {0.8f, 0.8f, 0});
        settle(part2, s.part2Target, {0.8f, 0.8f, 0});
        parentTo(part1, cuttingBoard);
        parentTo(part2, cuttingBoard);
        celebrate();
      });
  if (!next) {
    halve.invoke("AfterCutting", 1);  // the knife is not armed again
    return;
  }
  halve.together(Move(next, kOnBoard, 0.5f)).call([this, next, fruit] {
    enableBox(next, true);
    arm(knife, knifeIndicator);
    collisionCounter = 0;
    destroyBox(fruit);
    ++strawberryCounter;
  });
}

// ---------------------------------------------------------------- bananas: three cuts each

namespace {
struct BananaCut {
  float x, y;  // where the knife comes down, and how far
};
constexpr BananaCut kBananaCuts[3] = {{1.28f, -3.33f}, {2.211f, -3.546f}, {3.05f, -3.36f}};
eng::ObjectRef slice(const std::vector<eng::ObjectRef>& parts, size_t i) {
  return i < parts.size() ? parts[i] : eng::ObjectRef{};
}
int sprite(const std::vector<int>& sprites, size_t i) { return i < sprites.size() ? sprites[i] : -1; }
}  // namespace

void MilkShakeScene::banana1Collision() { cutBanana(1); }
void MilkShakeScene::banana2Collision() { cutBanana(2); }

void MilkShakeScene::cutBanana(int which) {
  const int c = bananaCollisionCounter;
  if (c < 0 || c > 2) return;
  setActive(knifeIndicator, false);
  const bool last = which == 2 && c == 2;
  const eng::Vec3 knifeReturn = last ? eng::Vec3{40, 0.28f, 0} : kKnifeRest;
  const std::vector<eng::ObjectRef>& parts = which == 1 ? banana1Parts : banana2Parts;
  script(*this)
      .together(Rotate(knife, {0, 48.398f, 0}, 0.5f), Move(knife, kBananaCuts[c].x, -2.2f, 0.5f))
      .call([this] { play(knifeSound); })
      .moveY(knife, kBananaCuts[c].y, 0.5f)
      .call([this, which, c, &parts] {
        switch (c) {
          case 0:
            setSprite(slice(parts, 0), sprite(bananaCutSprites, 0));
            break;
          case 1:
            setSprite(slice(parts, 1), sprite(bananaCutSprites, 1));
            moveX(slice(parts, 1), -0.634f, 0.5f);
            break;
          default:
            setSortingOrder(slice(parts, 2), which == 1 ? 6 : 9);
            setSprite(slice(parts, 2), sprite(bananaCutSprites, 2));
            setSprite(slice(parts, 3), sprite(bananaCutSprites, 3));
            break;
        }
        celebrate();
      })
      .together(Rotate(knife, {0, 0, 0}, 0.5f), Move(knife, knifeReturn, 0.5f))
      .call([this, which, c] {
        if (c < 2) {
          arm(knife, knifeIndicator);
          bananaCollisionCounter = c + 1;
        } else if (which == 1) {
          firstBananaCut();
        } else {
          secondBananaCut();
        }
      });
}

// The cut banana moves up the board, small, and the second one hops on.
void MilkShakeScene::firstBananaCut() {
  script(*this)
      .together(Scale(banana1, {0.7f, 0.7f, 0}, 0.5f), Move(banana1, 9, 1.2f, 0.5f))
      .call([this] {
        for (eng::ObjectRef s : banana1Parts) parentTo(s, cuttingBoard);
        for (eng::ObjectRef s : banana2Parts) setSortingOrder(s, 8);
        destroyBox(banana1);
      })
      .together(Move(banana2, kAbove, 0.5f))
      .together(Move(banana2, kOnBoard, 0.5f))
      .call([this] {
        arm(knife, knifeIndicator);
        bananaCounter = 2;
        enableBox(banana2, true);
        bananaCollisionCounter = 0;
      });
}

void MilkShakeScene::secondBananaCut() {
  script(*this)
      .together(Scale(banana2, {0.7f, 0.7f, 0}, 0.5f), Move(banana2, 9.09f, 0.53f, 0.5f))
      .call([this] {
        for (eng::ObjectRef s : banana2Parts) parentTo(s, cuttingBoard);
        destroyBox(banana2);
      })
      .invoke("AfterCutting", 1);  // the knife is not armed again
}

}  // namespace game
