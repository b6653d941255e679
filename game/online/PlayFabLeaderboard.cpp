/*
 * Runs the leaderboard as a chain of asynchronous HTTP calls. Start settles the settings and the
 * custom ID, login yields a session ticket, and the ticket authorises a name update and a score
 * update that go out together. The score's success reply schedules the fetch, whose reply fills
 * the rows. A failed login, score update or fetch is kept in failed_ and brings up the retry
 * button, from which Retry re-enters the chain; a failed name update is only logged. isLoggedIn
 * guards the calls that need the ticket.
 */
#include "game/online/PlayFabLeaderboard.h"

#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Timer.h"
#include "engine/net/HttpClient.h"
#include "engine/text/Shape.h"
#include "engine/ui/Image.h"
#include "game/profile/PlayerDataManager.h"

namespace game {
namespace {

constexpr std::string_view kNotSetUp = "جدول امتیازات هنوز راه‌اندازی نشده است";
constexpr std::string_view kConnecting = "در حال اتصال به جدول امتیازات...";
constexpr std::string_view kFailed = "اتصال به جدول امتیازات ممکن نشد";

// Writes to the first text whose object has the given name and stops there; a row without such a
// child stays as it is, with no error.
void SetLabel(engine::GameObject& row, std::string_view child, const std::string& text) {
  for (auto* label : row.GetComponentsInChildren<engine::ui::Text>(true)) {
    if (label->gameObject().name == child) {
      label->text = text;
      return;
    }
  }
}

}  // namespace

// Four 32-bit words, each padded to eight hex digits, so the ID has 32 characters whatever is
// drawn: 0x2a becomes 0000002a.
std::string PlayFabLeaderboard::NewCustomId() {
  std::random_device device;
  std::uniform_int_distribution<uint32_t> word;
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", word(device), word(device), word(device), word(device));
}

void PlayFabLeaderboard::Start() {
  if (retryButton) {
    retryButton->onClick.AddListener([this] { Retry(); });
    retryButton->gameObject().SetActive(false);
  }
  if (!dataManager) dataManager = FindObjectOfType<PlayerDataManager>();
  if (!dataManager) {
    engine::Log::Error("PlayerDataManager پیدا نشد!");
    return;
  }
  if (!content || !leaderboardEntryTemplate) {
    engine::Log::Error("PlayFabLeaderboard: content and leaderboardEntryTemplate must both be set");
    return;
  }
  if (!settingsGiven) settings = LeaderboardSettings::Load(engine::Engine::Current().dataDirectory());
  if (!settings.configured()) {
    engine::Log::Warning("PlayFabLeaderboard: no title ID; nothing is sent");
    SetStatus(kNotSetUp);
    return;
  }
  engine::Prefs& prefs = engine::Prefs::Current();
  // An ID set beforehand wins over the stored one and is not written back. A new ID is saved
  // before the login, so the next run reaches the same account instead of creating another.
  if (customId.empty()) customId = prefs.GetString(CUSTOM_ID_KEY);
  if (customId.empty()) {
    customId = NewCustomId();
    prefs.SetString(CUSTOM_ID_KEY, customId);
    prefs.Save();
  }
  LoginWithCustomID();
}

// Takes unshaped text and shapes it here, so callers pass plain strings; an empty one hides the
// line.
void PlayFabLeaderboard::SetStatus(std::string_view persian) {
  if (!statusText) return;
  statusText->gameObject().SetActive(!persian.empty());
  statusText->text = engine::text::Shape(persian);
}

void PlayFabLeaderboard::Failed(Step step) {
  failed_ = step;
  SetStatus(kFailed);
  if (retryButton) retryButton->gameObject().SetActive(true);
}

// Without a login, starts again from the login whatever step failed. After a failed fetch only the
// fetch is repeated, since the score has already been accepted; otherwise name and score are sent
// again, with the score read afresh.
void PlayFabLeaderboard::Retry() {
  if (!settings.configured()) return;
  if (retryButton) retryButton->gameObject().SetActive(false);
  const Step step = failed_;
  failed_ = Step::None;
  if (!isLoggedIn) {
    LoginWithCustomID();
  } else if (step == Step::Fetch) {
    ShowLeaderboard();
  } else {
    SubmitPlayerData();
  }
}

// Sends one POST and passes its response to exactly one of the two callbacks. onSuccess gets the
// object under "data", never the whole reply, so its callers can look up fields without testing
// the type first.
void PlayFabLeaderboard::Call(std::string_view api, const nlohmann::json& body, bool authorised, Reply onSuccess,
                              Failure onError) {
  engine::net::HttpRequest request;
  request.method = "POST";
  request.url = settings.baseUrl + "/Client/" + std::string(api);
  request.timeoutSeconds = requestTimeoutSeconds;
  request.headers.push_back({"Content-Type", "application/json"});
  if (authorised) request.headers.push_back({"X-Authorization", sessionTicket_, true});
  request.body = body.dump();
  engine::net::HttpClient::Current().Send(
      *this, std::move(request),
      [onSuccess = std::move(onSuccess), onError = std::move(onError)](const engine::net::HttpResponse& response) {
        if (!response.transportOk()) {
          onError(response.error);
          return;
        }
        // With exceptions off, a body that is not JSON gives a discarded value whose is_object()
        // is false. An HTML page with status 502 therefore ends as "HTTP 502", and one with status
        // 200 as "malformed reply".
        const nlohmann::json json = nlohmann::json::parse(response.body, nullptr, false);
        if (!response.ok()) {
          std::string message = fmt::format("HTTP {}", response.status);
          if (json.is_object() && json.contains("errorMessage") && json["errorMessage"].is_string())
            message = json["errorMessage"].get<std::string>();
          onError(message);
          return;
        }
        if (!json.is_object() || !json.contains("data") || !json["data"].is_object()) {
          onError("malformed reply");
          return;
        }
        onSuccess(json["data"]);
      });
}

void PlayFabLeaderboard::LoginWithCustomID() {
  SetStatus(kConnecting);
  // CreateAccount lets the first login with a new ID register it, so there is no separate sign-up
  // call.
  const nlohmann::json body = {{"TitleId", settings.titleId}, {"CustomId", customId}, {"CreateAccount", true}};
  Call(
      "LoginWithCustomID", body, false,
      [this](const nlohmann::json& data) {
        const auto ticket = data.find("SessionTicket");
        // An empty ticket counts as a failed login, because the later calls would send it as their
        // authorisation. isLoggedIn is set only once the ticket is stored.
        if (ticket == data.end() || !ticket->is_string() || ticket->get<std::string>().empty()) {
          engine::Log::Error("خطا در لاگین: {}", "malformed reply");
          Failed(Step::Login);
          return;
        }
        sessionTicket_ = ticket->get<std::string>();
        playFabId_ = data.value("PlayFabId", "");
        isLoggedIn = true;
        engine::Log::Info("لاگین موفق!");
        SubmitPlayerData();
      },
      [this](const std::string& message) {
        engine::Log::Error("خطا در لاگین: {}", message);
        Failed(Step::Login);
      });
}

// The two requests are independent and neither waits for the other; only the score request leads
// on to the fetch.
void PlayFabLeaderboard::SubmitPlayerData() {
  if (!isLoggedIn || !dataManager) return;
  const int scoreWave = dataManager->GetScoreWave();
  UpdatePlayerDisplayName();
  UpdatePlayerStats(scoreWave);
}

void PlayFabLeaderboard::UpdatePlayerDisplayName() {
  if (!isLoggedIn || !dataManager) return;
  Call(
      "UpdateUserTitleDisplayName", {{"DisplayName", dataManager->GetPlayerName()}}, true,
      [](const nlohmann::json&) { engine::Log::Info("اسم پلیر آپدیت شد"); },
      [](const std::string& message) { engine::Log::Error("خطا در آپدیت اسم: {}", message); });
}

void PlayFabLeaderboard::UpdatePlayerStats(int score) {
  if (!isLoggedIn) return;
  // Statistics is an array holding one object; json::array says so outright instead of leaving it
  // to the library's brace rules.
  const nlohmann::json body = {
      {"Statistics", nlohmann::json::array({{{"StatisticName", leaderboardName}, {"Value", score}}})}};
  Call(
      "UpdatePlayerStatistics", body, true,
      [this](const nlohmann::json&) {
        engine::Log::Info("امتیاز آپدیت شد");
        // The delay counts from the service's acceptance of the score, not from the sending of the
        // request.
        ShowLeaderboardWithDelay();
      },
      [this](const std::string& message) {
        engine::Log::Error("خطا در آپدیت امتیاز: {}", message);
        Failed(Step::Statistics);
      });
}

void PlayFabLeaderboard::ShowLeaderboardWithDelay() {
  // A timer: it still fires while the panel is hidden, and is dropped with the panel.
  engine::Timer::After(*this, fetchDelaySeconds, [this] { ShowLeaderboard(); });
}

void PlayFabLeaderboard::ShowLeaderboard() {
  if (!isLoggedIn) return;
  const nlohmann::json body = {{"StatisticName", leaderboardName},
                               {"StartPosition", 0},
                               {"MaxResultsCount", 10},
                               {"ProfileConstraints", {{"ShowDisplayName", true}}}};
  Call(
      "GetLeaderboard", body, true,
      [this](const nlohmann::json& data) {
        const auto list = data.find("Leaderboard");
        // Tested before DisplayLeaderboard, which clears the old rows first: a malformed reply
        // thus leaves the rows in place and offers a retry.
        if (list == data.end() || !list->is_array()) {
          engine::Log::Error("خطا در گرفتن لیدربرد: {}", "malformed reply");
          Failed(Step::Fetch);
          return;
        }
        DisplayLeaderboard(data);
      },
      [this](const std::string& message) {
        engine::Log::Error("خطا در گرفتن لیدربرد: {}", message);
        Failed(Step::Fetch);
      });
}

void PlayFabLeaderboard::DisplayLeaderboard(const nlohmann::json& result) {
  if (!content || !leaderboardEntryTemplate) return;
  for (engine::Transform* child : content->transform().children()) Destroy(child->gameObject());
  SetStatus("");
  const auto list = result.find("Leaderboard");
  if (list == result.end() || !list->is_array()) return;
  int n = 0;
  for (const nlohmann::json& entry : *list) {
    // Skipped before the count goes up, so ranks have no gaps: object, number, object gives ranks
    // 1 and 2. Counting from 1 matches the fetch, which starts at position 0.
    if (!entry.is_object()) continue;
    ++n;
    engine::GameObject& row = Instantiate(*leaderboardEntryTemplate, &content->transform());
    row.name = fmt::format("Entry_{0}", n);
    const auto name = entry.find("DisplayName");
    const auto value = entry.find("StatValue");
    SetLabel(row, "RankText", std::to_string(n));
    SetLabel(row, "NameText", engine::text::Shape(name != entry.end() && name->is_string() ? name->get<std::string>() : ""));
    SetLabel(row, "ScoreText", std::to_string(value != entry.end() && value->is_number_integer() ? value->get<int64_t>() : 0));
    // The empty test matters: without it, an entry lacking PlayFabId would equal an unknown own ID
    // and be coloured as the player's row.
    if (!playFabId_.empty() && entry.value("PlayFabId", "") == playFabId_) {
      if (auto* image = row.GetComponent<engine::ui::Image>()) image->color = ownRowColor;
    }
  }
}

}  // namespace game
