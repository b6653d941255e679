#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform while enabled and active.
class MeshRenderer : public Behaviour {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  bool castShadows = true;

  bool visible() const { return isActiveAndEnabled() && mesh && material; }
};

}  // namespace engine
