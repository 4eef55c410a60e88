// Frame order, scheduled calls, sequences and time scale.
#include <gtest/gtest.h>

#include "engine/components/colliders.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "test_support.h"

using namespace eng;
using test::journal;

namespace {

TEST(Frame, OrderIsInputUpdatesCallsTweensRemovals) {
  journal().clear();
  Engine e;
  e.setScreenSize(1000, 1000);
  SceneObject& o = e.create("O");
  auto& box = o.add<BoxCollider>();
  box.size = {2, 2};
  auto& r = o.add<test::Recorder>("o");
  // A first frame passes before the journal is cleared, so what this recorder logs on being added
  // and first run stays out of the list below.
  e.frame(0.016);
  journal().clear();
  e.scheduler().invoke(r, "Ping", 0);
  e.scheduler().start(r).call([] { journal().push_back("sequence"); });
  e.tweens().moveLocal(o, {0, 0, 0}, 0.01f).onComplete(r, [] { journal().push_back("tween"); });
  o.remove(&r);  // goes at the end of this frame, after everything else has had its turn
  // Removal is only noted here: the recorder's disable and destroy come last in the list below.
  EXPECT_TRUE(journal().empty());
  // Re-add a live recorder so the frame's calls have a receiver.
  auto& r2 = o.add<test::Recorder>("o2");
  // The same three again, owned by r2. The list below holds one Ping, one sequence and one tween,
  // so those owned by the removed recorder are dropped even though it is destroyed only at the
  // frame's end.
  e.scheduler().invoke(r2, "Ping", 0);
  e.scheduler().start(r2).call([] { journal().push_back("sequence"); });
  e.tweens().moveLocal(o, {0, 0, 0}, 0.01f).onComplete(r2, [] { journal().push_back("tween"); });
  // The middle of the 1000 by 1000 screen, over the box. The press waits for the frame, so
  // clearing the journal after it loses nothing and o2.down still heads the list.
  e.pointerDown(0, {500, 500});
  journal().clear();
  e.frame(0.016);
  EXPECT_EQ(journal(), (std::vector<std::string>{"o2.down", "o2.start", "o2.update", "o2.Ping", "sequence", "tween",
                                                 "o.disable", "o.destroy"}));
  // A call scheduled during a frame waits for the next one, even with no delay.
  journal().clear();
  // The first frame runs the sequence, which schedules the Ping; the second delivers it.
  e.scheduler().start(r2).call([&] { e.scheduler().invoke(r2, "Ping", 0); });
  e.frame(0.016);
  EXPECT_EQ(test::count("o2.Ping"), 0);
  e.frame(0.016);
  EXPECT_EQ(test::count("o2.Ping"), 1);
}

TEST(Time, ScaleZeroFreezesScaledTimeButNotUpdatesOrRealWaits) {
  journal().clear();
  Engine e;
  SceneObject& o = e.create("O");
  auto& r = o.add<test::Recorder>("r");
  bool scaledDone = false, realDone = false;
  e.scheduler().invoke(r, "Ping", 0.5f);
  e.scheduler().start(r).wait(0.5f).call([&] { scaledDone = true; });
  e.scheduler().start(r).waitReal(0.5f).call([&] { realDone = true; });
  e.tweens().moveLocalX(o, 10, 0.5f);
  e.frame(0.1);
  e.setTimeScale(0);
  // Six real seconds at scale 0: enough for the real wait of 0.5 s, while scaled time stays at the
  // 0.1 s of the frame before.
  test::frames(e, 60, 0.1);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  EXPECT_EQ(r.calls, 0);
  EXPECT_GT(o.localPosition().x, 0);
  EXPECT_LT(o.localPosition().x, 10);
  // One frame before the freeze and 60 during it: updates go on, with a deltaTime of 0.
  EXPECT_GE(test::count("r.update"), 61);
  EXPECT_EQ(e.time().deltaTime, 0);
  e.setTimeScale(1);
  // 0.6 s more on top of the 0.1 s before the freeze makes 0.7 s, past the 0.5 s that the call,
  // the wait and the tween each need.
  test::frames(e, 6, 0.1);
  EXPECT_TRUE(scaledDone);
  EXPECT_EQ(r.calls, 1);
  EXPECT_FLOAT_EQ(o.localPosition().x, 10);
}

TEST(Time, UnknownMethodIsLoggedWithThePath) {
  LogCapture log;
  Engine e;
  SceneObject& p = e.create("Kitchen");
  SceneObject& o = e.create("Bowl", &p);
  auto& r = o.add<test::Recorder>();
  e.scheduler().invoke(r, "NoSuchStep", 0);
  test::frames(e, 2);
  EXPECT_TRUE(log.contains("Kitchen/Bowl"));
  EXPECT_TRUE(log.contains("NoSuchStep"));
  EXPECT_EQ(sendMessage(o, "Take", MethodArg::integer(4)), 1);
  EXPECT_EQ(r.lastArg, 4);
}

TEST(Time, CallsOfADestroyedOwnerNeverRun) {
  Engine e;
  SceneObject& o = e.create("O");
  auto& r = o.add<test::Recorder>("r");
  bool ran = false;
  e.scheduler().invoke(r, "Ping", 0.1f);
  e.scheduler().start(r).wait(0.1f).call([&] { ran = true; });
  e.tweens().scale(o, 2, 0.1f).onComplete(r, [&] { ran = true; });
  // A tween on another object whose completion belongs to the destroyed one.
  SceneObject& other = e.create("Other");
  e.tweens().moveLocalX(other, 1, 0.1f).onComplete(r, [&] { ran = true; });
  // One frame of 16 ms sets things going but ends nothing, as each needs 0.1 s: the owner is
  // destroyed with all of them pending.
  e.frame(0.016);
  e.destroy(&o);
  test::frames(e, 30);
  EXPECT_FALSE(ran);
  EXPECT_EQ(e.tweens().live(), 0u);
  EXPECT_EQ(e.scheduler().pendingInvokes(), 0u);
  EXPECT_EQ(e.scheduler().liveSequences(), 0u);
  // The other object's tween still runs to its end; only its completion, owned by the destroyed
  // recorder, is dropped.
  EXPECT_FLOAT_EQ(other.localPosition().x, 1);
}

}  // namespace
