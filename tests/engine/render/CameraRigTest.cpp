/*
 * Checks which virtual camera is live, which camera is the main one, how the rig moves the main
 * camera, and how screen points map to the world. The fixture makes one tagged main camera in a
 * fresh world, and tests add virtual cameras to it. Choices of camera are read straight after a
 * change, while the main camera's pose is read only after world.Frame has let the rig write it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/VirtualCamera.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::Camera;
using engine::CameraRig;
using engine::VirtualCamera;

// Bounds the length of the whole difference, not each axis; a tolerance of 0 demands equal
// positions.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(glm::distance(a, b), 0.f, tolerance) << a.x << " " << a.y << " " << a.z;
}

class CameraRigTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  Camera* camera = nullptr;

  // The tag is what lets Camera::main() find this camera.
  void SetUp() override {
    engine::GameObject& go = world.Create("Main Camera");
    go.tag = "MainCamera";
    camera = go.AddComponent<Camera>();
  }
  // The order of calls matters to tests with equal priorities, since the first made wins.
  VirtualCamera* Virtual(const char* name, int priority, glm::vec3 position) {
    engine::GameObject& go = world.Create(name);
    go.transform().SetPosition(position);
    auto* v = go.AddComponent<VirtualCamera>();
    v->priority = priority;
    return v;
  }
  glm::vec3 CameraPosition() const { return camera->transform().position(); }
};

TEST_F(CameraRigTest, LiveCameraHasTheHighestPriorityAndTheFirstMadeWinsATie) {
  VirtualCamera* a = Virtual("A", 5, {0.f, 0.f, 0.f});
  VirtualCamera* b = Virtual("B", 5, {1.f, 0.f, 0.f});
  VirtualCamera* c = Virtual("C", 3, {2.f, 0.f, 0.f});
  EXPECT_EQ(CameraRig::Get().LiveCamera(), a);
  // No frame runs in this test, so a new priority must count at the next question.
  b->priority = 500;
  EXPECT_TRUE(b->IsLive());
  // Even at 500 a disabled camera is out of the running, which leaves A at 5 against C at 3.
  b->SetEnabled(false);
  EXPECT_EQ(CameraRig::Get().LiveCamera(), a);
  a->gameObject().SetActive(false);
  EXPECT_EQ(CameraRig::Get().LiveCamera(), c);
  b->SetEnabled(true);  // enabled again in the other order: the first made still wins the tie
  a->gameObject().SetActive(true);
  b->priority = 5;
  EXPECT_EQ(CameraRig::Get().LiveCamera(), a);
  EXPECT_EQ(Camera::main(), camera);
}

// The main camera: of the enabled cameras tagged "MainCamera", the lowest depth, then the first made.
TEST_F(CameraRigTest, TheMainCameraIsTheLowestTaggedOneAndTheFirstMadeOfEquals) {
  auto tagged = [&](const char* name, float depth) {
    engine::GameObject& go = world.Create(name);
    go.tag = "MainCamera";
    auto* c = go.AddComponent<Camera>();
    c->depth = depth;
    return c;
  };
  camera->depth = 0.f;
  Camera* lower = tagged("Lower", -1.f);
  Camera* tie = tagged("Tie", -1.f);
  Camera* untagged = world.Create("Plain").AddComponent<Camera>();
  // The lowest depth of all, so only the missing tag keeps it from being chosen.
  untagged->depth = -5.f;
  EXPECT_EQ(Camera::main(), lower);
  lower->SetEnabled(false);
  EXPECT_EQ(Camera::main(), tie);
  tie->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), camera);
  // Lower is disabled and Tie inactive by now, so this takes away the last candidate and main()
  // gives null.
  camera->gameObject().tag = "Untagged";
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraRigTest, MainCameraCutsToTheFirstLiveCameraThenBlendsToTheNext) {
  VirtualCamera* start = Virtual("Start", 5, {0.f, 2.f, 0.f});
  start->fieldOfView = 60.f;
  // With no live camera before it there is nothing to blend from: 0.1 s is less than a blend, yet
  // the camera is already there.
  world.Frame(0.1f);
  ExpectNear(CameraPosition(), {0.f, 2.f, 0.f});

  VirtualCamera* move = Virtual("Move", 500, {10.f, 2.f, 0.f});
  move->fieldOfView = 40.f;
  // A yaw of 90 degrees turns forward from +Z to +X, as checked once the blend is over.
  move->transform().SetEulerAngles({0.f, 90.f, 0.f});
  world.Frame(0.25f);  // half way through the 0.5 s blend
  EXPECT_TRUE(CameraRig::Get().isBlending());
  ExpectNear(CameraPosition(), {5.f, 2.f, 0.f});
  EXPECT_NEAR(camera->fieldOfView, 50.f, 1e-4f);
  // 0.25 + 0.25 s makes up the whole 0.5 s, so the blend must end on this frame and leave the
  // target's exact values.
  world.Frame(0.25f);
  EXPECT_FALSE(CameraRig::Get().isBlending());
  ExpectNear(CameraPosition(), {10.f, 2.f, 0.f});
  ExpectNear(camera->transform().forward(), {1.f, 0.f, 0.f});
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.f);

  // The live camera is still the same one, so its move starts no blend and shows in full after one
  // frame.
  move->transform().SetPosition({10.f, 3.f, 0.f});  // it follows the live camera as it moves
  world.Frame(0.1f);
  ExpectNear(CameraPosition(), {10.f, 3.f, 0.f});
}

TEST_F(CameraRigTest, NoiseShakesTheCameraOnlyWhileItsGainIsUp) {
  VirtualCamera* live = Virtual("Live", 10, {0.f, 0.f, 0.f});
  world.Frame(0.1f);
  live->noise = engine::CameraNoise{};
  live->noise->amplitudeGain = 0.f;
  world.Frame(0.1f);
  ExpectNear(CameraPosition(), {0.f, 0.f, 0.f}, 0.f);

  live->noise->amplitudeGain = 1.f;
  float largest = 0.f;
  // Noise may pass near zero on a single frame, so the largest offset over half a second is what
  // must show the shake.
  for (int i = 0; i < 30; ++i) {
    world.Frame(1.f / 60.f);
    const float off = glm::length(CameraPosition());
    // At a gain of 1 no axis may stray beyond its own amplitude, so the offset is never longer
    // than the amplitude vector.
    EXPECT_LE(off, glm::length(live->noise->positionAmplitude) + 1e-4f);
    largest = std::max(largest, off);
  }
  EXPECT_GT(largest, 0.01f);
  EXPECT_GT(engine::math::Angle(camera->transform().rotation(), live->transform().rotation()), 0.f);

  // Back at zero gain the pose must equal the live camera's exactly, with no shake left over from
  // earlier frames.
  live->noise->amplitudeGain = 0.f;
  world.Frame(0.1f);
  ExpectNear(CameraPosition(), {0.f, 0.f, 0.f}, 0.f);
  EXPECT_EQ(camera->transform().rotation(), live->transform().rotation());
}

TEST_F(CameraRigTest, ScreenPointsAndRaysAgreeWithTheProjection) {
  engine::Screen::SetResolution(1280, 720);
  camera->transform().SetPosition({1.f, 2.f, 3.f});
  camera->transform().SetEulerAngles({0.f, 90.f, 0.f});  // looking along +X

  const engine::Ray centre = camera->ScreenPointToRay({640.f, 360.f});
  ExpectNear(centre.direction, {1.f, 0.f, 0.f});
  // The ray starts 0.3 ahead of the camera along its view, not at the camera itself: x is 1 + 0.3.
  ExpectNear(centre.origin, {1.3f, 2.f, 3.f});
  const engine::Ray top = camera->ScreenPointToRay({640.f, 720.f});
  EXPECT_NEAR(engine::math::Angle(centre.direction, top.direction), 30.f, 1e-3f);  // half the field of view
  // Screen y grows upward, so y = 720 is the top edge and its ray climbs.
  EXPECT_GT(top.direction.y, 0.f);

  // This local hides the fixture's world for the rest of the test.
  const glm::vec3 world{8.f, 3.f, 1.f};
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  ExpectNear(camera->ScreenToWorldPoint(screen), world);
  const glm::vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * glm::vec4(world, 1.f);
  // Clip x over w runs from -1 to 1; adding 1 and halving gives the share of the 1280 pixels.
  EXPECT_NEAR((clip.x / clip.w + 1.f) * 0.5f * 1280.f, screen.x, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w + 1.f) * 0.5f * 720.f, screen.y, 1e-2f);
  // Screen z is the distance along the view in world units: 8 - 1 = 7 looking along +X.
  EXPECT_NEAR(screen.z, 7.f, 1e-4f);

  camera->rect = {0.5f, 0.f, 0.5f, 1.f};  // the right half of the screen
  // Pixels still count from the whole screen's corner: the right half spans 640 to 1280, so its
  // middle is 960.
  ExpectNear(camera->ScreenPointToRay({960.f, 360.f}).direction, {1.f, 0.f, 0.f});
}

}  // namespace
