/*
 * Checks coroutine routines, timers and events in a TestWorld whose frames the tests step by hand.
 * The coroutines of Script append a word to its trace at the points they reach, and the tests
 * compare that trace to see what ran and in which order. A routine runs inside StartRoutine up to
 * its first wait, and later frames resume it from there. Timer and event tests record their
 * callbacks in local vectors instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Timer.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::GameObject;
using engine::testing::TestWorld;

class Script : public engine::Behaviour {
 public:
  std::vector<std::string> trace;
  bool flag = false;

  engine::Routine WaitGame(float seconds) {
    trace.push_back("begin");
    co_await engine::Wait(seconds);
    trace.push_back("end");
  }
  engine::Routine WaitReal(float seconds) {
    co_await engine::WaitRealtime(seconds);
    trace.push_back("real");
  }
  engine::Routine Inner() {
    trace.push_back("inner begin");
    co_await engine::NextFrame();
    trace.push_back("inner end");
  }
  engine::Routine Outer() {
    trace.push_back("outer begin");
    // Inner starts at once, within the same step, and Outer goes on in the very frame in which
    // Inner ends.
    co_await Inner();
    trace.push_back("outer end");
  }
  engine::Routine Ticker() {
    // Never ends by itself, so it shows whether something stopped it. The wait comes before the
    // push, so starting it adds nothing to the trace.
    for (;;) {
      co_await engine::NextFrame();
      trace.push_back("tick");
    }
  }
  engine::Routine AwaitFlag() {
    co_await engine::Until([this] { return flag; });
    trace.push_back("until");
    co_await engine::While([this] { return flag; });
    trace.push_back("while");
  }
  engine::Routine HoldWhileWaiting(engine::Transform& target) {
    const engine::Ref<engine::Transform> held(target);
    // The lambda copies the reference, so one lives in the coroutine's frame and another in the
    // predicate; teardown has to release both. The wait ends once the target is gone.
    auto released = [held] { return !held; };
    co_await engine::Until(released);
    trace.push_back("released");
  }
  engine::Routine StopSelf() {
    co_await engine::NextFrame();
    // Called from inside the running routine, so its frame must stay alive until the next co_await
    // is reached.
    StopAllRoutines();
    trace.push_back("after stop");  // runs to the next suspension
    co_await engine::NextFrame();
    trace.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Must stay the first member: go and s are initialised from it in declaration order, and both
  // point to objects created in this world.
  TestWorld world;
  GameObject& go = world.Create("s");
  Script* s = go.AddComponent<Script>();
};

TEST_F(RoutineTest, GameTimeWaitFreezesAtTimeScaleZeroAndRealTimeWaitDoesNot) {
  s->StartRoutine(s->WaitGame(1.f));
  s->StartRoutine(s->WaitReal(1.f));
  EXPECT_EQ(s->trace, (std::vector<std::string>{"begin"}));  // ran up to its first wait at once
  // At scale zero the 2 seconds below count only as real time: they finish the 1 second real wait
  // and add nothing to the game time wait.
  engine::Time::SetTimeScale(0.f);
  world.Advance(2.f);
  EXPECT_EQ(s->trace, (std::vector<std::string>{"begin", "real"}));
  engine::Time::SetTimeScale(1.f);
  world.Advance(0.9f);
  EXPECT_EQ(s->trace.size(), 2u);
  // Game time now adds up to 0.9 + 0.2 = 1.1 seconds, past the 1 second asked for.
  world.Advance(0.2f);
  EXPECT_EQ(s->trace, (std::vector<std::string>{"begin", "real", "end"}));
}

TEST_F(RoutineTest, NestedRoutineResumesItsCallerWhenItEnds) {
  s->StartRoutine(s->Outer());
  EXPECT_EQ(s->trace, (std::vector<std::string>{"outer begin", "inner begin"}));
  world.Frame();
  EXPECT_EQ(s->trace, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, StopByHandleStopsOnlyThatRoutine) {
  auto a = s->StartRoutine(s->Ticker());
  s->StartRoutine(s->WaitGame(0.05f));
  world.Frame();
  s->StopRoutine(a);
  // Outlasts the 0.05 second wait, so "end" appears, while the stopped ticker stays at its single
  // "tick".
  world.Advance(0.1f);
  EXPECT_EQ(s->trace, (std::vector<std::string>{"begin", "tick", "end"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheBehaviourDoesNot) {
  s->StartRoutine(s->Ticker());
  s->SetEnabled(false);
  world.Frame();
  EXPECT_EQ(s->trace.size(), 1u);
  go.SetActive(false);
  // Activating the object again does not revive the ticker: the trace stays at one entry. A new
  // routine can be started, though, as its non-empty handle shows.
  go.SetActive(true);
  world.Advance(0.1f);
  EXPECT_EQ(s->trace.size(), 1u);
  EXPECT_FALSE(s->StartRoutine(s->Ticker()) == engine::RoutineHandle{});
}

TEST_F(RoutineTest, InactiveObjectRefusesToStartARoutine) {
  go.SetActive(false);
  EXPECT_FALSE(s->StartRoutine(s->Ticker()));
  EXPECT_TRUE(world.Logged("Routine not started"));
}

TEST_F(RoutineTest, UntilAndWhileWaitForTheirPredicate) {
  s->StartRoutine(s->AwaitFlag());
  world.Advance(0.5f);
  EXPECT_TRUE(s->trace.empty());
  s->flag = true;
  // One frame ends the Until and enters the While; as the flag is still true, that one keeps
  // waiting.
  world.Frame();
  EXPECT_EQ(s->trace, (std::vector<std::string>{"until"}));
  world.Advance(0.5f);
  s->flag = false;
  world.Frame();
  EXPECT_EQ(s->trace, (std::vector<std::string>{"until", "while"}));
}

TEST_F(RoutineTest, RoutineMayStopItselfSafely) {
  s->StartRoutine(s->StopSelf());
  world.Advance(0.2f);
  EXPECT_EQ(s->trace, (std::vector<std::string>{"after stop"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
  s->StartRoutine(s->Ticker());
  engine::Object::Destroy(go);
  world.Advance(0.1f);  // would touch freed memory under the sanitizers if it kept running
  EXPECT_EQ(engine::Object::FindObjectOfType<Script>(), nullptr);
}

// The engine stops while a routine waits with what it holds: in its frame and in its predicate.
TEST(RoutineTeardownTest, ARoutineStillWaitingWhenTheEngineStopsIsEndedOnce) {
  // Runs the teardown twice, with an owner that belongs to the scene and with one kept across
  // scene loads.
  for (const bool kept : {false, true}) {
    TestWorld world;
    GameObject& owner = world.Create("owner");
    GameObject& target = world.Create("target");
    if (kept) engine::Object::DontDestroyOnLoad(owner);
    Script* script = owner.AddComponent<Script>();
    script->StartRoutine(script->HoldWhileWaiting(target.transform()));
    script->StartRoutine(script->Outer());
    world.Advance(0.1f);
    // The target is still alive here, so "released" must not have been traced; the routine is
    // still waiting when the world goes at the end of the loop body.
    EXPECT_TRUE(script->trace.empty() || script->trace.back() != "released");
  }  // the sanitizers watch the teardown
}

TEST(TimerTest, CallbackRunsInGameTimeForInactiveOwnerButNotForDestroyedOwner) {
  TestWorld world;
  GameObject& kept = world.Create("kept");
  GameObject& doomed = world.Create("doomed");
  std::vector<std::string> calls;
  engine::Timer::After(kept, 0.5f, [&] { calls.push_back("kept"); });
  engine::Timer::After(doomed, 0.5f, [&] { calls.push_back("doomed"); });
  const uint64_t cancelled = engine::Timer::After(kept, 0.5f, [&] { calls.push_back("cancelled"); });
  engine::Timer::Cancel(cancelled);
  // Both come after the timers were set: being inactive does not hold back a callback, but
  // destroying the owner drops it.
  kept.SetActive(false);
  engine::Object::Destroy(doomed);
  world.Advance(0.4f);
  EXPECT_TRUE(calls.empty());
  // 0.4 + 0.2 = 0.6 seconds, past the 0.5 second delay.
  world.Advance(0.2f);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

TEST(EventTest, ListenersRunInOrderAndMayRemoveThemselves) {
  engine::Event<int> event;
  std::vector<int> seen;
  // Declared ahead of the listener, which captures it by reference: the id is known only when
  // AddListener returns, and is read later, during Invoke.
  uint64_t first = 0;
  first = event.AddListener([&](int v) {
    seen.push_back(v);
    event.RemoveListener(first);
  });
  event.AddListener([&](int v) { seen.push_back(v * 10); });
  event.Invoke(1);
  event.Invoke(2);
  // The first Invoke gives 1 and 10: removing the first listener midway does not make the second
  // be skipped. The second Invoke reaches only the remaining one, which adds 20.
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
  event.RemoveAllListeners();
  event.Invoke(3);
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
