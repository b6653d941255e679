/*
 * Checks the figure kit in three stages: that the clips' curve paths exist on the built bodies,
 * that generated meshes have flat faces pointing outwards, and that a soldier with the real
 * animator moves as intended. The motion tests set animator parameters, step the world and read
 * the resulting node transforms, so they cover clips, controller and figure together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "content/kit/Clips.h"
#include "content/kit/Figure.h"
#include "content/kit/Shape.h"
#include "content/templates/SoldierTemplate.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace kit = content::kit;
using engine::GameObject;

TEST(FigureKitTest, EveryClipDrivesOnlyNodesEveryFigureHas) {
  engine::testing::TestWorld world;
  namespace c = kit::clips;
  const std::vector<engine::AnimationClipPtr> all{
      c::Idle(),    c::Crouch(),        c::Run(),           c::Fire(),        c::FireCrouch(),     c::JumpObstacle(),
      c::Die1(),    c::Die2(),          c::Die3(),          c::SitBoat(),     c::JumpDownBoat1(),  c::JumpDownBoat2(),
      c::DefenderAim(), c::DefenderFire(), c::DefenderReload(), c::DefenderDuck(), c::DefenderDie()};
  for (int kind = 0; kind < 5; ++kind) {
    for (kit::Uniform uniform : {kit::Uniform::Attacker, kit::Uniform::Defender}) {
      kit::FigureStyle style = kit::AttackerOfKind(kind);
      // The kind's own uniform is overwritten, so the 17 clips are tried on ten figures: five
      // kinds in two uniforms. Defender clips must therefore also find their nodes on an
      // attacker's build.
      style.uniform = uniform;
      GameObject& holder = world.Create("Holder");
      kit::BuildFigure(holder.transform(), style);
      for (const auto& clip : all) {
        EXPECT_FALSE(clip->curves.empty()) << clip->name;
        for (const engine::AnimationCurve& curve : clip->curves) {
          EXPECT_NE(holder.transform().Find(curve.path), nullptr) << clip->name << " " << curve.path << " kind " << kind;
        }
      }
    }
  }
}

TEST(FigureKitTest, FacetedShapesFaceOutwards) {
  kit::Shape shape;
  shape.Box({0.f, 0.f, 0.f}, {1.f, 2.f, 1.f}, glm::vec4(1.f), {0.f, 30.f, 0.f})
      .Ball({0.f, 0.f, 0.f}, {0.8f, 0.8f, 0.8f}, glm::vec4(1.f))
      .Tapered({0.f, -1.f, 0.f}, {1.f, 1.f}, {0.4f, 0.4f}, 2.f, glm::vec4(1.f))
      .Cylinder({0.f, 0.f, 0.f}, 0.6f, 1.5f, glm::vec4(1.f), {90.f, 0.f, 0.f});
  const auto mesh = shape.Build();
  ASSERT_GT(mesh->triangleCount(), 0);
  EXPECT_EQ(mesh->vertices.size(), mesh->indices.size());  // no vertex shared between faces
  for (size_t t = 0; t < mesh->indices.size(); t += 3) {
    const engine::Vertex& a = mesh->vertices[mesh->indices[t]];
    // Using t + 1 and t + 2 directly relies on the indices running in order, one vertex for each
    // index.
    const glm::vec3 centroid = (a.position + mesh->vertices[t + 1].position + mesh->vertices[t + 2].position) / 3.f;
    EXPECT_NEAR(glm::length(a.normal), 1.f, 1e-4f);
    EXPECT_EQ(a.normal, mesh->vertices[t + 1].normal);
    // Every part is convex around the origin, so each face's normal points away from it.
    EXPECT_GT(glm::dot(a.normal, centroid), 0.f) << "triangle " << t / 3;
  }
}

// A rifleman with the soldiers' animator, stepped at 60 frames a second.
class SoldierMotionTest : public ::testing::Test {
 protected:
  // The world has to be declared before the soldier, because members are initialised in order and
  // the soldier is created in it.
  engine::testing::TestWorld world;
  GameObject& soldier = world.Create("Soldier");
  engine::Animator* animator = nullptr;

  void SetUp() override {
    kit::BuildFigure(soldier.transform(), kit::AttackerOfKind(0));
    animator = soldier.AddComponent<engine::Animator>();
    animator->SetController(content::templates::SoldierAnimator());
    world.Advance(0.5f);
  }
  // The path must name a node of the figure, as the result is dereferenced without a check.
  engine::Transform& Node(std::string_view path) { return *soldier.transform().Find(path); }
};

TEST_F(SoldierMotionTest, RunningSwingsTheLegsAndFiringFlashes) {
  animator->SetBool("run", true);
  float least = 1e9f, most = -1e9f;
  for (int i = 0; i < 60; ++i) {
    world.Frame();
    const float swing = engine::math::ToEuler(Node(kit::node::kLegL).localRotation()).x;
    // Euler angles come back as 0 to 360, so a backward swing of 30 degrees reads as 330 and is
    // folded to -30. Without this, a leg passing through zero would seem to span almost the full
    // circle.
    const float signedSwing = swing > 180.f ? swing - 360.f : swing;
    least = std::min(least, signedSwing);
    most = std::max(most, signedSwing);
  }
  EXPECT_GT(most - least, 50.f);
  animator->SetBool("run", false);
  world.Advance(0.5f);
  float flash = 0.f;
  animator->SetTrigger("fire");
  for (int i = 0; i < 20; ++i) {
    world.Frame();
    // The peak over 20 frames is kept, because the flash is brief and a single sample could miss
    // it.
    flash = std::max(flash, Node(kit::node::kFlash).localScale().x);
  }
  EXPECT_GT(flash, 0.5f);
  world.Advance(0.5f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
  EXPECT_LT(Node(kit::node::kFlash).localScale().x, 1e-3f);
  // Catches curves or nodes that the log reports as missing while the animation otherwise seems to
  // run.
  EXPECT_FALSE(world.Logged("not found"));
}

TEST_F(SoldierMotionTest, EachDeathEndsLyingAndStaysDown) {
  for (const char* death : {"die1", "die2", "die3"}) {
    // Takes the figure out of the previous round's Dead state, so each death starts from standing,
    // which the hip height confirms.
    animator->Play("Idle");
    world.Advance(0.5f);
    EXPECT_GT(Node(kit::node::kHips).position().y, 0.85f) << death;
    animator->SetTrigger(death);
    world.Advance(2.5f);
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Dead") << death;
    EXPECT_LT(Node(kit::node::kHead).position().y, 0.45f) << death;
    // Two more seconds show that Dead holds the lying pose and does not lead back to a standing
    // one.
    world.Advance(2.f);
    EXPECT_LT(Node(kit::node::kHead).position().y, 0.45f) << death;
  }
}

}  // namespace
