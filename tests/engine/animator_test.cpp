// Animator states: offsets and places, and what a change of state puts back.
#include "engine/components/animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

using namespace eng;

namespace {

std::shared_ptr<AnimClip> clip(std::vector<AnimTrack> tracks, bool absolute = false) {
  auto c = std::make_shared<AnimClip>();
  c->length = 1;
  c->absolute = absolute;
  c->tracks = std::move(tracks);
  return c;
}

void run(Engine& e, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) e.frame(1.0 / 60);
}

// A dish dropped anywhere glides to the first key of a clip of places, then follows its keys.
TEST(Animator, PlacesGlideFromWhereTheObjectStoodToTheFirstKey) {
  Engine e;
  SceneObject& dish = e.create("Dish");
  SceneObject& piece = e.create("Piece", &dish);
  piece.setLocalPosition({0.5f, 0, 0});
  dish.setLocalPosition({4, -2, 0});
  Animator* a = &dish.add<Animator>();
  a->states = {
      {"Pour", clip({{AnimTrack::PosX, "", {{0.5f, -2}, {1, -3}}}, {AnimTrack::PosY, "Piece", {{0.5f, 0.5f}, {1, -1}}}},
                    true)}};
  a->play("Pour");
  run(e, 0.25f);
  EXPECT_NEAR(dish.localPosition().x, 1, 0.05f);   // half way from 4 to -2
  EXPECT_NEAR(dish.localPosition().y, -2, 1e-6f);  // no track: left alone
  EXPECT_NEAR(piece.localPosition().x, 0.5f, 1e-6f);
  run(e, 1);
  EXPECT_NEAR(dish.localPosition().x, -3, 1e-5f);
  EXPECT_NEAR(piece.localPosition().y, -1, 1e-5f);
}

// A bowl that rocked in place and was then carried aside by a tween stays where it was carried when its
// next state (which moves only its contents) begins.
TEST(Animator, ANewStatePutsBackOnlyWhatTheLastOneMoved) {
  Engine e;
  SceneObject& bowl = e.create("Bowl");
  SceneObject& inside = e.create("Inside", &bowl);
  Animator* a = &bowl.add<Animator>();
  a->states = {{"Mix", clip({{AnimTrack::RotZ, "Inside", {{0, 0}, {1, 6}}}})},
               {"Rise", clip({{AnimTrack::ScaleY, "Inside", {{0, 1}, {1, 1.5f}}}})},
               {"Hop", clip({{AnimTrack::PosY, "", {{0, 0}, {1, 1}}}})}};
  a->play("Mix");
  run(e, 0.5f);
  bowl.setLocalPosition({3, 0, 0});
  a->play("Rise");
  EXPECT_EQ(bowl.localPosition().x, 3);
  EXPECT_EQ(inside.localPosition().x, 0);
  // A state that moved the object itself does put it back.
  a->play("Hop");
  run(e, 0.5f);
  a->play("Rise");
  EXPECT_NEAR(bowl.localPosition().y, 0, 1e-6f);
}

}  // namespace
