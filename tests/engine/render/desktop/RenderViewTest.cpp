#if QORVEX_HAS_DESKTOP
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/desktop/GlRenderer.h"
#include "engine/testing/TestWorld.h"

namespace {

using engine::desktop::GlRenderer;

TEST(RenderViewTest, ViewIsTheMainCameraWhereTheRigPutsIt) {
  engine::testing::TestWorld world;
  engine::GameObject& eye = world.Create("Main Camera");
  eye.tag = "MainCamera";
  auto* camera = eye.AddComponent<engine::Camera>();
  camera->fieldOfView = 40.f;
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 200.f;
  world.Frame();
  engine::desktop::RenderView v = GlRenderer::FindView(2.f);
  EXPECT_FLOAT_EQ(v.fieldOfView, 40.f);
  EXPECT_FLOAT_EQ(v.nearClip, 0.5f);
  EXPECT_FLOAT_EQ(v.farClip, 200.f);
  EXPECT_NEAR(v.projection[1][1], 1.f / std::tan(glm::radians(20.f)), 1e-4f);
  EXPECT_NEAR(v.projection[0][0], v.projection[1][1] / 2.f, 1e-4f);

  // A live virtual camera: the rig moves the main camera there, with its field of view.
  engine::GameObject& post = world.Create("Post");
  post.transform().SetPosition({3.f, 4.f, 5.f});
  post.AddComponent<engine::VirtualCamera>()->fieldOfView = 25.f;
  world.Frame();
  v = GlRenderer::FindView(2.f);
  EXPECT_EQ(v.position, glm::vec3(3.f, 4.f, 5.f));
  EXPECT_FLOAT_EQ(v.fieldOfView, 25.f);
  // A point ahead of the camera lands in the middle of the picture.
  const glm::vec4 ahead = v.viewProjection * glm::vec4(3.f, 4.f, 15.f, 1.f);
  EXPECT_NEAR(ahead.x / ahead.w, 0.f, 1e-5f);
  EXPECT_NEAR(ahead.y / ahead.w, 0.f, 1e-5f);

  // Without a main camera (untagged, or switched off), a default view.
  camera->SetEnabled(false);
  EXPECT_FLOAT_EQ(GlRenderer::FindView(1.f).fieldOfView, 60.f);
}

}  // namespace
#endif
