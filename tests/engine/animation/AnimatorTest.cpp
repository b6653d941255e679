/*
 * Drives the animator's state machine through a small soldier controller and watches which state
 * it is in. Parameters are set between frames, transitions are taken when the world steps, and
 * recorder hooks write each entry and exit into one shared log. The tests cover conditions,
 * triggers, exit times, layers, direct play and what survives switching off. Times are chosen so
 * that a step of 0.1 s gives easy fractions of a state's length.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorParameter;
using Mode = AnimatorCondition::Mode;
using Type = AnimatorParameter::Type;

// Writes "enter X" and "exit X" into a shared log.
class Recorder : public engine::StateMachineBehaviour {
 public:
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& s, int) override { log_->push_back("enter " + s.name); }
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& s, int) override { log_->push_back("exit " + s.name); }

 private:
  // Borrowed from the caller. All recorders write into the same vector, which keeps the entries
  // and exits of different states in the order they happened.
  std::vector<std::string>* log_;
};

// Builds a new controller on each call, with one recorder added to each base state. The hands
// layer gets none, so its state changes stay out of the log.
std::shared_ptr<AnimatorController> Soldier(std::vector<std::string>* log) {
  auto c = std::make_shared<AnimatorController>();
  // The ammo starts at 3, so firing is allowed until a test sets it to 0.
  c->parameters = {{"run", Type::Bool}, {"fire", Type::Trigger}, {"die", Type::Trigger}, {"aim", Type::Bool},
                   {"ammo", Type::Int, 0.f, 3}};
  engine::AnimatorLayer base{.name = "Base"};
  base.states = {{"Idle", "Idle", 1.f, true}, {"Run", "", 0.5f, true}, {"Fire", "Shoot", 0.4f, false},
                 {"Die", "", 2.f, false}, {"Aim", "", 1.f, true}};
  for (auto& s : base.states) s.AddBehaviour<Recorder>(log);
  // Conditions within one transition must all hold. The true and the number after them demand a
  // point in the state's time, and an empty source name means from any state.
  base.transitions = {
      {"Idle", "Run", {{"run", Mode::If}}},
      {"Run", "Idle", {{"run", Mode::IfNot}}},
      {"Idle", "Fire", {{"fire", Mode::If}, {"ammo", Mode::Greater, 0.f}}},
      {"Fire", "Idle", {}, true, 1.f},
      {"Idle", "Aim", {{"aim", Mode::If}}, true, 0.5f},
      {"", "Die", {{"die", Mode::If}}},
  };
  engine::AnimatorLayer hands{.name = "Hands", .defaultWeight = 0.f};
  hands.states = {{"Rest"}, {"C2to4"}};
  c->layers = {base, hands};
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  std::vector<std::string> log;
  engine::Animator* animator = world.Create("Soldier").AddComponent<engine::Animator>();

  void SetUp() override {
    animator->SetController(Soldier(&log));
    // The first frame enters Idle and already counts as 0.1 s, which the sums in the tests
    // include.
    world.Frame(0.1f);
  }
  std::string State() const { return animator->GetCurrentStateInfo(0).name; }
};

TEST_F(AnimatorTest, BoolsDriveTransitionsAndHooksRunOncePerEntryAndExit) {
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsTag("Idle"));
  animator->SetBool("run", true);
  EXPECT_EQ(State(), "Idle");  // taken at the animation step
  world.Frame(0.1f);
  EXPECT_EQ(State(), "Run");
  world.Frame(0.1f);
  world.Frame(0.1f);
  // The frame that takes the transition adds no time to Run. The two after it give 0.2 s of a 0.5
  // s state, so 0.4.
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.4f, 1e-5f);
  animator->SetBool("run", false);
  world.Frame(0.1f);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(log, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Run", "exit Run", "enter Idle"}));
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionConsumesThem) {
  animator->SetBool("run", true);
  animator->SetTrigger("fire");  // no transition from Run uses it: it stays set
  world.Frame(0.1f);
  EXPECT_EQ(State(), "Run");
  // GetBool also reads a trigger, which shows that it is still waiting.
  EXPECT_TRUE(animator->GetBool("fire"));
  animator->SetBool("run", false);
  world.Frame(0.1f);  // back to Idle
  world.Frame(0.1f);  // and at once to Fire, using the trigger up
  EXPECT_EQ(State(), "Fire");
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsTag("Shoot"));
  EXPECT_FALSE(animator->GetBool("fire"));
  world.Advance(0.3f, 0.1f);
  EXPECT_EQ(State(), "Fire");
  world.Frame(0.1f);  // exit time 1 of a 0.4 s state
  EXPECT_EQ(State(), "Idle");

  animator->SetTrigger("fire");
  // Set and withdrawn before a frame runs, so it never reaches a transition.
  animator->ResetTrigger("fire");
  animator->SetInteger("ammo", 0);  // a number condition blocks it too
  world.Frame(0.1f);
  animator->SetTrigger("fire");
  world.Frame(0.1f);
  EXPECT_EQ(State(), "Idle");
  // A trigger is used up only when its transition is taken. The ammo condition blocked that, so it
  // stays set.
  EXPECT_TRUE(animator->GetBool("fire"));
}

TEST_F(AnimatorTest, AnyStateTransitionAndExitTimeInEveryLoop) {
  // With the 0.1 s from SetUp the time is now 1.2. The exit point of 0.5 has passed once already,
  // so this shows that it comes round again at 1.5.
  world.Advance(1.1f, 0.1f);  // Idle loops past its first second
  animator->SetBool("aim", true);
  world.Frame(0.1f);  // normalized 1.3: waits for 1.5
  world.Frame(0.1f);
  EXPECT_EQ(State(), "Idle");
  world.Frame(0.1f);
  EXPECT_EQ(State(), "Aim");

  animator->SetTrigger("die");
  world.Frame(0.1f);
  EXPECT_EQ(State(), "Die");
  // Emptied so that a second entry into Die would be the only thing to show up.
  log.clear();
  animator->SetTrigger("die");  // no transition into the state it is in
  world.Frame(0.1f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(State(), "Die");
}

TEST_F(AnimatorTest, LayersPlayAndStateQueries) {
  EXPECT_EQ(animator->layerCount(), 2);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
  animator->SetLayerWeight(1, 1.f);
  animator->SetLayerWeight(0, 0.2f);  // the first layer always weighs 1
  animator->SetLayerWeight(9, 1.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.f);
  EXPECT_TRUE(world.Logged("layer 9 does not exist"));

  EXPECT_TRUE(animator->HasState(1, "C2to4"));
  EXPECT_FALSE(animator->HasState(0, "C2to4"));
  // Without a layer number the state is searched for across the layers; with one, as in the next
  // line, only that layer counts.
  animator->Play("C2to4");  // the first layer that has it
  animator->Play("C9to9", 0);
  EXPECT_TRUE(world.Logged("state \"C9to9\" not found"));
  world.Frame(0.1f);
  EXPECT_EQ(animator->GetCurrentStateInfo(1).name, "C2to4");
  animator->Play("Die", 0, 0.5f);
  world.Frame(0.1f);
  EXPECT_EQ(State(), "Die");
  // Starts at half of the state, and 0.1 s of its 2 s adds 0.05.
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.55f, 1e-5f);
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, 2.f);

  engine::Time::SetTimeScale(0.f);  // game time: frozen while paused
  world.Advance(1.f, 0.1f);
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 0.55f, 1e-5f);
  // The time scale is global, so it is put back once the frozen stretch has been checked.
  engine::Time::SetTimeScale(1.f);

  animator->SetBool("nothing", true);
  // The parameter exists but holds an integer, which earns a different message from an unknown
  // name.
  animator->SetBool("ammo", true);
  EXPECT_TRUE(world.Logged("parameter \"nothing\" does not exist"));
  EXPECT_TRUE(world.Logged("parameter \"ammo\" is of another type"));
}

TEST_F(AnimatorTest, SwitchingOffAndOnStartsAfreshWithItsOwnHooks) {
  auto* second = world.Create("Other").AddComponent<engine::Animator>();
  // Both recorders write to the same log but are separate objects, so one animator's hooks cannot
  // hold state for the other.
  second->SetController(Soldier(&log));
  EXPECT_NE(second->GetBehaviour<Recorder>(), nullptr);
  EXPECT_NE(second->GetBehaviour<Recorder>(), animator->GetBehaviour<Recorder>());

  animator->SetBool("run", true);
  // Changed from its default of 0, so the reset below can be seen in the weight as well as in the
  // state and the parameter.
  animator->SetLayerWeight(1, 1.f);
  world.Frame(0.1f);
  animator->gameObject().SetActive(false);
  animator->gameObject().SetActive(true);
  // The reset is visible before any frame has run, while the entry hook waits for the next one.
  EXPECT_EQ(State(), "Idle");
  EXPECT_FALSE(animator->GetBool("run"));
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
  log.clear();
  world.Frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Idle"}));

  // With this set, the animator keeps its state when it is disabled, so Run is still current
  // straight after it is enabled again.
  animator->keepAnimatorStateOnDisable = true;
  animator->SetBool("run", true);
  world.Frame(0.1f);
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_EQ(State(), "Run");
}

}  // namespace
