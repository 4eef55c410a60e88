// Objects, lifecycle, handles, lookups and scenes.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "test_support.h"

using namespace eng;
using test::journal;

namespace {

TEST(Objects, LifecycleOrderAndStartBeforeFirstUpdate) {
  journal().clear();
  Engine e;
  SceneObject& a = e.create("A");
  a.add<test::Recorder>("a");
  // Adding to an active object runs awake and enable at once, while start waits for the next
  // frame.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "a.enable"}));
  e.frame(1.0 / 60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update"}));

  // An object that starts inactive wakes and starts only once it is activated.
  journal().clear();
  SceneObject& b = e.create("B");
  b.setActive(false);
  // Drops whatever creating and deactivating B recorded, so the counts below belong to the
  // recorder added next.
  journal().clear();
  b.add<test::Recorder>("b");
  e.frame(1.0 / 60);
  EXPECT_EQ(test::count("b.awake"), 0);
  b.setActive(true);
  // Activation wakes the component inside the call, before any frame; start and update still wait
  // for one.
  EXPECT_EQ(test::count("b.awake"), 1);
  e.frame(1.0 / 60);
  EXPECT_EQ(test::count("b.start"), 1);
  EXPECT_EQ(test::count("b.update"), 1);
}

TEST(Objects, DestroyTakesEffectAtEndOfFrameAndHandlesGoDead) {
  journal().clear();
  Engine e;
  SceneObject& parent = e.create("P");
  SceneObject& child = e.create("C", &parent);
  child.add<test::Recorder>("c");
  // Handles rather than pointers, because these can still be asked after the objects are gone.
  ObjectRef pr = parent.ref(), cr = child.ref();
  e.frame(0.016);
  e.destroy(&parent);
  // Still resolvable during the frame, but no longer found or updated.
  EXPECT_TRUE(pr.get());
  // Destroying the parent takes the child out of lookups at once, although its onDestroy has not
  // run yet.
  EXPECT_EQ(e.findByName("C"), nullptr);
  EXPECT_EQ(test::count("c.destroy"), 0);
  e.frame(0.016);
  EXPECT_FALSE(pr.get());
  EXPECT_FALSE(cr.get());
  EXPECT_EQ(test::count("c.destroy"), 1);
  // The one update came from the frame before destroy(); the second frame frees the child without
  // updating it.
  EXPECT_EQ(test::count("c.update"), 1);
  // A new object may reuse the slot; the old handle stays dead.
  SceneObject& n = e.create("N");
  // If handles held only a slot number, this one could now resolve to the new object.
  EXPECT_FALSE(cr.get());
  EXPECT_TRUE(n.ref().get());
}

TEST(Objects, RemovedComponentStopsAtOnceAndGoesAtFrameEnd) {
  journal().clear();
  Engine e;
  SceneObject& o = e.create("O");
  auto& r = o.add<test::Recorder>("r");
  Ref<test::Recorder> ref = refTo(&r);
  e.frame(0.016);
  o.remove(&r);
  // The reference turns false as soon as remove() returns, while the component itself is destroyed
  // only at the end of the frame.
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.get<test::Recorder>(), nullptr);
  e.frame(0.016);
  EXPECT_EQ(test::count("r.update"), 1);
  EXPECT_EQ(test::count("r.destroy"), 1);
  EXPECT_TRUE(o.components().empty());
}

TEST(Objects, FindsFirstActiveByTagAndNameInHierarchyOrder) {
  Engine e;
  SceneObject& a = e.create("Bowl");
  a.setTag("Bowl");
  a.setActive(false);
  SceneObject& root = e.create("Root");
  SceneObject& b = e.create("Bowl", &root);
  b.setTag("Bowl");
  SceneObject& c = e.create("Other");
  c.setTag("Bowl");
  // The first Bowl is inactive and is skipped. The search goes down into Root before the next root
  // object, so b is found ahead of c.
  EXPECT_EQ(e.findByTag("Bowl"), &b);
  EXPECT_EQ(e.findByName("Bowl"), &b);
  root.setActive(false);
  // b's own flag is still on, but an inactive parent hides it from lookups.
  EXPECT_EQ(e.findByTag("Bowl"), &c);
  EXPECT_EQ(e.findByTag("None"), nullptr);
}

TEST(Objects, ReparentKeepsWorldPositionAndRotation) {
  Engine e;
  SceneObject& p = e.create("P");
  p.setLocalPosition({2, 1, 0});
  p.setLocalScale({2, 2, 1});
  p.setLocalEuler({0, 0, 90});
  SceneObject& o = e.create("O");
  o.setLocalPosition({3, 4, 0});
  o.setLocalEuler({0, 0, 30});
  // To stay at world (3, 4), the local position has to become (1.5, -0.5): the offset (1, 3)
  // turned back by 90 degrees and halved. The local angle becomes -60.
  o.setParent(&p, true);
  Vec3 w = o.position();
  EXPECT_NEAR(w.x, 3, 1e-4);
  EXPECT_NEAR(w.y, 4, 1e-4);
  EXPECT_NEAR(o.euler().z, 30, 1e-4);
  EXPECT_EQ(o.path(), "P/O");
  EXPECT_EQ(p.findPath("O"), &o);
  // A Y rotation foreshortens x.
  SceneObject& q = e.create("Q");
  q.setLocalEuler({0, 60, 0});
  // The x axis shrinks by the cosine of 60 degrees, which is 0.5.
  EXPECT_NEAR(q.world().apply({1, 0, 0}).x, 0.5f, 1e-4);
}

TEST(Scenes, LoadTakesEffectAfterTheFrameAndSeesStaticsWrittenAfterTheRequest) {
  // Static because the local struct and the scene builders, which capture nothing, could not use
  // ordinary locals.
  static int nextIndex = 0;
  static int seenByScene1 = -1;
  struct Leaver : Component {
    void update(float) override {
      // This only records the request. The handler runs on, and scene 1 is built after the frame's
      // updates, so it sees the 7 written next.
      engine().loadScene(1);
      nextIndex = 7;  // written after the request, in the same handler
      ranAfterRequest = true;
    }
    bool ranAfterRequest = false;
    const char* typeName() const override { return "Leaver"; }
  };
  Engine e;
  e.addScene(0, "First", [](Engine& en) {
    en.create("Starter").add<Leaver>();
    return true;
  });
  e.addScene(1, "Second", [](Engine& en) {
    seenByScene1 = nextIndex;
    en.create("Target");
    return true;
  });
  e.loadScene(0);
  e.frame(0.016);  // builds scene 0 first, then runs it: the Leaver requests scene 1
  EXPECT_EQ(e.activeSceneName(), "Second");
  // The value would be 0 if the new scene were built inside loadScene().
  EXPECT_EQ(seenByScene1, 7);
  EXPECT_EQ(e.findByName("Starter"), nullptr);
  EXPECT_NE(e.findByName("Target"), nullptr);
}

struct Single : Component {
  // Outlives any one Engine, so it must be cleared on destruction or the next engine would find a
  // dangling pointer.
  static inline Single* instance = nullptr;
  void awake() override {
    // A later copy asks for its own destruction and returns before it can replace the instance or
    // be kept across loads.
    if (instance && instance != this) {
      engine().destroy(&object());
      return;
    }
    instance = this;
    engine().keepAcrossLoads(object());
  }
  void onDestroy() override {
    // The check matters when a rejected copy is destroyed: without it, that copy would clear the
    // pointer to the instance that won.
    if (instance == this) instance = nullptr;
  }
  const char* typeName() const override { return "Single"; }
};

TEST(Scenes, KeptObjectsSurviveLoadsAndFirstInstanceWins) {
  Engine e;
  // Both scenes use this builder, so loading scene 1 brings a second Manager beside the one that
  // was kept.
  auto build = [](Engine& en) {
    en.create("Manager").add<Single>();
    en.create("Scenery");
    return true;
  };
  e.addScene(0, "Zero", build);
  e.addScene(1, "One", build);
  e.loadScene(0);
  e.frame(0.016);
  Single* first = Single::instance;
  ASSERT_NE(first, nullptr);
  e.loadScene(0 + 1);
  e.frame(0.016);
  // Destruction is delayed, so a further frame makes sure the rejected Manager is gone before the
  // count.
  e.frame(0.016);
  EXPECT_EQ(Single::instance, first);
  std::vector<SceneObject*> managers;
  e.forEachObject([&](SceneObject& o) {
    if (o.name() == "Manager") managers.push_back(&o);
  });
  EXPECT_EQ(managers.size(), 1u);
  EXPECT_EQ(e.activeSceneIndex(), 1);
  e.destroy(&first->object());
  // Runs onDestroy, which resets the static instance while the engine is still alive.
  e.frame(0.016);
}

TEST(Scenes, UnknownSceneAndTemplateAreLoggedNotFatal) {
  LogCapture log;
  Engine e;
  e.loadScene(5);
  EXPECT_EQ(e.instantiate("Nope"), nullptr);
  EXPECT_TRUE(log.contains("scene 5"));
  EXPECT_TRUE(log.contains("Nope"));
  // The builder creates a new object on every call and returns it, so each instantiate() gives a
  // separate star.
  e.addTemplate("Star", [](Engine& en, SceneObject* parent) { return &en.create("Star", parent); });
  SceneObject* a = e.instantiate("Star");
  SceneObject* b = e.instantiate("Star");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
}

}  // namespace
