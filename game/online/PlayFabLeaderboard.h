#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/online/LeaderboardSettings.h"

namespace game {

class PlayerDataManager;

// The online leaderboard: logs in with this installation's custom ID, publishes the player's
// name and cumulative wave score, and three seconds after the score is taken shows the top
// ten. Every call is asynchronous; the menu never waits for the service. The session ticket
// goes only into the authorisation header, never into a log line.
class PlayFabLeaderboard : public engine::Behaviour {
 public:
  static constexpr std::string_view CUSTOM_ID_KEY = "PlayFabCustomId";

  std::string leaderboardName = "PlayerScore";
  std::string customId;  // read or created at start
  bool isLoggedIn = false;
  engine::Ref<PlayerDataManager> dataManager;
  engine::Ref<engine::GameObject> content;
  const engine::Template* leaderboardEntryTemplate = nullptr;

  // Where the service is; read from the data directory or the environment unless set.
  LeaderboardSettings settings;
  bool settingsGiven = false;
  float requestTimeoutSeconds = 10.f;
  float fetchDelaySeconds = 3.f;
  // The panel's line for the player (not set up, connecting, failed) and its retry control.
  engine::Ref<engine::ui::Text> statusText;
  engine::Ref<engine::ui::Button> retryButton;
  glm::vec4 ownRowColor{1.f, 0.86f, 0.3f, 0.45f};

  void Start() override;

  void LoginWithCustomID();
  void SubmitPlayerData();
  void UpdatePlayerDisplayName();
  void UpdatePlayerStats(int score);
  void ShowLeaderboard();
  void DisplayLeaderboard(const nlohmann::json& result);
  void ShowLeaderboardWithDelay();
  // The retry control: the step that failed, again.
  void Retry();

  const std::string& playFabId() const { return playFabId_; }

  // A fresh random ID for one installation.
  static std::string NewCustomId();

 private:
  enum class Step { None, Login, Statistics, Fetch };
  using Reply = std::function<void(const nlohmann::json& data)>;
  using Failure = std::function<void(const std::string& message)>;

  void Call(std::string_view api, const nlohmann::json& body, bool authorised, Reply onSuccess, Failure onError);
  void SetStatus(std::string_view persian);
  void Failed(Step step);

  std::string sessionTicket_;
  std::string playFabId_;
  Step failed_ = Step::None;
};

}  // namespace game
