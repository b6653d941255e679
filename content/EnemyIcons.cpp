/*
 * Draws a small silhouette icon for each enemy category in code and pairs it with a Persian name
 * for display. Shape functions answer whether a point lies inside a figure, and Draw samples one
 * of them over a texture to make a sprite. EnemyIcon draws the whole set on first use and shares
 * it afterwards. EnemyIcons joins icon and name for each row; the icon and names tables are
 * indexed by category, so their order must follow the enum.
 */
#include "content/EnemyIcons.h"

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/render/Texture.h"

namespace content {
namespace {

using game::WaveEnemyType;
using Shape = std::function<bool(glm::vec2)>;

constexpr int kSize = 64;

// Points run from 0 to 1 across the icon, whatever its size in pixels. Edges count as inside, so
// parts that share an edge join without a gap.
bool Box(glm::vec2 p, float x0, float y0, float x1, float y1) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
bool Disc(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) <= r; }

// Side views; v runs up.
bool Soldier(glm::vec2 p) {
  // The cut at 0.78 leaves only the dome of the disc, from 0.78 up to 0.95; the brim overlaps its
  // lower edge.
  const bool helmet = Disc(p, {0.5f, 0.8f}, 0.15f) && p.y >= 0.78f;
  const bool brim = Box(p, 0.3f, 0.76f, 0.7f, 0.8f);
  const bool head = Disc(p, {0.5f, 0.7f}, 0.09f);
  const bool body = Box(p, 0.34f, 0.3f, 0.66f, 0.6f);
  const bool legs = Box(p, 0.36f, 0.06f, 0.47f, 0.3f) || Box(p, 0.53f, 0.06f, 0.64f, 0.3f);
  const bool rifle = Box(p, 0.66f, 0.35f, 0.72f, 0.85f);
  return helmet || brim || head || body || legs || rifle;
}

bool Tank(glm::vec2 p) {
  // The end discs have a radius of 0.09 around 0.25, so they span 0.16 to 0.34, the height of the
  // box, and round off its ends.
  const bool tracks = Box(p, 0.1f, 0.16f, 0.9f, 0.34f) || Disc(p, {0.1f, 0.25f}, 0.09f) ||
                      Disc(p, {0.9f, 0.25f}, 0.09f);
  const bool hull = Box(p, 0.12f, 0.34f, 0.88f, 0.5f);
  const bool turret = Box(p, 0.32f, 0.5f, 0.62f, 0.66f);
  const bool barrel = Box(p, 0.62f, 0.56f, 0.96f, 0.61f);
  return tracks || hull || turret || barrel;
}

bool Plane(glm::vec2 p) {  // from above, nose up
  const bool fuselage = Box(p, 0.45f, 0.1f, 0.55f, 0.86f);
  const bool wing = Box(p, 0.06f, 0.56f, 0.94f, 0.7f);
  const bool tail = Box(p, 0.3f, 0.1f, 0.7f, 0.18f);
  const bool propeller = Box(p, 0.36f, 0.88f, 0.64f, 0.92f);
  return fuselage || wing || tail || propeller;
}

bool Boat(glm::vec2 p) {
  // Narrows the hull towards the keel: at the deck, 0.42, the slant is 0 and the hull runs from
  // 0.06 to 0.94; at 0.22 it is 0.1 and the hull runs from 0.16 to 0.84.
  const float slant = (0.42f - p.y) * 0.5f;
  const bool hull = p.y >= 0.22f && p.y <= 0.42f && p.x >= 0.06f + slant && p.x <= 0.94f - slant;
  const bool cabin = Box(p, 0.38f, 0.42f, 0.62f, 0.56f);
  const bool mast = Box(p, 0.48f, 0.56f, 0.52f, 0.86f);
  const bool flag = Box(p, 0.52f, 0.74f, 0.66f, 0.84f);
  return hull || cabin || mast || flag;
}

bool Giant(glm::vec2 p) {
  // The lowest point of the head, 0.68, just touches the body. The body is 0.52 wide against the
  // soldier's 0.32, which tells the two apart at a small size.
  const bool head = Disc(p, {0.5f, 0.8f}, 0.12f);
  const bool body = Box(p, 0.24f, 0.32f, 0.76f, 0.68f);
  const bool arms = Box(p, 0.1f, 0.36f, 0.24f, 0.64f) || Box(p, 0.76f, 0.36f, 0.9f, 0.64f);
  const bool legs = Box(p, 0.28f, 0.04f, 0.46f, 0.32f) || Box(p, 0.54f, 0.04f, 0.72f, 0.32f);
  return head || body || arms || legs;
}

struct Look {
  const char* name;
  bool (*shape)(glm::vec2);
  glm::vec4 colour;
};
// Found by category number, so a new category needs its look at the matching place; the giant
// stands fifth, at index 4.
constexpr std::array<Look, 5> kLooks{{
    {"icon_soldier", Soldier, {0.86f, 0.80f, 0.56f, 1.f}},
    {"icon_tank", Tank, {0.72f, 0.80f, 0.62f, 1.f}},
    {"icon_plane", Plane, {0.74f, 0.84f, 0.94f, 1.f}},
    {"icon_boat", Boat, {0.90f, 0.72f, 0.52f, 1.f}},
    {"icon_giant", Giant, {0.95f, 0.45f, 0.38f, 1.f}},
}};

std::shared_ptr<const engine::ui::Sprite> Draw(const Look& look) {
  auto texture = engine::Texture::Generate(kSize, kSize, [&look](glm::vec2 uv) {
    // The figure is tested first, so the rim only takes pixels outside it and does not thin narrow
    // parts such as the mast.
    if (look.shape(uv)) return look.colour;
    // A dark rim around the silhouette keeps it apart from any background.
    constexpr float step = 1.5f / kSize;
    for (glm::vec2 d : {glm::vec2(step, 0), glm::vec2(-step, 0), glm::vec2(0, step), glm::vec2(0, -step)}) {
      if (look.shape(uv + d)) return glm::vec4(0.05f, 0.05f, 0.04f, 1.f);
    }
    return glm::vec4(0.f);
  });
  texture->repeat = false;
  texture->name = look.name;
  return engine::ui::Sprite::Drawn(look.name, std::move(texture));
}

}  // namespace

