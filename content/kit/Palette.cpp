/*
 * Hands out shared materials, with Paint and Glow drawing on one table keyed by name, so the same
 * name given to either returns the same object. The call that first uses a name settles its colour
 * and whether it is unlit; later calls get that material whatever colour they pass.
 */
#include "content/kit/Palette.h"

#include <map>
#include <string>

namespace content::kit {
namespace {

std::shared_ptr<engine::Material>& Slot(std::string_view name) {
  // The transparent comparator std::less<> lets find take the string_view as it is, so a
  // std::string is built only for a new name.
  static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials;
  auto it = materials.find(name);
  if (it == materials.end()) it = materials.emplace(std::string(name), nullptr).first;
  return it->second;
}

}  // namespace

std::shared_ptr<engine::Material> Painted() {
  static const auto m = [] {
    auto material = engine::Material::Colored(glm::vec4(1.f), "Painted");
    material->specular = 0.12f;
    material->shininess = 24.f;
    return material;
  }();
  return m;
}

std::shared_ptr<engine::Material> Paint(std::string_view name, glm::vec4 colour) {
  auto& slot = Slot(name);
  if (!slot) slot = engine::Material::Colored(colour, std::string(name));
  return slot;
}

std::shared_ptr<engine::Material> Glow(std::string_view name, glm::vec4 colour) {
  auto& slot = Slot(name);
  if (!slot) {
    slot = engine::Material::Colored(colour, std::string(name));
    slot->unlit = true;
    slot->transparent = colour.a < 1.f;
  }
  return slot;
}

}  // namespace content::kit
