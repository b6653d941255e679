/*
 * Builds a physics and navigation scene: a ground mesh, boxes standing on it, and walkers that the
 * caller adds one at a time. GroundHeight supplies the height for both the mesh and the boxes, so
 * a change there moves the two together. Obstacle sizes and places come from engine::Random, so
 * the layout depends on that generator's state when Build runs. Each object gets its components
 * first and is activated last.
 */
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// A 200 x 200 m coast for benchmarks: rolling ground falling towards the sea at +z, with
// forty boxes of seeded sizes standing on it.
namespace coast {

// The slope joins the waves without a step, since it starts from 0 at z = 60; at z = 100 it adds
// -(100 - 60) * 0.08 = -3.2 m.
inline float GroundHeight(float x, float z) {
  const float shore = z > 60.f ? -(z - 60.f) * 0.08f : 0.f;
  return 0.6f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + shore;
}

inline std::shared_ptr<engine::TriangleMesh> GroundMesh(int cells = 100, float size = 200.f) {
  auto mesh = std::make_shared<engine::TriangleMesh>();
  const float step = size / static_cast<float>(cells);
  for (int j = 0; j <= cells; ++j) {
    for (int i = 0; i <= cells; ++i) {
      const float x = -size / 2.f + i * step, z = -size / 2.f + j * step;
      mesh->vertices.emplace_back(x, GroundHeight(x, z), z);
    }
  }
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      // A row holds cells + 1 vertices, so with 100 cells the first square has a = 0, b = 1, c =
      // 101, d = 102.
      const int a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, c, d, a, d, b});  // facing up
    }
  }
  return mesh;
}

inline void Build(int obstacles = 40) {
  engine::GameObject& ground = engine::GameObject::Create("ground", nullptr, false);
  ground.tag = "Ground";
  ground.AddComponent<engine::MeshCollider>()->sharedMesh = GroundMesh();
  ground.AddComponent<engine::NavMeshSource>();
  ground.SetActive(true);
  for (int i = 0; i < obstacles; ++i) {
    const glm::vec3 size(engine::Random::Range(1.f, 4.f), engine::Random::Range(1.5f, 3.f), engine::Random::Range(1.f, 4.f));
    const float x = engine::Random::Range(-70.f, 70.f), z = engine::Random::Range(-80.f, 50.f);
    engine::GameObject& box = engine::GameObject::Create("obstacle", nullptr, false);
    // Sinking the box by 0.2 m hides gaps where the ground falls away under its corners: a box 2 m
    // high on ground at 0.3 has its centre at 1.1 and its bottom at 0.1.
    box.transform().SetPosition({x, GroundHeight(x, z) + size.y / 2.f - 0.2f, z});
    box.AddComponent<engine::BoxCollider>()->size = size;
    box.SetActive(true);
  }
}

// A soldier-like walker: a dynamic body that cannot tip over, a capsule, a head and an agent.
inline engine::NavMeshAgent& Walker(glm::vec3 at) {
  engine::GameObject& go = engine::GameObject::Create("walker", nullptr, false);
  go.transform().SetPosition(at);
  auto* body = go.AddComponent<engine::Rigidbody>();
  body->constraints = engine::RigidbodyConstraints::FreezeRotation;
  auto* capsule = go.AddComponent<engine::CapsuleCollider>();
  capsule->center = {0.f, 1.f, 0.f};
  capsule->radius = 0.4f;
  capsule->height = 1.8f;
  auto* agent = go.AddComponent<engine::NavMeshAgent>();
  // Kept equal to the capsule's radius, so that paths are planned for the body that walks them.
  agent->radius = 0.4f;
  agent->stoppingDistance = 1.f;
  // A child of the walker, so the head collider follows the body while keeping its own tag.
  engine::GameObject& head = engine::GameObject::Create("head", &go.transform(), false);
  head.transform().SetLocalPosition({0.f, 1.7f, 0.f});
  head.tag = "HeadHit";
  head.AddComponent<engine::SphereCollider>()->radius = 0.2f;
  head.SetActive(true);
  go.SetActive(true);
  return *agent;
}

}  // namespace coast