std::shared_ptr<const engine::ui::Sprite> EnemyIcon(WaveEnemyType category) {
  // Built once, on the first call; later calls hand out the same sprites.
  static const std::array<std::shared_ptr<const engine::ui::Sprite>, 5> icons = [] {
    std::array<std::shared_ptr<const engine::ui::Sprite>, 5> all;
    for (size_t i = 0; i < kLooks.size(); ++i) all[i] = Draw(kLooks[i]);
    return all;
  }();
  // A value outside the table gets the soldier. The cast to unsigned turns a negative one into a
  // huge index, so a single comparison covers both ends.
  const auto index = static_cast<size_t>(category);
  return index < icons.size() ? icons[index] : icons[0];
}

std::string PersianEnemyName(std::string_view enemyName, WaveEnemyType category) {
  static const std::pair<std::string_view, std::string_view> kNames[] = {
      {"Enemy Soldier", "سرباز دشمن"},  {"Pistol Soldier", "سرباز پیستول دار"},
      {"Shotgun Soldier", "سرباز شات گان دار"}, {"Machine Gunner", "تیربارچی"},
      {"Sniper", "تک تیرانداز"},        {"Light Tank", "تانک سبک"},
      {"Tank", "تانک"},                 {"Airplane", "هواپیما"},
      {"Landing Boat", "قایق دشمن"},    {"Giant", "غول جنگی"},
  };
  // The whole name must match, case included, so "Light Tank" is not taken for "Tank". A name not
  // listed falls through to the general word for its category.
  for (const auto& [english, persian] : kNames) {
    if (english == enemyName) return std::string(persian);
  }
  static constexpr std::string_view kByCategory[] = {"سرباز", "تانک", "هواپیما", "قایق", "غول"};
  const auto index = static_cast<size_t>(category);
  return std::string(index < std::size(kByCategory) ? kByCategory[index] : kByCategory[0]);
}

// Gives one item per row in the same order, repeated names included; rows of one category share a
// sprite.
std::vector<game::EnemyIconData> EnemyIcons(const std::vector<game::EnemySpawnInfo>& rows) {
  std::vector<game::EnemyIconData> icons;
  for (const game::EnemySpawnInfo& row : rows) {
    icons.push_back({row.enemyName, EnemyIcon(row.category), PersianEnemyName(row.enemyName, row.category)});
  }
  return icons;
}

}  // namespace content
