#pragma once

#include <string_view>

#include "content/Catalog.h"
#include "game/arsenal/CombatStatsSO.h"

namespace content {

// The player's guns from assets/data/guns.json (format in docs/content-format.md).
class GunCatalog {
 public:
  static constexpr std::string_view FILE_NAME = "guns.json";

  static game::CombatStatsSO Load(std::string_view fileName = FILE_NAME);
  static game::CombatStatsSO Read(const Catalog& catalog);
};

}  // namespace content
