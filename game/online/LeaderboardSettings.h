#pragma once

#include <string>
#include <string_view>

namespace game {

// Where the leaderboard service is: the title ID and the base address of its REST interface.
// Each is read from the environment (QORVEX_PLAYFAB_TITLE_ID, QORVEX_PLAYFAB_URL), else from
// "leaderboard.json" in the data directory ({"titleId": "...", "baseUrl": "..."}). With no
// title ID the leaderboard is off. A bad value is refused with a log line, never guessed.
struct LeaderboardSettings {
  static constexpr std::string_view FILE_NAME = "leaderboard.json";
  static constexpr std::string_view TITLE_ID_ENV = "QORVEX_PLAYFAB_TITLE_ID";
  static constexpr std::string_view BASE_URL_ENV = "QORVEX_PLAYFAB_URL";

  std::string titleId;
  std::string baseUrl;  // without a trailing slash; by default the title's own host

  bool configured() const { return !titleId.empty() && !baseUrl.empty(); }

  static LeaderboardSettings Load(const std::string& dataDirectory);
  // From given values (the environment's or the file's), checked.
  static LeaderboardSettings From(std::string titleId, std::string baseUrl);
};

}  // namespace game
