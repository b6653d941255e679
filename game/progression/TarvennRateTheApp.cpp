/*
 * Fills the package name into the store address and asks the platform to open it, logging a
 * warning on failure.
 */
#include "game/progression/TarvennRateTheApp.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game {

std::string TarvennRateTheApp::CommentAddress() const {
  std::string address = commentURL;
  const auto at = address.find("{0}");
  // Replaces the three characters of "{0}", first occurrence only.
  if (at != std::string::npos) address.replace(at, 3, packageName);
  return address;
}

void TarvennRateTheApp::RateTheApp() {
  if (!engine::Application::OpenURL(CommentAddress())) {
    engine::Log::Warning("The store's comment page could not be opened");
  }
}

}  // namespace game
