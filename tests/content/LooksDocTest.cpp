/*
 * Runs the example code of a documentation page and checks that the page and this source still
 * agree. One test reads both texts, cuts out the page's code blocks and the marked regions here,
 * and compares them line by line; the others build the hull, the searchlight and the wave and
 * check what comes out. Blocks are paired by position, so the regions must stand in the page's
 * order. Comment lines count as code in that comparison: a remark added inside a region must be
 * added to the page as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtx/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "content/Visuals.h"
#include "content/kit/Figure.h"
#include "content/kit/Palette.h"
#include "content/kit/Pose.h"
#include "content/kit/Shape.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/TestWorld.h"

// The examples of docs/looks.md, compiled and run here as the page shows them. Each region
// between "doc:begin" and "doc:end" is one code block of the page, less its #include lines and
// namespace aliases, which sit at the top of this file.
namespace kit = content::kit;
namespace pal = content::kit::palette;

namespace {

// The region covers only the building steps, so the page shows neither this signature nor the
// return. All four parts go into one mesh, which needs a single renderer; their colours travel in
// the vertices, not in separate materials.
engine::GameObject& HullExample(engine::Transform& parent) {
  // doc:begin
  content::kit::Shape hull;
  hull.Box({0, 1.1f, 0}, {3.2f, 1.4f, 6}, pal::kHelmetOlive)                     // centre, size, colour
      .Tapered({0, 1.8f, 0}, {3.2f, 6}, {2.6f, 5.2f}, 0.3f, pal::kFieldGreyDark)  // base, bottom, top, height
      .Cylinder({0, 2.3f, 1.5f}, 0.1f, 2.4f, pal::kGunMetal, {90, 0, 0}, 8)      // along Y, turned
      .Ball({0, 2.4f, 0}, {0.8f, 0.4f, 0.8f}, pal::kHelmetOlive, 8, 4);
  auto mesh = hull.Build();  // build once (keep it in a static) and share it
  engine::GameObject& go = engine::GameObject::Create("Hull", &parent);
  auto* r = go.AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  r->material = content::kit::Painted();
  // doc:end
  return go;
}

// doc:begin
engine::GameObject& Searchlight(engine::Transform* parent) {
  static const auto base = kit::Shape()
                               .Cylinder({0, 0.4f, 0}, 0.5f, 0.8f, pal::kGunMetal, {}, 8)
                               .Box({0, 0.9f, 0}, {0.9f, 0.2f, 0.3f}, pal::kOliveDark)
                               .Build();
  static const auto lamp = kit::Shape()
                               .Cylinder({0, 0, 0.1f}, 0.35f, 0.6f, pal::kOliveDark, {90, 0, 0}, 10)
                               .Cylinder({0, 0, 0.42f}, 0.3f, 0.04f, pal::kGlass, {90, 0, 0}, 10)
                               .Build();
  engine::GameObject& root = content::visuals::Solid("Searchlight", base, kit::Painted(), {0, 0, 0}, parent);
  content::visuals::Solid("Lamp", lamp, kit::Painted(), {0, 1.3f, 0}, &root.transform());

  // The lamp sweeps 40 degrees either way in six seconds, keyed on its node directly.
  auto sweep = std::make_shared<engine::AnimationClip>();
  sweep->name = "Sweep";
  sweep->length = 6.f;
  sweep->Rotation("Lamp", 0.f, glm::vec3{-5, -40, 0})
      .Rotation("Lamp", 3.f, glm::vec3{-5, 40, 0})
      .Rotation("Lamp", 6.f, glm::vec3{-5, -40, 0});
  sweep->Interpolate(engine::AnimationCurve::Interpolation::Smooth);
  engine::AnimatorState state{"Sweep", "", sweep->length, true};
  state.motion = sweep;
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->layers = {engine::AnimatorLayer{.name = "Base Layer", .states = {state}}};
  root.AddComponent<engine::Animator>()->SetController(controller);
  return root;
}
// doc:end

engine::AnimatorState WaveExample() {
  // The one-second length is only a starting value. The region replaces it with the clip's 1.2,
  // which has to be copied by hand when the motion is set. The arm is up at the middle key, at the
  // same 0.6 s as the event, and the last key returns to the starting pose.
  engine::AnimatorState state{"Wave", "", 1.f, false};
  // doc:begin
  auto wave = std::make_shared<engine::AnimationClip>();
  wave->name = "Wave";
  wave->length = 1.2f;
  content::kit::Pose p = content::kit::Ready();
  content::kit::Key(*wave, 0.f, p);
  p.armL = {-160.f, 0.f, 30.f};           // the left arm up
  content::kit::Key(*wave, 0.6f, p);
  content::kit::Key(*wave, 1.2f, content::kit::Ready());
  wave->Event(0.6f, "shout");
  wave->Interpolate(engine::AnimationCurve::Interpolation::Smooth);
  state.motion = wave;  state.length = wave->length;
  // doc:end
  return state;
}

// A file that cannot be opened gives an empty string and no error, so the caller has to check for
// emptiness.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Both positions are inclusive, hence the + 1: for two spaces followed by "a b" and a tab, first
// is 2, the last is 4, and three characters are kept. A line of blanks returns early because it
// has no first character to start from.
std::string Trim(const std::string& line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// The code lines (trimmed, blank lines dropped) of each block or region, in order.
using Blocks = std::vector<std::vector<std::string>>;

// A marker counts only when it is the whole trimmed line, so the marker strings quoted in this
// file's own code open nothing. Text outside a region is dropped, and a closing marker met there
// is ignored, which is how the end of a page block in another language passes unnoticed. An empty
// region still adds an empty block, so the later ones keep their numbers.
Blocks Between(const std::string& text, const std::string& open, const std::string& close) {
  Blocks blocks;
  std::istringstream lines(text);
  std::string line;
  bool inside = false;
  while (std::getline(lines, line)) {
    const std::string t = Trim(line);
    if (!inside && t == open) {
      inside = true;
      blocks.emplace_back();
    } else if (inside && t == close) {
      inside = false;
    } else if (inside && !t.empty()) {
      blocks.back().push_back(t);
    }
  }
  return blocks;
}

TEST(LooksDocTest, ThePageShowsTheCodeThisTestRuns) {
  // Both texts are read while the test runs, so an edit to the page shows up without a rebuild.
  const std::string page = Read(std::string(QORVEX_SOURCE_DIR) + "/docs/looks.md");
  const std::string self = Read(std::string(QORVEX_SOURCE_DIR) + "/tests/content/LooksDocTest.cpp");
  ASSERT_FALSE(page.empty());
  ASSERT_FALSE(self.empty());
  const Blocks shown = Between(page, "```cpp", "```");
  const Blocks run = Between(self, "// doc:begin", "// doc:end");
  // Must hold before the loop below, which uses the page's block number to index the regions here.
  ASSERT_EQ(shown.size(), run.size()) << "one region here for each code block of the page";
  // Matches only when the entire line is an include or an alias, such as "namespace kit =
  // content::kit;". An alias with a remark behind it does not match and is compared as code.
  const std::regex header(R"(^(#include .*|namespace \w+ = [\w:]+;)$)");
  for (size_t b = 0; b < shown.size(); ++b) {
    std::vector<std::string> code;
    for (const std::string& line : shown[b]) {
      if (!std::regex_match(line, header)) {
        code.push_back(line);
      } else {
        // Header lines have no fixed place in this source, so it is enough that the same text
        // occurs somewhere in it.
        EXPECT_NE(self.find(line), std::string::npos) << "block " << b + 1 << " needs " << line;
      }
    }
    EXPECT_EQ(code, run[b]) << "block " << b + 1 << " of docs/looks.md differs from its region here";
  }
}

TEST(LooksDocTest, TheHullIsOnePaintedShape) {
  engine::testing::TestWorld world;
  engine::GameObject& holder = world.Create("Holder");
  engine::GameObject& hull = HullExample(holder.transform());
  auto* renderer = hull.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Painted is called a second time here, so the check also needs it to give an equal material on
  // each call.
  EXPECT_EQ(renderer->material, kit::Painted());
  ASSERT_TRUE(renderer->mesh);
  EXPECT_GT(renderer->mesh->indices.size(), 100u);
  EXPECT_EQ(renderer->mesh->vertices.front().color, pal::kHelmetOlive) << "the colours are in the vertices";
}

TEST(LooksDocTest, TheSearchlightSweepsTheBeachAndBack) {
  engine::testing::TestWorld world;
  engine::GameObject& light = Searchlight(nullptr);
  EXPECT_EQ(light.GetComponentsInChildren<engine::MeshRenderer>().size(), 2u) << "two draws";
  engine::Transform* lamp = light.transform().Find("Lamp");
  ASSERT_NE(lamp, nullptr);
  // Measures the heading from forward Z, positive toward X: (1, 0, 0) gives 90 degrees. The height
  // is left out, so the lamp's slight upward or downward tilt does not enter the result.
  auto yaw = [&] {
    const glm::vec3 f = lamp->forward();
    return glm::degrees(std::atan2(f.x, f.z));
  };
  world.Frame();
  EXPECT_NEAR(yaw(), -40.f, 2.f) << "it starts to the left";
  // This is midway between the keys at 0 s and 3 s, which hold -40 and 40, so the smooth curve
  // passes through about zero.
  world.Advance(1.5f);
  EXPECT_NEAR(yaw(), 0.f, 3.f) << "halfway across at a quarter of the sweep";
  world.Advance(1.5f);
  EXPECT_NEAR(yaw(), 40.f, 2.f) << "to the right at half the sweep";
  // The clock is now at the end of the six-second clip. The first and last keys are the same, so
  // the yaw is near -40 just before the loop wraps and just after it.
  world.Advance(3.f);
  EXPECT_NEAR(yaw(), -40.f, 2.f) << "and back: the state loops";
}

TEST(LooksDocTest, TheWaveRaisesTheLeftArmAndShouts) {
  // No world or animator is needed, because the clip is sampled directly below.
  const engine::AnimatorState state = WaveExample();
  ASSERT_TRUE(state.motion);
  EXPECT_FLOAT_EQ(state.length, 1.2f);
  ASSERT_EQ(state.motion->events.size(), 1u);
  EXPECT_EQ(state.motion->events[0].function, "shout");
  EXPECT_FLOAT_EQ(state.motion->events[0].time, 0.6f);
  const engine::AnimationCurve* arm = nullptr;
  for (const engine::AnimationCurve& curve : state.motion->curves) {
    if (curve.path == content::kit::node::kArmL && curve.channel == engine::AnimationChannel::Rotation) arm = &curve;
  }
  ASSERT_NE(arm, nullptr) << "the pose keys the left arm";
  const glm::quat up = engine::UnpackRotation(arm->Sample(0.6f));
  const glm::quat rest = engine::UnpackRotation(arm->Sample(0.f));
  // Multiplying by the inverse leaves only the turn from rest to raised, so the arm's own angle in
  // the ready pose is not counted.
  EXPECT_GT(glm::degrees(glm::angle(up * glm::inverse(rest))), 100.f) << "the arm goes up";
}

}  // namespace
