#pragma once

#include <string_view>

#include "content/Catalog.h"
#include "game/enemies/FriendsStatsSO.h"

namespace content {

// The three allies' tables from assets/data/allies.json (format in docs/content-format.md).
class AllyCatalog {
 public:
  static constexpr std::string_view FILE_NAME = "allies.json";

  static game::FriendsStatsSO Load(std::string_view fileName = FILE_NAME);
  static game::FriendsStatsSO Read(const Catalog& catalog);
};

}  // namespace content
