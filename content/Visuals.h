#pragma once

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

// The looks the scenes share: the day over the coast, surfaces, and the figures and machines
// that the templates and builders dress themselves with. Meshes and materials are made once.
namespace content::visuals {

// A mesh drawn with a material, placed in its parent's space.
engine::GameObject& Solid(std::string_view name, std::shared_ptr<engine::Mesh> mesh,
                          std::shared_ptr<engine::Material> material, glm::vec3 localPosition,
                          engine::Transform* parent = nullptr);

// A grey noise texture that gives plain colours some grain; one shared picture for each look.
std::shared_ptr<engine::Texture> DetailTexture(uint32_t seed, float contrast);
// Makes the battle's detail textures now; safe off the main thread.
void PrepareTextures();

// Sky, fog, hemisphere light and the sun of a clear afternoon on the coast; the sun's height
// and bearing are Euler angles in degrees.
void Daylight(float sunPitch, float sunYaw);

// The battle's sea: its surface, and where it meets the sand (along +Z).
inline constexpr float kSeaLevel = -0.4f;
inline constexpr float kShoreline = 88.5f;

// The sea's surface (tagged "water"), centred on the point.
engine::GameObject& Sea(glm::vec3 centre, float width, float depth);

enum class Side { Enemy, Defender };
// A rifleman of the kit (content/kit/Figure.h) with its feet at the parent's origin.
engine::GameObject& SoldierFigure(engine::Transform& parent, Side side);
// A concrete firing position whose front wall faces +Z, its floor at the parent's origin, with
// its number (1 to 4; 0: none) painted on it.
void Bunker(engine::Transform& parent, int number = 0);
// A wall of stacked sandbags along X, centred at the parent's origin, 0.8 m high.
void Sandbags(engine::Transform& parent, float width);
// The stones of a wall object whose scale is the wall's size (a unit box scaled), its base at
// the object's origin; the stones keep their grain however long the wall is.
void StoneWall(engine::Transform& wall);
// Machines of the enemy, lying along +Z.
void TankHull(engine::Transform& parent, float length);
void Aeroplane(engine::Transform& parent);
void LandingBoat(engine::Transform& parent);

std::shared_ptr<engine::Material> Concrete();
std::shared_ptr<engine::Material> SandbagCloth();

}  // namespace content::visuals
