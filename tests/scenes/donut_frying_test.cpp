// The frying scene on its real content, played through pointer events: the order of the donuts, where
// they end up, and the burner and sizzle whatever the sound switch does.
#include <filesystem>

#include "base/scene_index.h"
#include "base/sound_manager.h"
#include "engine/components/audio_source.h"
#include "engine/components/colliders.h"
#include "engine/components/sprite_renderer.h"
#include "engine/prefs/pref_store.h"
#include "recipes/donut_frying/donut_frying_scene.h"
#include "recipes/donut_frying/drag_donut_frying_scene.h"
#include "tests/support/game_fixture.h"

namespace {

using game::DonutFryingScene;
using game::SoundManager;

class DonutFrying : public test::GameFixture {
 protected:
  void startFrying() {
    startAt(game::scene::DonutFrying);
    ASSERT_TRUE(runUntilScene(game::scene::DonutFrying));
    ASSERT_NE(DonutFryingScene::instance, nullptr);
  }
  DonutFryingScene& scene() const { return *DonutFryingScene::instance; }
  static bool draggable(eng::ObjectRef r) { return r.get() && r.get()->get<game::DragDonutFryingScene>(); }
  static bool shown(eng::ObjectRef r) { return r.get() && r.get()->activeInHierarchy(); }
  // Waits for the donut's turn and drags it into the pan.
  void fry(eng::ObjectRef donut) {
    ASSERT_TRUE(runUntil([&] { return draggable(donut); }, 10));
    dragObjectTo(donut.get()->name(), "Pan");
  }
  int nextButtonFrame() {
    int n = 0;
    while (!shown(scene().nextButton) && n < 60 * 30) {
      frames(1);
      ++n;
    }
    return n;
  }
  static bool playing(const eng::Ref<eng::AudioSource>& s) { return s.get() && s.get()->isPlaying(); }
};

TEST_F(DonutFrying, LoadsWithEveryFieldBoundAndSlidesTheTrayIn) {
  startFrying();
  ASSERT_TRUE(runUntil([&] { return draggable(scene().doughnut1); }, 2));
  EXPECT_TRUE(shown(scene().doughnut1Indicator));
  EXPECT_FALSE(shown(scene().nextButton));
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

TEST_F(DonutFrying, TheSecondDonutWaitsUntilTheFirstIsInThePan) {
  startFrying();
  ASSERT_TRUE(runUntil([&] { return draggable(scene().doughnut1); }, 2));
  eng::Vec3 rest = scene().doughnut2.get()->position();
  dragObjectTo("Doughnut2", "Pan");
  frames(2);
  EXPECT_EQ(scene().doughnut2.get()->position(), rest);
  EXPECT_EQ(scene().doughnut2.get()->parent(), scene().doughnutTray.get());
  EXPECT_FALSE(shown(scene().doughnut2Indicator));

  fry(scene().doughnut1);
  EXPECT_FALSE(draggable(scene().doughnut1));
  EXPECT_FALSE(shown(scene().doughnut1Indicator));
  EXPECT_FALSE(draggable(scene().doughnut2));  // not before the first has settled in the pan
  ASSERT_TRUE(runUntil([&] { return draggable(scene().doughnut2); }, 2));
  EXPECT_TRUE(shown(scene().doughnut2Indicator));

  // In the pan: grown, drawn inside it, following it.
  eng::SceneObject& d1 = *scene().doughnut1.get();
  EXPECT_EQ(d1.parent(), scene().pan.get());
  EXPECT_EQ(d1.localScale(), (eng::Vec3{1.5f, 1.5f, 0}));
  EXPECT_EQ(d1.get<eng::SpriteRenderer>()->sortingOrder, 14);
  EXPECT_EQ(d1.get<eng::BoxCollider>(), nullptr);
  EXPECT_EQ(errorCount(), 0) << errorsText();
}

// With sound off from the start or switched off while the pan sizzles, the scene keeps its timing and
// nothing is left playing once the frying is over.
TEST_F(DonutFrying, TheTimingHoldsAndTheSizzleStopsWhateverTheSoundSwitch) {
  enum Sound { On, OffFromTheStart, OffWhileFrying };
  int reference = -1;
  for (Sound sound : {On, OffFromTheStart, OffWhileFrying}) {
    SCOPED_TRACE(sound);
    TearDown();
    SetUp();
    if (sound == OffFromTheStart) {  // switched off in an earlier game: the stored switch says so
      std::filesystem::create_directories(prefsDir);
      eng::PrefStore(prefsDir + "/prefs.txt").setInt("Sound", 1);
    }
    int sizzles = audio.countPlays("sizzle");
    startFrying();
    fry(scene().doughnut1);
    fry(scene().doughnut2);
    if (sound == OffWhileFrying) {
      ASSERT_TRUE(runUntil([&] { return playing(scene().sizzling); }, 3));
      SoundManager::isSound = false;  // as the settings panel's switch leaves it
    } else {
      int frames = nextButtonFrame();  // counted from the second donut's drop
      if (reference < 0) reference = frames;
      EXPECT_EQ(frames, reference);
    }
    ASSERT_TRUE(runUntil([&] { return shown(scene().nextButton); }, 10));
    EXPECT_FALSE(playing(scene().sizzling));
    EXPECT_FALSE(playing(scene().stoveBurning));
    EXPECT_EQ(audio.countPlays("sizzle") - sizzles, sound == OffFromTheStart ? 0 : 1);
    EXPECT_EQ(errorCount(), 0) << errorsText();
  }
}

}  // namespace
