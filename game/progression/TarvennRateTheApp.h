#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// The rate-the-game button: opens the store's comment page for this game. On the phone the
// platform layer turns the address into a view intent; on the desktop it opens the browser.
class TarvennRateTheApp : public engine::Behaviour {
 public:
  std::string packageName = "com.qorvex.game";
  // The comment page; "{0}" stands for the package identifier.
  std::string commentURL = "https://cafebazaar.ir/app/{0}?l=fa";

  std::string CommentAddress() const;
  void RateTheApp();
};

}  // namespace game
