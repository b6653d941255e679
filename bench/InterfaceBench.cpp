/*
 * Times whole engine frames under two loads: a canvas full of interface elements, and a crowd of
 * animators beside running tweens. Each benchmark builds its own TestWorld and objects before the
 * loop over state, so that setup stays out of the measurement. The loop body first changes the
 * input or the animator parameters and then runs one frame, so the cost of those calls is part of
 * the result.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchZone.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::GameObject;

// Returns the new object so that the caller can add components to it or use it as the parent of
// further elements.
GameObject& Element(GameObject& parent, glm::vec2 at, glm::vec2 size) {
  GameObject& go = GameObject::Create("element", &parent.transform());
  auto* rt = go.AddComponent<engine::ui::RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(at);
  return go;
}

// A battle display: 40 buttons with labels, a 20-row list in a layout group, a full-screen
// touch zone under a finger that drags every frame.
void BM_InterfaceFrameWithDraggingFinger(benchmark::State& state) {
  engine::testing::TestWorld world;
  GameObject& canvas = world.Create("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  GameObject& zone = Element(canvas, {0.f, 0.f}, {1920.f, 1080.f});
  zone.AddComponent<engine::ui::Image>();
  zone.AddComponent<engine::TouchZone>();
  for (int i = 0; i < 40; ++i) {
    // A pitch of 45 leaves 5 units between buttons 40 wide; the row runs from x = -900 to -900 +
    // 45 * 39 = 855.
    GameObject& button = Element(canvas, {-900.f + 45.f * i, 400.f}, {40.f, 40.f});
    button.AddComponent<engine::ui::Image>();
    button.AddComponent<engine::ui::Button>();
    // The label covers its whole button, so it is taken out of raycasts to leave the button as the
    // target.
    Element(button, {0.f, 0.f}, {40.f, 40.f}).AddComponent<engine::ui::Text>()->raycastTarget = false;
  }
  GameObject& list = Element(canvas, {600.f, 0.f}, {400.f, 800.f});
  list.AddComponent<engine::ui::VerticalLayoutGroup>();
  // Every row starts at the same position and relies on the layout group to spread them; 20 rows
  // of 36 need 720 of the list's 800 units.
  for (int i = 0; i < 20; ++i) Element(list, {0.f, 0.f}, {400.f, 36.f}).AddComponent<engine::ui::Image>();

  auto& input = world.engine().Service<engine::InputSystem>();
  // The touch must begin before the moves below, which use the same finger id 0. The frame after
  // it handles the press outside the timed loop.
  input.TouchDown(0, {100.f, 100.f});
  world.Frame();
  float x = 100.f;
  for (auto _ : state) {
    x += 1.f;
    input.TouchMove(0, {x, 100.f});
    world.Frame();
  }
}
BENCHMARK(BM_InterfaceFrameWithDraggingFinger)->Unit(benchmark::kMicrosecond);

// 75 soldiers' animators (three states, a bool and a trigger) and 100 running tweens.
void BM_FrameWith75AnimatorsAnd100Tweens(benchmark::State& state) {
  using Mode = engine::AnimatorCondition::Mode;
  using Type = engine::AnimatorParameter::Type;
  // One controller is shared by all the animators; the parameter values are set on each animator
  // separately.
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->parameters = {{"run", Type::Bool}, {"fire", Type::Trigger}};
  engine::AnimatorLayer layer;
  layer.states = {{"Idle", "", 1.f, true}, {"Run", "", 0.6f, true}, {"Fire", "", 0.3f, false}};
  layer.transitions = {{"Idle", "Run", {{"run", Mode::If}}},
                       {"Run", "Idle", {{"run", Mode::IfNot}}},
                       {"", "Fire", {{"fire", Mode::If}}},
                       {"Fire", "Idle", {}, true, 1.f}};
  controller->layers = {layer};

  engine::testing::TestWorld world;
  std::vector<engine::Animator*> animators;
  for (int i = 0; i < 75; ++i) {
    auto* a = world.Create("soldier").AddComponent<engine::Animator>();
    a->SetController(controller);
    animators.push_back(a);
  }
  for (int i = 0; i < 100; ++i) {
    // Endless loops keep the tweens alive however many iterations the benchmark runs.
    engine::Tween::MoveLocal(world.Create("box"), {1.f, 2.f, 3.f}, 1.f).SetLoops(-1, engine::LoopType::PingPong);
  }
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < animators.size(); ++i) {
      // Neighbours get opposite values, and all of them flip every 30 frames: animator 0 has run
      // true at frame 29 (0 + 0) and false at frame 30 (1 + 0).
      animators[i]->SetBool("run", (frame / 30 + static_cast<int>(i)) % 2 == 0);
      // Adding the index staggers the shots, so one or two animators fire in each frame: at frame
      // 45 numbers 0 and 45, at frame 15 only number 30.
      if ((frame + static_cast<int>(i)) % 45 == 0) animators[i]->SetTrigger("fire");
    }
    world.Frame();
  }
}
BENCHMARK(BM_FrameWith75AnimatorsAnd100Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
