/*
 * Builds the objects that the physics tests share and records the callbacks they receive. The
 * builders start from Make, which leaves the object inactive; Box and Sphere then set up a
 * collider and switch the object on, while callers of Make do that themselves. Recorder components
 * write into the one list g_events, which the tests clear and compare.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Small builders for physics test scenes: each makes an object at a position with one collider.
namespace physics_test {

inline engine::GameObject& Make(std::string_view name, glm::vec3 position, engine::Transform* parent = nullptr) {
  engine::GameObject& go = engine::GameObject::Create(name, parent, false);
  // Set after the parent is attached, and in world space: a child made at y = 1.5 sits at that
  // height wherever its parent is.
  go.transform().SetPosition(position);
  return go;
}

inline engine::BoxCollider& Box(std::string_view name, glm::vec3 position, glm::vec3 size = glm::vec3(1.f),
                                bool trigger = false, int layer = 0) {
  engine::GameObject& go = Make(name, position);
  go.layer = layer;
  auto* box = go.AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  // Activation comes last, so the collider enters physics with its final layer, size and trigger
  // flag.
  go.SetActive(true);
  return *box;
}

inline engine::SphereCollider& Sphere(std::string_view name, glm::vec3 position, float radius = 0.5f,
                                      bool trigger = false, int layer = 0) {
  engine::GameObject& go = Make(name, position);
  go.layer = layer;
  auto* sphere = go.AddComponent<engine::SphereCollider>();
  sphere->radius = radius;
  sphere->isTrigger = trigger;
  go.SetActive(true);
  return *sphere;
}

// A square of two triangles in the XZ plane, facing up.
inline std::shared_ptr<const engine::TriangleMesh> Quad(float half) {
  auto mesh = std::make_shared<engine::TriangleMesh>();
  mesh->vertices = {{-half, 0.f, -half}, {-half, 0.f, half}, {half, 0.f, half}, {half, 0.f, -half}};
  // The winding sets the facing: for 0, 1, 2 the cross product of the edges from vertex 0 points
  // along +Y. Reversing the order would turn the square face down.
  mesh->indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// What the recorders heard, in order: "<receiver> enter|exit|hit <other collider's object>".
inline std::vector<std::string> g_events;

class Recorder : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override { g_events.push_back(name() + " enter " + other.name()); }
  void OnTriggerExit(engine::Collider& other) override { g_events.push_back(name() + " exit " + other.name()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    g_events.push_back(name() + " hit " + c.collider->name());
    // Keeps a copy, so a test can examine the contact points after the frame is over. A later hit
    // overwrites it.
    last = c;
  }
  engine::Collision last;
};

}  // namespace physics_test
