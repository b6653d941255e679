/*
 * Exercises the static calls through which a game opens web pages, quits and sets frame rate,
 * quality and resolution. Both tests make a TestWorld first, mix good and bad calls, then read
 * back what was kept. A refused value must leave the last accepted one in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::Application;

TEST(ApplicationTest, OpenURLAcceptsOnlyWebAddresses) {
  engine::testing::TestWorld world;
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/donate", true},
      {"HTTP://example.com", true},
      {"file:///etc/passwd", false},
      {"market://details?id=com.example", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-https://example.com", false},
      {"", false},
  };
  // Filled in table order, so the final comparison proves that accepted addresses are recorded in
  // call order and that refused ones leave no entry.
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
    if (c.opened) expected.emplace_back(c.url);
  }
  EXPECT_EQ(Application::openedURLs(), expected);
  EXPECT_TRUE(world.Logged("OpenURL refused \"file:///etc/passwd\""));
}

TEST(ApplicationTest, SettingsTheRendererReads) {
  engine::testing::TestWorld world;
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());

  Application::SetTargetFrameRate(60);
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::targetFrameRate(), 60);

  engine::QualitySettings::SetQualityLevel(2);
  // Both 3 and -1 are refused, so the level read back is still 2, from the one accepted call.
  engine::QualitySettings::SetQualityLevel(3);
  engine::QualitySettings::SetQualityLevel(-1);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_TRUE(world.Logged("Quality level 3 does not exist"));

  engine::Screen::SetResolution(1280, 720);
  engine::Screen::SetResolution(0, 720);
  EXPECT_EQ(engine::Screen::size(), glm::vec2(1280.f, 720.f));
}

}  // namespace
