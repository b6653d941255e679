/*
 * Works out the title ID and base address of the leaderboard service. Load gathers the raw values
 * from the environment and a JSON file, and From checks them and fills in a default address. Every
 * refusal returns a default-constructed settings object, so a half-valid pair is never handed on.
 */
#include "game/online/LeaderboardSettings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {
namespace {

// An unset variable and one set to nothing both come back empty, so either lets the file supply
// the value.
std::string Env(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value ? value : "";
}

bool ValidTitleId(const std::string& id) {
  if (id.empty() || id.size() > 32) return false;
  // Read as unsigned char because isalnum is undefined for negative values.
  for (unsigned char c : id)
    if (!std::isalnum(c)) return false;
  return true;
}

// The session ticket travels with every call, so plain http is for this machine only.
bool AllowedBase(const std::string& url) {
  // The scheme alone is 8 characters, so something must follow it.
  if (url.rfind("https://", 0) == 0) return url.size() > 8;
  // The closing colon or slash ends the host name, so a longer name that merely begins with
  // localhost does not match.
  for (std::string_view local : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
    if (url.rfind(local, 0) == 0) return true;
  return url == "http://127.0.0.1" || url == "http://localhost";
}

}  // namespace

LeaderboardSettings LeaderboardSettings::From(std::string titleId, std::string baseUrl) {
  LeaderboardSettings s;
  // No title ID means no leaderboard, which is not logged as an error.
  if (titleId.empty()) return s;
  if (!ValidTitleId(titleId)) {
    engine::Log::Error("PlayFabLeaderboard: the title ID must be letters and digits; the leaderboard stays off");
    return s;
  }
  if (baseUrl.empty()) baseUrl = "https://" + titleId + ".playfabapi.com";
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  if (!AllowedBase(baseUrl)) {
    engine::Log::Error("PlayFabLeaderboard: the base address must be https (http only on this machine): {}", baseUrl);
    return s;
  }
  s.titleId = std::move(titleId);
  s.baseUrl = std::move(baseUrl);
  return s;
}

LeaderboardSettings LeaderboardSettings::Load(const std::string& dataDirectory) {
  std::string titleId = Env(TITLE_ID_ENV);
  std::string baseUrl = Env(BASE_URL_ENV);
  // Each value from the environment when it is set there, else from the file.
  if (!dataDirectory.empty()) {
    const std::filesystem::path path = std::filesystem::path(dataDirectory) / FILE_NAME;
    std::ifstream file(path);
    if (file) {
      // With exceptions off, malformed text yields a discarded value, which fails the object test
      // below just as an array would.
      const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
      if (!json.is_object()) {
        engine::Log::Error("PlayFabLeaderboard: {} is not a JSON object; the leaderboard stays off", path.string());
        return {};
      }
      if (titleId.empty()) titleId = json.value("titleId", "");
      if (baseUrl.empty()) baseUrl = json.value("baseUrl", "");
    }
  }
  return From(std::move(titleId), std::move(baseUrl));
}

}  // namespace game
