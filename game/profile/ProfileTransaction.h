#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Prefs.h"

namespace game {

// One purchase as one commit of the preference store: the profile's write-through saves, the
// reports it makes and the shop's own keys all reach the file together or not at all. When the
// commit fails the store, the profile, the achievements and the missions are read back as they
// were, and the shop's undo steps put back what it changed in memory.
class ProfileTransaction {
 public:
  // The message the shops show when a purchase could not be kept.
  static constexpr std::string_view FAILED_TEXT = "خرید ذخیره نشد؛ چیزی خرج نشد";

  ProfileTransaction();
  // An undo step, run in reverse order of adding when the commit fails.
  void OnUndo(std::function<void()> undo);
  // False when the store refused the write; everything is then as before.
  bool Commit();

 private:
  engine::Prefs::Transaction store_;
  std::vector<std::function<void()>> undo_;
};

}  // namespace game
