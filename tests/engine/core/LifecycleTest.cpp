/*
 * Drives a small game world frame by frame and checks when behaviour hooks run, how objects are
 * found and destroyed, how scenes replace each other, and how transforms keep their world poses.
 * Small probe behaviours append "<object>.<hook>" strings to one shared list, and the tests
 * compare that list, order included, with the expected one. The fixture holds the world and
 * empties the list before a test starts. Calls made directly, such as adding a component or
 * activating an object, are checked at once, while deferred work such as Start, Destroy and scene
 * loads needs a world.Frame() before its result shows.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::GameObject;
using engine::testing::TestWorld;

// Shared by the probe behaviours and the test bodies, with no lock, so hooks that write to it must
// run on the test's own thread. Tests clear it midway to compare only what follows.
std::vector<std::string> g_calls;

// Records every hook as "<object>.<hook>".
class Recorder : public engine::Behaviour {
 public:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  // The entry carries the object's name, not the component's, so two probes on one object cannot
  // be told apart. Tests that compare the list give their objects different names.
  void Log(const char* hook) { g_calls.push_back(name() + "." + hook); }
};

// Hooks declared at different depths of a class tree, and one kept private.
class LateOnly : public engine::Behaviour {
 public:
  void LateUpdate() override { g_calls.push_back(name() + ".LateUpdate"); }
};
class Stepper : public engine::Behaviour {
 public:
  void Update() override { g_calls.push_back(name() + ".Update"); }
  void FixedUpdate() override { g_calls.push_back(name() + ".FixedUpdate"); }
};
// Overrides nothing itself, so its Update and FixedUpdate come from the base. It shows that hooks
// inherited from a class in between still count as overridden, and that searches for the base type
// also find derived ones.
class DerivedStepper : public Stepper {};
class Hidden : public engine::Behaviour {
 private:
  // Private access here does not stop a virtual call made through the base class, so the hook
  // still has to run.
  void Update() override { g_calls.push_back(name() + ".Update"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // The world member is built before SetUp runs, so clearing here also drops whatever its
  // construction logged, along with anything left from the test before.
  void SetUp() override { g_calls.clear(); }
  TestWorld world;
};

// On an active object Awake and OnEnable run inside AddComponent, before any frame. Start waits
// for the first frame and comes just before that frame's Update, and the second frame adds only
// another Update.
TEST_F(LifecycleTest, ActiveObjectRunsAwakeEnableAtOnceAndStartBeforeFirstUpdate) {
  GameObject& go = world.Create("a");
  go.AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  world.Frame();
  world.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationAndParentCascadesToChildren) {
  GameObject& parent = GameObject::Create("parent", nullptr, false);
  // The child is not asked to be inactive. It sleeps only because its parent does, so activating
  // the parent is enough to wake it. In the expected order the parent finishes both Awake and
  // OnEnable before the child begins.
  GameObject& child = GameObject::Create("child", &parent.transform());
  parent.AddComponent<Recorder>();
  child.AddComponent<Recorder>();
  world.Frame();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));

  g_calls.clear();
  parent.SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));

  g_calls.clear();
  parent.SetActive(true);  // Awake only once
  EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.OnEnable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveChildStaysAsleepWhenParentActivates) {
  GameObject& parent = GameObject::Create("parent", nullptr, false);
  // Here the child's own flag is off as well, so it needs its own SetActive(true) in addition to
  // an active parent.
  GameObject& child = GameObject::Create("child", &parent.transform(), false);
  child.AddComponent<Recorder>();
  parent.SetActive(true);
  world.Frame();
  EXPECT_TRUE(g_calls.empty());
  child.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButSkipsEnableStartAndUpdate) {
  GameObject& go = GameObject::Create("a", nullptr, false);
  auto* r = go.AddComponent<Recorder>();
  // Must come before the object is activated, because activation would otherwise run OnEnable at
  // once. Awake depends only on the object being active, so it still runs for a disabled
  // behaviour.
  r->SetEnabled(false);
  go.SetActive(true);
  world.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake"}));
  r->SetEnabled(true);
  world.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithDisableBeforeDestroy) {
  GameObject& go = world.Create("a");
  go.AddComponent<Recorder>();
  GameObject::Create("kid", &go.transform()).AddComponent<Recorder>();
  engine::Ref<GameObject> ref(go);
  world.Frame();
  g_calls.clear();

  // Destroy only marks the tree. Both objects still get their Update in the next frame, and then
  // the whole tree is disabled, parent first, before the first OnDestroy, so a hook in OnDestroy
  // finds its relatives already disabled.
  engine::Object::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  world.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "kid.Update", "a.OnDisable", "kid.OnDisable",
                                               "a.OnDestroy", "kid.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("kid"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
  GameObject& go = world.Create("a");
  engine::Ref<GameObject> ref(go);
  engine::Object::Destroy(go, 1.0f);
  // The delay of 1 second is counted in scaled time: 0.9 is not enough, the 5 seconds at scale 0
  // add nothing, and the last 0.2 brings the sum to 1.1, past the limit.
  world.Advance(0.9f);
  EXPECT_TRUE(ref);
  engine::Time::SetTimeScale(0.f);
  world.Advance(5.f);
  EXPECT_TRUE(ref);
  engine::Time::SetTimeScale(1.f);
  world.Advance(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, RefToComponentReadsAbsentAfterItsObjectIsDestroyed) {
  GameObject& go = world.Create("a");
  engine::Ref<Recorder> ref(go.AddComponent<Recorder>());
  // A reference converted to the base type must notice the destruction too, not just the one it
  // was made from.
  engine::Ref<engine::Behaviour> base = ref;
  engine::Object::DestroyImmediate(go);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(base);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifecycleTest, InstantiateNamesCloneAndActivatesAFinishedTree) {
  engine::Template soldier{"Soldier", [](GameObject& root) {
                             root.AddComponent<Recorder>();
                             GameObject::Create("Gun", &root.transform()).AddComponent<Recorder>();
                           }};
  // The quaternion constructor takes w first, so (1, 0, 0, 0) is the identity turn.
  GameObject& copy = engine::Object::Instantiate(soldier, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.name, "Soldier(Clone)");
  EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
  // Both were built before either woke.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Soldier(Clone).Awake", "Soldier(Clone).OnEnable", "Gun.Awake",
                                               "Gun.OnEnable"}));
  EXPECT_EQ(GameObject::Find("Soldier(Clone)/Gun"), &copy.transform().GetChild(0)->gameObject());
}

TEST_F(LifecycleTest, FindingByTagNameAndTypeSkipsInactiveInCreationOrder) {
  GameObject& a = world.Create("a");
  GameObject& b = world.Create("b");
  GameObject& c = world.Create("c");
  a.tag = b.tag = c.tag = "Player";
  b.AddComponent<Recorder>();
  c.AddComponent<Recorder>();
  // b is older than c, so the plain type search must pass over it and return c's component, while
  // the search that includes inactive objects returns b's.
  b.SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Player"), &a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{&a, &c}));
  EXPECT_EQ(GameObject::Find("b"), nullptr);
  EXPECT_EQ(engine::Object::FindObjectOfType<Recorder>(), c.GetComponent<Recorder>());
  EXPECT_EQ(engine::Object::FindObjectOfType<Recorder>(true), b.GetComponent<Recorder>());
  EXPECT_EQ(engine::Object::FindObjectsOfType<Recorder>().size(), 1u);
}

// Searches by type go through an index of components by their type: the answer must still be
// that of a walk over the objects, across derived types, late additions and removals.
TEST_F(LifecycleTest, FindingByTypeKeepsTheSceneOrderThroughDerivedTypesAndRemovals) {
  // Components are added in the order c, b, a, d, a, which differs from the order of the objects.
  // Results must follow object creation first and then the order on one object: onA, secondOnA,
  // onB, onC, onD. An index that merely listed components as they were added would fail here.
  GameObject& a = world.Create("a");
  GameObject& b = world.Create("b");
  GameObject& c = world.Create("c");
  GameObject& d = world.Create("d");
  auto* onC = c.AddComponent<DerivedStepper>();
  auto* onB = b.AddComponent<Stepper>();
  auto* onA = a.AddComponent<Stepper>();  // added last to the oldest object
  auto* onD = d.AddComponent<Stepper>();
  auto* secondOnA = a.AddComponent<DerivedStepper>();
  using engine::Object;
  EXPECT_EQ(Object::FindObjectsOfType<Stepper>(), (std::vector<Stepper*>{onA, secondOnA, onB, onC, onD}));
  EXPECT_EQ(Object::FindObjectsOfType<DerivedStepper>(), (std::vector<DerivedStepper*>{secondOnA, onC}));
  EXPECT_EQ(Object::FindObjectOfType<Stepper>(), onA);
  EXPECT_EQ(Object::FindObjectOfType<engine::Behaviour>(), onA);

  // One removal takes a single component from an object that stays, the other takes a whole object
  // at the end of the frame. The later searches check that the remaining components keep their
  // order once both are gone.
  Object::DestroyImmediate(onA);
  engine::Ref<GameObject> gone(&b);
  Object::Destroy(&b);
  world.Frame();  // the destroys go, the index closes its holes
  EXPECT_FALSE(gone);
  d.SetActive(false);
  EXPECT_EQ(Object::FindObjectsOfType<Stepper>(), (std::vector<Stepper*>{secondOnA, onC}));
  EXPECT_EQ(Object::FindObjectsOfType<Stepper>(true), (std::vector<Stepper*>{secondOnA, onC, onD}));
  EXPECT_EQ(Object::FindObjectOfType<Stepper>(), secondOnA);
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(true), nullptr);

  // A type first searched for before any of it exists is found once one is made.
  auto* late = c.AddComponent<Recorder>();
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), late);
  // And a type searched for while all of it is gone, once one is made again.
  Object::DestroyImmediate(c.AddComponent<LateOnly>());
  EXPECT_EQ(Object::FindObjectOfType<LateOnly>(true), nullptr);
  auto* again = c.AddComponent<LateOnly>();
  EXPECT_EQ(Object::FindObjectOfType<LateOnly>(), again);
}

// Destroys from the middle, the ends and among newer objects, over several frames: the object
// list keeps creation order and each object goes exactly when it is destroyed.
TEST_F(LifecycleTest, TheObjectListKeepsItsOrderThroughRoundsOfDestroys) {
  std::vector<GameObject*> made;
  // An object's position in made equals the number in its name, so new ones must be made in
  // sequence without gaps: 0 to 7 first, then 8, 9 and 10.
  auto make = [&](int i) { made.push_back(&world.Create("o" + std::to_string(i))); };
  for (int i = 0; i < 8; ++i) make(i);
  auto listed = [&] {
    std::vector<std::string> names;
    // The list can contain null entries, so each is checked before use. The filter on the first
    // letter keeps only objects made by this test.
    for (GameObject* go : world.engine().objects()) {
      if (go && go->name[0] == 'o') names.push_back(go->name);
    }
    return names;
  };
  struct Round {
    std::vector<int> destroy;
    int create;  // made after the destroys are asked for, -1 for none
    std::vector<std::string> left;
  };
  // In the first round o2 and o5 are marked, o8 is made while both are still listed, and the frame
  // then removes the two, leaving o0, o1, o3, o4, o6, o7, o8. The last round marks all the
  // remaining old objects, so only the new o10 is left.
  const std::vector<Round> rounds = {
      {{2, 5}, 8, {"o0", "o1", "o3", "o4", "o6", "o7", "o8"}},
      {{7, 0}, 9, {"o1", "o3", "o4", "o6", "o8", "o9"}},
      {{8, 4}, -1, {"o1", "o3", "o6", "o9"}},
      {{1, 3, 6, 9}, 10, {"o10"}},
  };
  for (const Round& r : rounds) {
    // The pointers in made dangle once their objects are gone, so no number may appear in the
    // destroy lists twice. Later checks go by name instead.
    for (int i : r.destroy) engine::Object::Destroy(made[static_cast<size_t>(i)]);
    if (r.create >= 0) make(r.create);
    world.Frame();
    EXPECT_EQ(listed(), r.left);
    for (int i : r.destroy) EXPECT_EQ(GameObject::Find("o" + std::to_string(i)), nullptr);
  }
}

// A search that found nothing is repeated only after the version moved, so every change that
// can change its answer must move it.
TEST_F(LifecycleTest, HierarchyVersionMovesWithEveryChangeASearchCanSee) {
  GameObject& parent = world.Create("parent");
  GameObject& child = world.Create("child");
  auto& engine = engine::Engine::Current();
  // The order matters. Deactivating comes before activating, since activating an active object
  // changes nothing, and destroying the child comes last because the other steps still use it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"create", [] { engine::GameObject::Create("more"); }},
      {"deactivate", [&] { child.SetActive(false); }},
      {"activate", [&] { child.SetActive(true); }},
      {"reparent", [&] { child.transform().SetParent(&parent.transform()); }},
      {"destroy", [&] { engine::Object::DestroyImmediate(&child); }},
  };
  for (const auto& [what, change] : changes) {
    const uint64_t before = engine.hierarchyVersion();
    change();
    EXPECT_GT(engine.hierarchyVersion(), before) << what;
  }
  // The opposite side of the rule: moving a transform, activating what is already active and
  // running a frame cannot change a search's answer, so the version must stand still. Otherwise
  // searches that found nothing would be repeated for no reason.
  const uint64_t before = engine.hierarchyVersion();
  parent.transform().SetPosition({1.f, 2.f, 3.f});
  parent.SetActive(true);  // already active
  world.Frame();
  EXPECT_EQ(engine.hierarchyVersion(), before) << "a frame that changes nothing";
}

TEST_F(LifecycleTest, EachHookRunsForTheBehavioursThatOverrideItInCreationOrder) {
  world.Create("late").AddComponent<LateOnly>();
  world.Create("derived").AddComponent<DerivedStepper>();
  world.Create("hidden").AddComponent<Hidden>();
  world.Create("stepper").AddComponent<Stepper>();
  world.Frame(0.02f);  // one fixed step
  // One kind of hook runs for all behaviours before the next kind begins, so "late" comes last
  // although its object was created first. Creation order decides only within one kind.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"derived.FixedUpdate", "stepper.FixedUpdate", "derived.Update",
                                                "hidden.Update", "stepper.Update", "late.LateUpdate"}));
  // Destroyed during the pass: later ones still run, the destroyed one no more.
  g_calls.clear();
  engine::Object::DestroyImmediate(GameObject::Find("derived"));
  world.Frame(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"stepper.FixedUpdate", "hidden.Update", "stepper.Update",
                                                "late.LateUpdate"}));
}

// Switched off and on, before and after destroys that close the lists' holes: each behaviour
// runs exactly while it is enabled and active, in creation order.
TEST_F(LifecycleTest, HooksFollowEnablingAndActivationThroughDestroys) {
  std::vector<Stepper*> steppers;
  for (const char* name : {"a", "b", "c", "d", "e"}) steppers.push_back(world.Create(name).AddComponent<Stepper>());
  world.Frame(0.f);
  // Runs one frame and returns a copy of the calls logged in it, so a later run that clears the
  // list does not affect a result already taken.
  auto updated = [&] {
    g_calls.clear();
    world.Frame(0.f);
    return g_calls;
  };
  using Names = std::vector<std::string>;
  steppers[1]->SetEnabled(false);
  steppers[3]->gameObject().SetActive(false);
  EXPECT_EQ(updated(), (Names{"a.Update", "c.Update", "e.Update"}));
  // At this point b is disabled and d is inactive. Removing a and c moves the others' places in
  // the lists while two of them are switched off, so switching b and d back on checks that they
  // return to the right places.
  engine::Object::Destroy(steppers[0]->gameObject());
  engine::Object::Destroy(steppers[2]->gameObject());
  world.Frame(0.f);  // gone, and the lists closed up
  steppers[1]->SetEnabled(true);
  EXPECT_EQ(updated(), (Names{"b.Update", "e.Update"}));
  steppers[3]->gameObject().SetActive(true);
  steppers[4]->SetEnabled(false);
  EXPECT_EQ(updated(), (Names{"b.Update", "d.Update"}));
  world.Create("f").AddComponent<Stepper>();
  steppers[4]->SetEnabled(true);
  world.Frame(0.f);  // f starts
  EXPECT_EQ(updated(), (Names{"b.Update", "d.Update", "e.Update", "f.Update"}));
}

// Once armed, switches two later behaviours during its own update.
class Switcher : public engine::Behaviour {
 public:
  engine::Behaviour* off = nullptr;
  engine::Behaviour* on = nullptr;
  // Both pointers must be set before the armed frame, as only the first is tested. Clearing them
  // makes the switch happen once, so later updates leave the two behaviours alone.
  void Update() override {
    if (!off) return;
    off->SetEnabled(false);
    on->SetEnabled(true);
    off = on = nullptr;
  }
};

// A pass follows what the hooks before switch, across many behaviours: one switched off later
// in the same pass does not run, one switched on does.
TEST_F(LifecycleTest, APassFollowsBehavioursSwitchedDuringIt) {
  // Created before the steppers so that its Update runs ahead of theirs, which places both
  // switched behaviours later in the same pass.
  auto* switcher = world.Create("switch").AddComponent<Switcher>();
  std::vector<Stepper*> steppers;
  for (int i = 0; i < 130; ++i) steppers.push_back(world.Create("s" + std::to_string(i)).AddComponent<Stepper>());
  world.Frame(0.f);  // they start
  switcher->off = steppers[30];
  switcher->on = steppers[40];
  // s40 has already started and is off when the frame begins, while s30 is on. The switcher swaps
  // them during the pass, so the expected list has 129 entries, with s40 in its usual place and
  // s30 absent.
  steppers[40]->SetEnabled(false);
  g_calls.clear();
  world.Frame(0.f);
  std::vector<std::string> expected;
  for (int i = 0; i < 130; ++i) {
    if (i != 30) expected.push_back("s" + std::to_string(i) + ".Update");
  }
  EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, ComponentLookupsByTypeSeeBaseClassesAndMisses) {
  GameObject& a = world.Create("a");
  auto* derived = a.AddComponent<DerivedStepper>();
  auto* late = a.AddComponent<LateOnly>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from what the first learnt
    EXPECT_EQ(a.GetComponent<Stepper>(), derived);
    EXPECT_EQ(a.GetComponent<DerivedStepper>(), derived);
    EXPECT_EQ(a.GetComponent<LateOnly>(), late);
    EXPECT_EQ(a.GetComponent<Hidden>(), nullptr);
    // Both added components count as behaviours, and the object's transform is not among them.
    EXPECT_EQ(a.GetComponents<engine::Behaviour>().size(), 2u);
  }
}

TEST_F(LifecycleTest, LoadSceneKeepsOnlyObjectsMarkedToSurvive) {
  int menuBuilds = 0;
  engine::SceneManager::AddScene("Menu", [&] {
    ++menuBuilds;
    world.Create("menu object");
  });
  engine::SceneManager::AddScene("Battle", [&] { world.Create("battle object"); });
  // Scenes are numbered in the order they were added, so 0 is Menu and Battle would be 1.
  engine::SceneManager::LoadScene(0);
  world.Frame();
  GameObject& keeper = world.Create("keeper");
  GameObject::Create("keeper child", &keeper.transform());
  // Only the root is marked. The child survives the load because it belongs to a marked tree,
  // which the path lookup further down confirms.
  engine::Object::DontDestroyOnLoad(keeper);

  engine::SceneManager::LoadScene("Battle");
  EXPECT_NE(GameObject::Find("menu object"), nullptr);  // replaced at the end of the frame
  world.Frame();
  EXPECT_EQ(GameObject::Find("menu object"), nullptr);
  EXPECT_NE(GameObject::Find("battle object"), nullptr);
  EXPECT_NE(GameObject::Find("keeper/keeper child"), nullptr);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Battle");
  EXPECT_EQ(menuBuilds, 1);
}

TEST_F(LifecycleTest, AsyncLoadHoldsActivationUntilAllowed) {
  // Has no build function and serves to take number 0, so that Battle becomes scene 1.
  engine::SceneManager::AddScene("Menu", nullptr);
  engine::SceneManager::AddScene(engine::SceneDefinition{
      "Battle", [&] { world.Create("battle object"); }, [](const engine::ProgressReporter& report) { report(1.f); }});
  auto op = engine::SceneManager::LoadSceneAsync(1);
  // Has to be set before the next frame, which could otherwise finish the load. With the
  // preparation complete but activation held back, progress stays at 0.9 and the scene's objects
  // do not exist; the rest, up to 1, comes with activation.
  op->allowSceneActivation = false;
  op->WaitUntilPrepared();
  world.Frame();
  world.Frame();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("battle object"), nullptr);

  op->allowSceneActivation = true;
  world.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.f);
  EXPECT_NE(GameObject::Find("battle object"), nullptr);
}

// The test opens the preparation's steps one at a time and waits for each to be reported.
struct StepGate {
  std::mutex mutex;
  std::condition_variable changed;
  // Highest step the preparation may take. Written by the test and read by the preparation, under
  // the mutex; it only grows.
  int opened = 0;
  // Last step whose progress has been reported. Written by the preparation and awaited by the
  // test, under the mutex.
  int reported = 0;
  // Set before the first step and outside the mutex. The locked exchange of steps that follows
  // orders this write before the test's read.
  std::thread::id thread;
};

TEST_F(LifecycleTest, ProgressRisesWhileTheSceneIsPreparedOffTheMainThread) {
  constexpr int kSteps = 4;
  // Shared ownership, because the preparation's function holds a copy and runs on another thread.
  auto gate = std::make_shared<StepGate>();
  engine::SceneManager::AddScene("Menu", nullptr);
  engine::SceneManager::AddScene(engine::SceneDefinition{
      "Battle", [&] { world.Create("battle object"); }, [gate](const engine::ProgressReporter& report) {
        gate->thread = std::this_thread::get_id();
        for (int step = 1; step <= kSteps; ++step) {
          std::unique_lock lock(gate->mutex);
          // Testing the counter instead of relying on the signal means a step opened before this
          // wait begins is not missed, and a spurious wake does no harm.
          gate->changed.wait(lock, [&] { return gate->opened >= step; });
          report(static_cast<float>(step) / kSteps);
          // Set after report() and under the same lock, so once the test sees this step its
          // progress has already been reported.
          gate->reported = step;
          gate->changed.notify_all();
        }
      }});
  auto op = engine::SceneManager::LoadSceneAsync(1);
  float last = op->progress();
  EXPECT_FLOAT_EQ(last, 0.f);
  // Covers the steps reporting 0.25, 0.5 and 0.75. Each must raise the progress yet stay below
  // 0.9, the value kept for a finished preparation. The final step is opened separately after the
  // loop.
  for (int step = 1; step < kSteps; ++step) {
    {
      // The wait gives up the mutex while it sleeps, which lets the preparation take its step. The
      // enclosing scope releases it before the frame runs, so the frame never holds the gate.
      std::unique_lock lock(gate->mutex);
      gate->opened = step;
      gate->changed.notify_all();
      gate->changed.wait(lock, [&] { return gate->reported >= step; });
    }
    world.Frame();  // frames go on while it prepares
    EXPECT_GT(op->progress(), last);
    EXPECT_LT(op->progress(), 0.9f);
    last = op->progress();
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("battle object"), nullptr);
  }
  {
    std::lock_guard lock(gate->mutex);
    gate->opened = kSteps;
    gate->changed.notify_all();
  }
  // The last step is not awaited through the gate, so this call makes sure the preparation is over
  // before the frame that is expected to activate the scene.
  op->WaitUntilPrepared();
  EXPECT_NE(gate->thread, std::this_thread::get_id());
  world.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(GameObject::Find("battle object"), nullptr);
}

// Notes which scene each frame's picture shows.
class PictureRecorder : public engine::Subsystem {
 public:
  // Looks at the world at the moment of presenting, so the entry tells whether the new scene was
  // already built when that frame's picture was made.
  void Present() override { shown.push_back(GameObject::Find("battle object") ? "battle" : "menu"); }
  std::vector<std::string> shown;
};

TEST_F(LifecycleTest, TheFrameThatBuildsANewSceneStillShowsTheOldOne) {
  engine::SceneManager::AddScene("Menu", nullptr);
  engine::SceneManager::AddScene("Battle", [&] { world.Create("battle object"); });
  auto recorder = std::make_unique<PictureRecorder>();
  // Ownership moves to the engine in the next statement. The reference stays usable because the
  // object itself does not move, only the pointer to it.
  PictureRecorder& pictures = *recorder;
  world.engine().AddService(std::move(recorder));
  world.Frame();
  // The second frame presents "menu" and builds Battle after that, so the object exists when the
  // frame returns although the picture did not show it. The third frame is the first to record
  // "battle".
  engine::SceneManager::LoadScene(1);
  world.Frame();
  EXPECT_NE(GameObject::Find("battle object"), nullptr);  // built by the end of that frame
  world.Frame();
  EXPECT_EQ(pictures.shown, (std::vector<std::string>{"menu", "menu", "battle"}));
}

TEST_F(LifecycleTest, LoadingAnUnknownSceneLogsAndChangesNothing) {
  world.Create("stays");
  engine::SceneManager::LoadScene(7);
  engine::SceneManager::LoadScene("Nowhere");
  world.Frame();
  EXPECT_TRUE(world.Logged("not in the build list"));
  EXPECT_NE(GameObject::Find("stays"), nullptr);
}

// Makes a root object named "<own name> left" from the chosen hook.
class Litterer : public engine::Behaviour {
 public:
  bool onDisable = false;
  bool chain = false;  // the litter litters in turn, without end
  // The flag selects exactly one of the two hooks, so a teardown leaves one object and not two:
  // "menu object" leaves "menu object left".
  void OnDisable() override {
    if (onDisable) Leave();
  }
  void OnDestroy() override {
    if (!onDisable) Leave();
  }

 private:
  void Leave() {
    GameObject& litter = GameObject::Create(name() + " left");
    // The new behaviour keeps its onDisable flag off, so it litters from OnDestroy. Each removal
    // thus makes another object that will do the same.
    if (chain) litter.AddComponent<Litterer>()->chain = true;
  }
};

TEST_F(LifecycleTest, ObjectsMadeWhileTheSceneUnloadsGoWithIt) {
  engine::SceneManager::AddScene("Menu", nullptr);
  engine::SceneManager::AddScene("Battle", [&] { world.Create("battle object"); });
  // Both hooks are tried because objects are disabled before they are destroyed, and litter from
  // either stage must not reach the new scene.
  for (const bool onDisable : {true, false}) {
    SCOPED_TRACE(onDisable ? "OnDisable" : "OnDestroy");
    engine::SceneManager::LoadScene(0);
    world.Frame();
    GameObject& go = world.Create("menu object");
    go.AddComponent<Litterer>()->onDisable = onDisable;
    GameObject& keeper = world.Create("keeper");
    engine::Object::DontDestroyOnLoad(keeper);
    keeper.AddComponent<Litterer>()->onDisable = onDisable;

    engine::SceneManager::LoadScene("Battle");
    world.Frame();
    EXPECT_EQ(GameObject::Find("menu object left"), nullptr);
    EXPECT_NE(GameObject::Find("battle object"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    // Destroying the keeper runs its own littering hook outside a scene load, so a "keeper left"
    // object remains. The loop removes what is found under that name and ends because this litter
    // carries no behaviour of its own. Without it the second round would start with leftovers.
    engine::Object::DestroyImmediate(keeper);
    for (GameObject* left = GameObject::Find("keeper left"); left; left = GameObject::Find("keeper left")) {
      engine::Object::DestroyImmediate(left);
    }
  }
}

// With the chain on, clearing the old scene would never run out of objects. The unload has to give
// up, write a log line and still build the next scene.
TEST_F(LifecycleTest, AnUnloadThatKeepsMakingObjectsStopsWithALogLine) {
  engine::SceneManager::AddScene("Menu", [&] { world.Create("menu object").AddComponent<Litterer>()->chain = true; });
  engine::SceneManager::AddScene("Battle", [&] { world.Create("battle object"); });
  engine::SceneManager::LoadScene(0);
  world.Frame();
  engine::SceneManager::LoadScene(1);
  world.Frame();
  EXPECT_TRUE(world.Logged("still being created"));
  EXPECT_NE(GameObject::Find("battle object"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateRefusesATransform) {
  GameObject& go = world.Create("a");
  GameObject& kid = GameObject::Create("kid", &go.transform());
  engine::Object::DestroyImmediate(kid.transform());
  EXPECT_TRUE(world.Logged("A Transform cannot be destroyed"));
  EXPECT_TRUE(kid.transform().alive());
  EXPECT_EQ(kid.transform().parent(), &go.transform());
  world.Frame();
  EXPECT_EQ(GameObject::Find("a/kid"), &kid);
}

TEST_F(LifecycleTest, DontDestroyOnLoadWarnsOnlyForAChild) {
  GameObject& root = world.Create("root");
  GameObject& kid = GameObject::Create("kid", &root.transform());
  engine::Object::DontDestroyOnLoad(root);
  // Must be checked before the call on the child, whose warning contains the same words.
  EXPECT_FALSE(world.Logged("not a root object"));
  engine::Object::DontDestroyOnLoad(kid);
  EXPECT_TRUE(world.Logged("DontDestroyOnLoad on \"kid\", which is not a root object"));
}

TEST_F(LifecycleTest, TransformParentingKeepsWorldPose) {
  GameObject& parent = world.Create("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  GameObject& child = world.Create("c");
  // The child is offset from the parent by (0, 0, 5) in the world. A 90 degree turn about Y points
  // the parent's +X along world -Z, so that offset becomes -5 on the parent's x axis.
  child.transform().SetPosition({10, 0, 5});
  child.transform().SetParent(&parent.transform());
  EXPECT_NEAR(child.transform().position().z, 5.f, 1e-4f);
  // Parent's +Z now points along world +X, so the child sits on the parent's -X side.
  EXPECT_NEAR(child.transform().localPosition().x, -5.f, 1e-4f);
  EXPECT_NEAR(parent.transform().forward().x, 1.f, 1e-5f);

  // Moving anything above a transform changes its stamp; reading poses does not.
  const uint64_t stamp = child.transform().changeStamp();
  child.transform().position();
  EXPECT_EQ(child.transform().changeStamp(), stamp);
  parent.transform().Rotate({0, 10, 0});
  EXPECT_GT(child.transform().changeStamp(), stamp);
}

// World poses are kept between asks: every change above or at a transform must show at once.
// Each setter moves the change stamp when it changes something and keeps it when it sets what
// is already there, under a parent that is turned and scaled.
TEST_F(LifecycleTest, SettingTheSameTransformAgainIsNoMove) {
  GameObject& top = world.Create("top");
  top.transform().SetPosition({1, 2, 3});
  top.transform().SetEulerAngles({0, 30, 0});
  top.transform().SetLocalScale({2, 2, 2});
  engine::Transform& t = GameObject::Create("leaf", &top.transform()).transform();
  t.SetLocalPosition({1, 0, 0});
  t.SetLocalEulerAngles({0, 10, 0});
  struct Case {
    const char* what;
    std::function<void()> same, changed;
  };
  const glm::vec3 local = t.localPosition();
  const glm::quat turn = t.localRotation();
  const std::vector<Case> cases = {
      {"local position", [&] { t.SetLocalPosition(local); }, [&] { t.SetLocalPosition(local + glm::vec3(1, 0, 0)); }},
      {"local rotation", [&] { t.SetLocalRotation(turn); }, [&] { t.SetLocalRotation(glm::quat(1, 0, 0, 0)); }},
      {"local scale", [&] { t.SetLocalScale(t.localScale()); }, [&] { t.SetLocalScale({3, 3, 3}); }},
      {"position", [] {}, [&] { t.SetPosition(t.position() + glm::vec3(0, 1, 0)); }},
      {"rotation", [&] { t.SetLocalRotation(t.localRotation()); }, [&] { t.SetRotation(glm::quat(1, 0, 0, 0)); }},
  };
  // Each case starts from the state the one before it left. The same-value call must therefore set
  // what stands at that moment, and the changing call must pick something different: the world
  // rotation case sets the identity while the leaf still has its parent's 30 degree turn.
  for (const Case& c : cases) {
    const uint64_t before = t.changeStamp();
    c.same();
    EXPECT_EQ(t.changeStamp(), before) << c.what;
    c.changed();
    EXPECT_GT(t.changeStamp(), before) << c.what;
  }
  // A root set to where it stands keeps its stamp, and so do its children.
  const uint64_t before = t.changeStamp();
  // World setters are checked for exact equality on the root, which has no parent to convert
  // through. Under a turned and scaled parent, rounding in the conversion could shift the value
  // slightly.
  top.transform().SetPosition(top.transform().position());
  top.transform().SetRotation(top.transform().rotation());
  EXPECT_EQ(t.changeStamp(), before);
}

TEST_F(LifecycleTest, KeptWorldPosesFollowEveryChangeAboveThem) {
  GameObject& top = world.Create("top");
  GameObject& middle = GameObject::Create("middle", &top.transform());
  GameObject& leaf = GameObject::Create("leaf", &middle.transform());
  GameObject& other = world.Create("other");
  other.transform().SetPosition({0, 100, 0});
  engine::Transform& t = leaf.transform();
  t.SetLocalPosition({1, 0, 0});
  // The leaf's world position goes from (1, 0, 0) to (6, 0, 0), (5, 0, -1), (5, 0, -2), (11, 0,
  // 0), (0, 100, 6) and finally (0, 0, 6). The two parent changes pass false, which keeps the
  // local pose and lets the world pose jump.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"top moves", [&] { top.transform().SetPosition({5, 0, 0}); }},
      {"top turns", [&] { top.transform().SetEulerAngles({0, 90, 0}); }},
      {"middle scales", [&] { middle.transform().SetLocalScale({2, 2, 2}); }},
      {"leaf moves", [&] { t.SetLocalPosition({0, 0, 3}); }},
      {"middle changes parent", [&] { middle.transform().SetParent(&other.transform(), false); }},
      {"middle leaves its parent", [&] { middle.transform().SetParent(nullptr, false); }},
  };
  for (const auto& [what, change] : changes) {
    // Ask first so that the pose is kept, then change and compare with a pose made from scratch.
    const glm::vec3 before = t.position();
    t.rotation();
    t.InverseTransformPoint({0, 0, 0});
    change();
    glm::mat4 expected(1.f);
    // Walks from the leaf to the root and puts each ancestor's matrix on the left, so a point is
    // scaled, turned and moved by the leaf first and by the root last.
    for (const engine::Transform* a = &t; a; a = a->parent()) {
      expected = glm::translate(glm::mat4(1.f), a->localPosition()) * glm::mat4_cast(a->localRotation()) *
                 glm::scale(glm::mat4(1.f), a->localScale()) * expected;
    }
    const glm::vec3 origin(expected[3]);
    EXPECT_NEAR(glm::distance(t.position(), origin), 0.f, 1e-4f) << what;
    EXPECT_NEAR(glm::distance(t.InverseTransformPoint(origin), glm::vec3(0.f)), 0.f, 1e-4f) << what;
    // The third column is the leaf's +Z axis in the world. It is normalized because the scale of 2
    // on the middle object stretches it.
    EXPECT_NEAR(glm::distance(t.forward(), glm::normalize(glm::vec3(expected[2]))), 0.f, 1e-4f) << what;
    // Makes sure the change really moved the leaf, since a pose that stayed put could not reveal a
    // stale value.
    EXPECT_NE(t.position(), before) << what;
  }
}

}  // namespace
