/*
 * Runs a twelve-piece jigsaw from the instruction panel to the way out. The opening steps end by
 * giving each coloured piece its drag controller, whose rows reach this object through `instance`.
 * A placed piece flies to its entry in kPlaces, may bring out a hidden piece, and raises
 * `pieceCounter` on landing. Each placement also schedules a completion check, and the one that
 * passes opens the slides and, after a pause, shows the level-complete panel. Piece numbers run
 * from 1 and list indices from 0, so the two lists and kPlaces must keep the same order.
 */
#include "minigames/puzzle/minigame_puzzle.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "base/bg_sound_controller.h"
#include "base/sound_manager.h"
#include "base/story.h"
#include "engine/components/sprite_renderer.h"
#include "engine/content/assets.h"
#include "engine/content/field_binder.h"
#include "engine/core/engine.h"
#include "kit/drag_table_check.h"
#include "kit/recipe_frame.h"
#include "kit/script.h"
#include "minigames/puzzle/drag_puzzle_scene.h"

namespace game {

using namespace kit;

namespace {

// Where piece k lands on the board (local to it) and which hidden piece its placement brings out.
struct Place {
  float x, y;
  int bringsOut;  // piece number, 0: none
};
// Indexed by piece number minus 1, so the rows must stay in piece order. Each of 5, 6, 7, 8, 11
// and 12 is brought out by exactly one other piece, and none of them brings out another.
constexpr Place kPlaces[MinigamePuzzle::kPieces] = {
    {-3.67f, 1.99f, 5},             // 1
    {-1.245727f, 2.294448f, 12},    // 2
    {1.271836f, 1.999737f, 11},     // 3
    {3.395747f, 2.309811f, 8},      // 4
    {-3.358592f, -0.03456651f, 0},  // 5
    {-1.270832f, -0.01101008f, 0},  // 6
    {1.259786f, -0.002816545f, 0},  // 7
    {3.692994f, -0.0079375f, 0},    // 8
    {-3.648809f, -2.045057f, 7},    // 9
    {-1.233676f, -2.299057f, 6},    // 10
    {1.238697f, -2.034815f, 0},     // 11
    {3.384701f, -2.342073f, 0},     // 12
};
constexpr float kPlacedScale = 1.05f;
constexpr int kPlacedOrder = 14;

// An index outside the list gives an empty reference instead of reading past the end, for instance
// index 11 when the scene supplied only ten pieces.
eng::ObjectRef at(const std::vector<eng::ObjectRef>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : eng::ObjectRef{};
}

}  // namespace

void MinigamePuzzle::bindFields(eng::FieldBinder& b) {
  kit::checkDragTable<DragPuzzleScene>(engine(), b);
  b.object("mainPuzzle", mainPuzzle);
  b.object("fullImage", fullImage);
  b.objects("coloredPieces", coloredPieces);
  b.objects("greyPieces", greyPieces);
  // LevelComplete tests for exactly kPieces, so a starting value from the scene counts towards the
  // twelve.
  b.integer("pieceCounter", pieceCounter);
  for (auto [name, field] :
       std::initializer_list<std::pair<const char*, eng::ObjectRef*>>{{"slide1", &slide1},
                                                                      {"slide2", &slide2},
                                                                      {"levelCompletePanel", &levelCompletePanel},
                                                                      {"instructionPanel", &instructionPanel}})
    b.object(name, *field);
  std::string colour;
  b.text("greyPieceColor", colour, eng::FieldBinder::Required);
  std::string why;
  // An empty text is not parsed, which leaves greyPieceColor as it was.
  if (!colour.empty() && !eng::parseColor(colour, greyPieceColor, &why)) b.fail("greyPieceColor", why);
  b.component("firework", firework);
  for (auto [name, field] :
       std::initializer_list<std::pair<const char*, eng::Ref<eng::AudioSource>*>>{{"pieceMatch", &pieceMatch},
                                                                                  {"levelComplete", &levelComplete},
                                                                                  {"normalButton", &normalButton},
                                                                                  {"bgRemoveSound", &bgRemoveSound},
                                                                                  {"bgSound", &bgSound}})
    b.component(name, *field);

  if (coloredPieces.size() != kPieces || greyPieces.size() != kPieces)
    b.fail("coloredPieces", "coloredPieces and greyPieces must hold the twelve pieces, 1 to 12 in order");
  // Drag rows are chosen by object name but this class picks pieces by index, so both must agree:
  // index 0 holds "1-1" and index 11 holds "12-1". Empty entries are passed over here.
  for (int k = 1; k <= kPieces; ++k)
    if (eng::SceneObject* piece = at(coloredPieces, k - 1).get(); piece && piece->name() != DragPuzzleScene::rowName(k))
      b.fail("coloredPieces", "piece " + std::to_string(k) + " must be named \"" + DragPuzzleScene::rowName(k) +
                                  "\", not \"" + piece->name() + "\"");
}

const eng::MethodTable* MinigamePuzzle::methods() const {
  static const eng::MethodTable t = [] {
    using S = MinigamePuzzle;
    eng::MethodTable m;
    // The script steps schedule InstructionOff, LevelComplete and Delay by these strings, so a
    // rename has to change both places.
    m.add("InstructionOff", &S::InstructionOff);
    m.add("LevelComplete", &S::LevelComplete);
    m.add("Delay", &S::Delay);
    m.add("OnTap", &S::OnTap);
    m.add("collisonObject1", &S::collisonObject1);
    m.add("collisonObject2", &S::collisonObject2);
    m.add("collisonObject3", &S::collisonObject3);
    m.add("collisonObject4", &S::collisonObject4);
    m.add("collisonObject5", &S::collisonObject5);
    m.add("collisonObject6", &S::collisonObject6);
    m.add("collisonObject7", &S::collisonObject7);
    m.add("collisonObject8", &S::collisonObject8);
    m.add("collisonObject9", &S::collisonObject9);
    m.add("collisonObject10", &S::collisonObject10);
    m.add("collisonObject11", &S::collisonObject11);
    m.add("collisonObject12", &S::collisonObject12);
    return m;
  }();
  return &t;
}

// Nothing may reach a controller that has gone: the drag rows find no instance.
void MinigamePuzzle::onDestroy() {
  // The test keeps a newer controller registered if it started before this one was destroyed.
  if (instance == this) instance = nullptr;
}

// `index` counts from 0. Switching the hint off also puts the resting colour back, because a
// stopped animation may leave the outline in any state; doing it twice gives the same result.
void MinigamePuzzle::setOutlineHint(int index, bool on) {
  eng::ObjectRef outline = at(greyPieces, index);
  enableAnimator(outline, on);
  if (on) return;
  if (eng::SceneObject* o = outline.get())
    if (auto* sprite = o->get<eng::SpriteRenderer>()) sprite->color = greyPieceColor;
}

// ---------------------------------------------------------------- the steps, in the order they happen

void MinigamePuzzle::start() {
  liftListenerPause(engine());
  instance = this;
  engine().setTimeScale(1);
  // The puzzle's start sound and its tune go with the music switch, not the sound switch.
  BgSoundController::playSceneTune(engine(), bgSound, bgRemoveSound);
  script(*this).moveY(instructionPanel, 0, 0.5f).invoke("InstructionOff", 2);
}

void MinigamePuzzle::InstructionOff() {
  script(*this).start(MoveY(instructionPanel, 1400, 0.5f));
  // A hidden piece's controller waits: it starts (and takes its resting place) when the piece comes out.
  for (eng::ObjectRef piece : coloredPieces)
    if (eng::SceneObject* o = piece.get()) o->add<DragPuzzleScene>();
}

// `k` counts from 1, and a number outside 1 to 12 is ignored. A piece must be placed only once,
// since each landing adds to the count.
void MinigamePuzzle::placePiece(int k) {
  const int i = k - 1;
  if (i < 0 || i >= kPieces) return;
  const eng::ObjectRef piece = at(coloredPieces, i);
  const Place& place = kPlaces[i];
  setOutlineHint(i, false);
  play(firework);
  play(pieceMatch);
  // The target places are local to the board, so the piece becomes its child before the flight
  // starts. It then also grows with the board at the end.
  if (eng::SceneObject* o = piece.get()) o->setParent(mainPuzzle.get(), true);
  script(*this)
      .together(Move(piece, place.x, place.y, 0.5f), Scale(piece, {kPlacedScale, kPlacedScale, 0}, 0.5f))
      .call([this, piece, place] {
        // These changes wait for the landing. For piece 1, bringsOut is 5, so index 4 is
        // activated; 0 means there is nothing to bring out.
        setSortingOrder(piece, kPlacedOrder);
        if (place.bringsOut) setActive(at(coloredPieces, place.bringsOut - 1), true);
        ++pieceCounter;
      })
      .invoke("LevelComplete", 1);
}

void MinigamePuzzle::LevelComplete() {
  // With the eleventh landing at 0 s and the twelfth at 0.4 s, the check at 1 s already counts
  // twelve but finds another pending and gives way; the one at 1.4 s closes the puzzle.
  if (pieceCounter != kPieces) return;
  // Every placement asks; when two ask close together only the last one closes, so the closing
  // begins 1 s after the last placement and runs once.
  if (engine().scheduler().isInvoking(*this, "LevelComplete")) return;
  script(*this)
      .together(MoveX(slide1, -40, 0.5f), MoveX(slide2, 40, 0.5f))
      .call([this] { setActive(fullImage, true); })
      .scaleTo(mainPuzzle, {1.1f, 1.1f, 0}, 0.5f)
      .invoke("Delay", 2);
}

void MinigamePuzzle::Delay() {
  play(levelComplete);
  setActive(levelCompletePanel, true);
}

void MinigamePuzzle::OnTap() {
  BgSoundController::stopSceneTune(engine());
  play(normalButton);
  goToNext(engine());
}

}  // namespace game
