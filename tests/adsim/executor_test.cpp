// Start-up completion and the main-thread executor: everything resolves inside the frame's tick.
#include <gtest/gtest.h>

#include "platform/adsim/sim_clock.h"
#include "sim_rig.h"

using namespace adsimtest;

namespace {

TEST(Executor, RunsQueuedActionOnTheNextFrame) {
  Rig rig;
  adnet::Lifetime life;
  std::vector<std::string> order;
  // The inner action is queued while the queue is being worked through. Running it at once would
  // let an action that requeues itself hold up the frame for good.
  rig.sim.primary().runOnMainThread(adnet::Callback<>(life, [&] {
    order.push_back("first");
    // Queued during a frame: waits for the frame after, not this one.
    rig.sim.primary().runOnMainThread(adnet::Callback<>(life, [&] { order.push_back("second"); }));
  }));
  EXPECT_TRUE(order.empty());  // nothing runs inside the call
  rig.frame();
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  rig.frame();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(Executor, InitialisationCompletesThenHandsWorkToTheNextFrame) {
  Rig rig;  // start-up takes 0.25 s
  adnet::Lifetime life;
  std::vector<std::string> order;
  rig.sim.primary().setRaiseAdEventsOnMainThread(true);
  rig.sim.primary().initialize(adnet::Callback<const adnet::InitializationStatus&>(life, [&](auto& status) {
    order.push_back(status.ready ? "ready" : "not ready");
    rig.sim.primary().runOnMainThread(adnet::Callback<>(life, [&] { order.push_back("requests"); }));
  }));
  // Stops 0.05 s short of the 0.25 s start-up, so the next run lands exactly on its end.
  rig.run(0.2);
  EXPECT_TRUE(order.empty());
  rig.run(0.05);
  EXPECT_EQ(order, (std::vector<std::string>{"ready"}));
  // Work queued from the completion callback follows the same rule as any queued action and needs
  // a frame of its own.
  rig.frame();
  EXPECT_EQ(order, (std::vector<std::string>{"ready", "requests"}));
  EXPECT_TRUE(rig.sim.raisesEventsOnMainThread());
  EXPECT_EQ(rig.traced("setRaiseAdEventsOnMainThread on"), 1);
}

TEST(SimClock, DueActionsRunInTimeOrderAndCancelledOnesNever) {
  adsim::SimClock clock;
  std::vector<int> ran;
  clock.after(0.3, [&] { ran.push_back(3); });
  auto cancelled = clock.after(0.2, [&] { ran.push_back(99); });
  clock.after(0.1, [&] { ran.push_back(1); });
  clock.after(0.1, [&] { ran.push_back(2); });  // same time: scheduling order
  // Cancelling reports true because the action was still waiting.
  EXPECT_TRUE(clock.cancel(cancelled));
  // One large tick makes all the actions due together, so the order comes from their times and not
  // from separate ticks: 1 and 2 at 0.1 s, then 3 at 0.3 s.
  clock.tick(1.0);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(clock.pending(), 0u);
}

}  // namespace
