#pragma once

#include <string_view>

#include "content/Catalog.h"
#include "game/enemies/EnemyScriptable.h"

namespace content {

// The soldier kinds from assets/data/soldiers.json, in file order: a soldier's enemyIndex is
// its kind's place in the file (format in docs/soldier-kinds.md). Each kind gets the shared
// muzzle flash and death cries.
class SoldierCatalog {
 public:
  static constexpr std::string_view FILE_NAME = "soldiers.json";

  static game::EnemyScriptable Load(std::string_view fileName = FILE_NAME);
  static game::EnemyScriptable Read(const Catalog& catalog);
};

}  // namespace content
