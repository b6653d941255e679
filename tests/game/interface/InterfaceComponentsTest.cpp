/*
 * Drives the small interface components one frame at a time in a test world and checks what they
 * leave behind in transforms, colours, stored preferences and the log. Time moves through Frame, a
 * single step, and Advance, a longer span. The animator tests create their object inactive, set
 * the public fields and then activate it, so the component wakes with its settings in place. The
 * slide tests share SlideRow, which builds the row they page through, and the counter tests ask
 * CounterDrawn what is on screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/interface/DisableTimer.h"
#include "game/interface/FPSDisplayManager.h"
#include "game/interface/SlideController.h"
#include "game/interface/TextureMover.h"
#include "game/interface/UIAnimator.h"

namespace game {
namespace {

using engine::GameObject;
using Type = UIAnimator::AnimationType;

// One frame at 60 per second, about 0.0167 s. The smoothing test derives its expected 600 FPS from
// this value.
constexpr float kStep = 1.f / 60.f;

TEST(UIAnimatorTest, AScaleGrowsFromNothingWithAnOvershoot) {
  engine::testing::TestWorld world;
  // Created inactive, so that the type and playOnStart are set before the animator first wakes.
  GameObject& element = GameObject::Create("Badge", nullptr, false);
  auto* animator = element.AddComponent<UIAnimator>();
  animator->animationType = Type::Scale;
  animator->playOnStart = true;
  element.SetActive(true);
  // No frame has run yet, so activation alone must have put the scale to zero. Otherwise the badge
  // could be drawn once at full size.
  EXPECT_EQ(element.transform().localScale(), glm::vec3(0.f));
  float largest = 0.f;
  // About 36 frames, enough for the animation to finish. The peak has to be sampled on each frame
  // because the scale is back at exactly 1 by the end.
  for (float t = 0.f; t < 0.6f; t += kStep) {
    world.Frame(kStep);
    largest = std::max(largest, element.transform().localScale().x);
  }
  EXPECT_GT(largest, 1.02f);  // ease-out-back overshoots
  EXPECT_FLOAT_EQ(element.transform().localScale().x, 1.f);
}

TEST(UIAnimatorTest, AGroupFadeIsUndoneWhenTheAnimatorIsSwitchedOff) {
  engine::testing::TestWorld world;
  GameObject& panel = GameObject::Create("Panel", nullptr, false);
  auto* group = panel.AddComponent<engine::ui::CanvasGroup>();
  // Values other than 1 here and for the label tell a restored alpha from one that is merely reset
  // to full.
  group->alpha = 0.8f;
  auto* label = GameObject::Create("Label", &panel.transform()).AddComponent<engine::ui::Text>();
  label->color.a = 0.6f;
  auto* animator = panel.AddComponent<UIAnimator>();
  animator->animationType = Type::Fade;
  animator->targetVector = {0.f, 0.f, 0.f};
  animator->easeType = engine::Ease::Linear;
  panel.SetActive(true);

  animator->PlayAnimation();
  world.Advance(0.25f);
  // Linear from 0.8 to 0 is at 0.4 halfway, which puts the whole fade at 0.5 s. A 1/60 s frame
  // moves the alpha by about 0.027, so the tolerance covers one frame.
  EXPECT_NEAR(group->alpha, 0.4f, 0.03f);
  world.Advance(0.3f);
  EXPECT_FLOAT_EQ(group->alpha, 0.f);
  EXPECT_FLOAT_EQ(label->color.a, 0.6f);  // the group fades, not its texts

  // Changed by hand after the fade: switching the panel off must write back the label's starting
  // 0.6 as well, although the fade ran on the group.
  label->color.a = 0.1f;
  panel.SetActive(false);
  EXPECT_FLOAT_EQ(group->alpha, 0.8f);
  EXPECT_FLOAT_EQ(label->color.a, 0.6f);
}

TEST(UIAnimatorTest, WithoutAGroupAFadeFadesTextsAndImagesAndStopsOnDisable) {
  engine::testing::TestWorld world;
  GameObject& row = GameObject::Create("Row", nullptr, false);
  auto* image = row.AddComponent<engine::ui::Image>();
  auto* label = GameObject::Create("Label", &row.transform()).AddComponent<engine::ui::Text>();
  label->color = {1.f, 0.5f, 0.2f, 1.f};
  auto* animator = row.AddComponent<UIAnimator>();
  animator->animationType = Type::Fade;
  animator->targetVector = {0.f, 0.f, 0.f};
  animator->delay = 0.2f;
  animator->loop = true;  // ignored for this case
  row.SetActive(true);
  animator->PlayAnimation();
  world.Advance(0.1f);
  EXPECT_FLOAT_EQ(label->color.a, 1.f);  // still in its delay
  // 0.8 s in all, past the 0.2 s delay plus the 0.5 s fade. A loop would have started again by now
  // and lifted the alpha off zero.
  world.Advance(0.7f);
  EXPECT_FLOAT_EQ(label->color.a, 0.f);
  EXPECT_FLOAT_EQ(image->color.a, 0.f);
  EXPECT_EQ(label->color.r, 1.f);
  EXPECT_EQ(label->color.g, 0.5f);

  // This second run starts from alpha 0. Disabling must still restore 1, so the faded value must
  // not be taken for the original one.
  animator->PlayAnimation();
  row.SetActive(false);
  EXPECT_FLOAT_EQ(label->color.a, 1.f);
  EXPECT_FLOAT_EQ(image->color.a, 1.f);
  // Asked of the label's own object, as its fade must end too. A tween left running would pull the
  // alpha down again during the next 0.5 s.
  EXPECT_FALSE(engine::Tween::IsTweening(label->gameObject()));
  world.Advance(0.5f);
  EXPECT_FLOAT_EQ(label->color.a, 1.f);
}

TEST(UIAnimatorTest, MovesRotationsAndColoursReachTheirTargets) {
  struct Case {
    Type type;
    bool withImage;
  };
  for (const Case& c : {Case{Type::MoveLocal, false}, Case{Type::Rotate, false}, Case{Type::Color, true},
                        Case{Type::Color, false}}) {
    // A new world for each case, so no tween or object carries over into the next one.
    engine::testing::TestWorld world;
    GameObject& element = GameObject::Create("Element", nullptr, false);
    // Starting away from the origin shows that the target is an absolute position: an offset would
    // end at 35, 45.
    element.transform().SetLocalPosition({5.f, 5.f, 0.f});
    engine::ui::Image* image = c.withImage ? element.AddComponent<engine::ui::Image>() : nullptr;
    auto* animator = element.AddComponent<UIAnimator>();
    animator->animationType = c.type;
    // Read as a position in the move case and as angles in degrees in the rotation case, where the
    // test looks at the 40 around y.
    animator->targetVector = {30.f, 40.f, 0.f};
    animator->targetColor = {1.f, 0.f, 0.f, 1.f};
    bool completed = false;
    animator->onComplete = [&] { completed = true; };
    element.SetActive(true);
    animator->PlayAnimation();
    world.Advance(0.6f);
    const int kind = static_cast<int>(c.type);
    switch (c.type) {
      case Type::MoveLocal:
        EXPECT_EQ(element.transform().localPosition(), glm::vec3(30.f, 40.f, 0.f));
        break;
      case Type::Rotate:
        EXPECT_NEAR(element.transform().eulerAngles().y, 40.f, 0.01f);
        break;
      default:
        if (image) {
          EXPECT_EQ(image->color, glm::vec4(1.f, 0.f, 0.f, 1.f));
        }
        break;
    }
    // A colour change without a graphic has nothing to animate and never completes.
    EXPECT_EQ(completed, c.type != Type::Color || c.withImage) << kind;
  }
}

TEST(UIAnimatorTest, PingPongGoesBackAndForth) {
  engine::testing::TestWorld world;
  GameObject& element = GameObject::Create("Arrow", nullptr, false);
  auto* animator = element.AddComponent<UIAnimator>();
  animator->animationType = Type::MoveLocal;
  animator->targetVector = {0.f, 20.f, 0.f};
  animator->easeType = engine::Ease::Linear;
  animator->pingPong = true;
  element.SetActive(true);
  animator->PlayAnimation();
  // Half a second out and half a second back. The speed is 20 units in 0.5 s, so one 1/60 s frame
  // covers about 0.67 and the tolerance of 0.7 allows for one frame.
  world.Advance(0.5f);
  EXPECT_NEAR(element.transform().localPosition().y, 20.f, 0.7f);
  world.Advance(0.5f);
  EXPECT_NEAR(element.transform().localPosition().y, 0.f, 0.7f);
}

// A row of four slides 300 wide under a canvas-free parent.
struct SlideRow {
  // Declared first because members are built in this order and root is created through the world.
  engine::testing::TestWorld world;
  GameObject& root = world.Create("Slides");
  engine::ui::RectTransform* row = nullptr;
  SlideController* slides = nullptr;

  SlideRow() {
    GameObject& content = GameObject::Create("Row", &root.transform());
    row = content.AddComponent<engine::ui::RectTransform>();
    for (int i = 0; i < 4; ++i) {
      GameObject& slide = GameObject::Create("Slide", &content.transform());
      slide.AddComponent<engine::ui::RectTransform>()->sizeDelta = {300.f, 200.f};
    }
    // The height of 12 lets the tests show that paging changes x and leaves y alone.
    row->SetAnchoredPosition({0.f, 12.f});
    // Added once the slides exist, and given its content before any frame runs. Each test then
    // runs one frame before it reads the count and the width.
    slides = root.AddComponent<SlideController>();
    slides->content = row;
  }
};

TEST(SlideControllerTest, StepsToTheNextSlideEveryIntervalAndWrapsAround) {
  SlideRow r;
  r.world.Frame(kStep);
  EXPECT_EQ(r.slides->totalButtons, 4);
  EXPECT_FLOAT_EQ(r.slides->buttonWidth, 300.f);
  std::vector<float> targets;
  // The target moves one slide width per interval: -300, -600, -900, then 0 where a fifth slide
  // would be at -1200. The target is read instead of the row's position, which is still easing
  // towards it.
  for (int i = 0; i < 4; ++i) {
    r.world.Advance(5.f, kStep);
    targets.push_back(r.slides->targetPosition.x);
    EXPECT_FLOAT_EQ(r.slides->targetPosition.y, 12.f);
  }
  EXPECT_EQ(targets, (std::vector<float>{-300.f, -600.f, -900.f, 0.f}));
}

TEST(SlideControllerTest, ARowShownAgainPagesOn) {
  SlideRow r;
  r.world.Frame(kStep);
  r.world.Advance(5.f, kStep);
  ASSERT_EQ(r.slides->currentIndex, 1);
  r.root.SetActive(false);
  r.world.Advance(5.f, kStep);
  EXPECT_EQ(r.slides->currentIndex, 1);  // a closed panel does not page
  r.root.SetActive(true);
  // A full interval after being shown again, the row goes on from slide 1 instead of starting
  // over.
  r.world.Advance(5.f, kStep);
  EXPECT_EQ(r.slides->currentIndex, 2);
  r.world.Advance(5.f, kStep);
  EXPECT_EQ(r.slides->currentIndex, 3);  // one pager, not two
}

TEST(SlideControllerTest, TheRowEasesByAShareOfTheRemainingDistance) {
  SlideRow r;
  r.world.Frame(kStep);
  r.slides->SwipeToNext();
  r.world.Frame(0.1f);  // half of the way: 0.1 s × speed 5
  EXPECT_NEAR(r.row->anchoredPosition().x, -150.f, 0.01f);
  // Half of the remaining 150 this time: -150 - 75 = -225.
  r.world.Frame(0.1f);
  EXPECT_NEAR(r.row->anchoredPosition().x, -225.f, 0.01f);
  // 0.5 s × speed 5 gives a share of 2.5, which has to be limited to 1. Unlimited, the row would
  // run to -225 - 187.5 = -412.5.
  r.world.Frame(0.5f);  // a long frame lands without overshooting
  EXPECT_FLOAT_EQ(r.row->anchoredPosition().x, -300.f);
  EXPECT_FLOAT_EQ(r.row->anchoredPosition().y, 12.f);
}

// Looks through the interface overlay for a label with the counter's prefix. The tests let a frame
// pass before they ask.
bool CounterDrawn() {
  for (const auto& label : engine::ui::UiSystem::Get().overlay()) {
    if (label.text.starts_with("FPS: ")) return true;
  }
  return false;
}

TEST(FPSDisplayTest, HiddenUntilTheToggleTurnsItOnAndThenStored) {
  engine::testing::TestWorld world;
  auto* toggle = world.Create("Toggle_Fps").AddComponent<engine::ui::Toggle>();
  auto* counter = world.Create("FPS").AddComponent<FPSDisplayManager>();
  world.Frame(kStep);
  EXPECT_TRUE(world.Logged("FPS Toggle found and initialized."));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(CounterDrawn());

  toggle->SetIsOn(true);
  EXPECT_TRUE(counter->showFPS);
  // The fallback of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(world.Prefs().GetInt("ShowFPS", -1), 1);
  world.Frame(kStep);
  EXPECT_TRUE(CounterDrawn());

  // The link works both ways: a change made on the counter moves the toggle and the stored value.
  counter->SetShowFPS(false);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(world.Prefs().GetInt("ShowFPS", -1), 0);
}

TEST(FPSDisplayTest, TheStoredSwitchHoldsWithoutAToggleAndASecondCounterGoes) {
  engine::testing::TestWorld world;
  world.Prefs().SetInt("ShowFPS", 1);
  auto* counter = world.Create("FPS").AddComponent<FPSDisplayManager>();
  world.Frame(kStep);
  EXPECT_TRUE(CounterDrawn());
  // The smoothed frame time starts at 0 and closes a tenth of the gap each frame.
  EXPECT_NEAR(counter->deltaTime, 0.1f * kStep, 1e-6f);
  // A tenth of 1/60 s is 1/600 s, and its reciprocal is the 600 shown.
  EXPECT_EQ(counter->Label(), "FPS: 600");

  world.Create("FPS again").AddComponent<FPSDisplayManager>();
  // One frame is enough for the second counter's object to be gone, while the first stays the
  // instance.
  world.Frame(kStep);
  EXPECT_EQ(GameObject::Find("FPS again"), nullptr);
  EXPECT_EQ(FPSDisplayManager::Instance.get(), counter);

  // A toggle that appears later is still found.
  auto* toggle = world.Create("Toggle_Fps").AddComponent<engine::ui::Toggle>();
  world.Frame(kStep);
  EXPECT_TRUE(toggle->isOn());
}

TEST(TextureMoverTest, ScrollsItsOwnCopyOfTheMaterial) {
  engine::testing::TestWorld world;
  auto shared = engine::Material::Colored({1.f, 1.f, 1.f, 1.f});
  GameObject& sea = world.Create("Sea");
  sea.AddComponent<engine::MeshRenderer>()->material = shared;
  auto* mover = sea.AddComponent<TextureMover>();
  mover->speed = {0.5f, -0.25f};
  // 2 s at 0.5 and -0.25 per second give 1 and -0.5. Each tolerance is a little more than one 0.05
  // s step, which moves x by 0.025 and y by 0.0125.
  world.Advance(2.f, 0.05f);
  const glm::vec2 offset = sea.GetComponent<engine::MeshRenderer>()->material->mainTextureOffset;
  EXPECT_NEAR(offset.x, 1.f, 0.03f);
  EXPECT_NEAR(offset.y, -0.5f, 0.015f);
  // The shared material must stay untouched, or other objects using it would scroll too.
  EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.f));

  world.Create("Bare").AddComponent<TextureMover>();
  world.Frame();
  EXPECT_TRUE(world.Logged("has no renderer"));
}

TEST(DisableTimerTest, SwitchesItsObjectOffAfterEachActivation) {
  engine::testing::TestWorld world;
  GameObject& banner = world.Create("Banner");
  banner.AddComponent<DisableTimer>();
  // Checks at 1.9 s and 2.1 s enclose the switch-off time from both sides.
  world.Advance(1.9f, 0.05f);
  EXPECT_TRUE(banner.activeSelf());
  world.Advance(0.2f, 0.05f);
  EXPECT_FALSE(banner.activeSelf());

  banner.SetActive(true);
  world.Advance(2.1f, 0.05f);
  EXPECT_FALSE(banner.activeSelf());

  // Off and on again: the first activation's call still ends it on its own time.
  banner.SetActive(true);
  world.Advance(1.f, 0.05f);
  banner.SetActive(false);
  banner.SetActive(true);
  // 2.1 s after the first activation but just 1.1 s after the second, so the switch-off seen here
  // belongs to the first.
  world.Advance(1.1f, 0.05f);
  EXPECT_FALSE(banner.activeSelf());
}

}  // namespace
}  // namespace game
