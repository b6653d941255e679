/*
 * Runs the leaderboard panel against a local HTTP server that stands in for the online service, so
 * its requests cross a real socket through the curl backend. One opening of the panel is a chain:
 * login, then display name and score side by side, then a delayed fetch that fills the rows. The
 * fixture wires the panel and starts that chain; tests pump frames until a row, log line or
 * request count appears, then compare recorded requests with what is on screen. Request handlers
 * run beside the test, so recorded calls are read as copies taken under a lock. The closing tests
 * check the settings alone, without a server.
 */
#if QORVEX_HAS_HTTPLIB

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/curl/CurlBackend.h"
#include "engine/testing/TestWorld.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/online/PlayFabLeaderboard.h"
#include "game/profile/PlayerDataManager.h"
#include "tests/engine/net/LocalServer.h"

namespace game {
namespace {

using engine::testing::PumpUntil;
using nlohmann::json;

// Handed out by the fake login, expected back in the authorization header of the later calls, and
// searched for in the captured log, so it has to be a string that turns up nowhere else.
constexpr const char* kTicket = "TICKET-7f3a-secret";

// The leaderboard service's client interface as far as the panel uses it.
class FakeService {
 public:
  // Refuse is a 400 with a JSON error body, ServerError a 500 whose body is not JSON, Garbage a
  // reply with no error status but JSON cut short. Slow holds the request first and then answers
  // as Ok does.
  enum class Mode { Ok, Refuse, ServerError, Slow, Garbage };
  struct Seen {
    std::string api;
    json body;
    std::string authorization;
  };

  // Keyed by the last part of the request path. An api with no entry is answered as Ok, so a test
  // names just the one it wants to fail.
  std::map<std::string, Mode> modes;
  // Position counts from 0 while the panel shows ranks from 1, so Position 0 is expected as "1".
  // The "ME" entry matches the id the login returns, which makes it the player's own row.
  json board = json::array({
      {{"PlayFabId", "A1"}, {"DisplayName", "رستم"}, {"StatValue", 900}, {"Position", 0}},
      {{"PlayFabId", "ME"}, {"DisplayName", "Player"}, {"StatValue", 120}, {"Position", 1}},
      {{"PlayFabId", "C3"}, {"DisplayName", "Sohrab"}, {"StatValue", 5}, {"Position", 2}},
  });

  // Each handler keeps this and a reference to the server, so both must outlive the serving.
  // Capturing api by value is enough, as it points at a string literal.
  void Serve(engine::testing::LocalServer& server) {
    for (const char* api : {"LoginWithCustomID", "UpdateUserTitleDisplayName", "UpdatePlayerStatistics", "GetLeaderboard"}) {
      server.http.Post(std::string("/Client/") + api, [this, api, &server](const httplib::Request& req, httplib::Response& res) {
        Mode mode;
        {
          // Held just for recording the call and picking the mode. Reply runs after the release,
          // so a held Slow request cannot block Calls() or the other handlers.
          std::lock_guard lock(mutex);
          // With exceptions off, an unparsable body is stored as a discarded value instead of
          // throwing inside the handler. A missing header reads as an empty string, which is what
          // the login is expected to show.
          seen.push_back({api, json::parse(req.body, nullptr, false), req.get_header_value("X-Authorization")});
          mode = modes.count(api) ? modes[api] : Mode::Ok;
        }
        Reply(api, mode, server, res);
      });
    }
  }

  // Returns a copy, so the caller can walk it while handlers go on appending. Two calls may
  // therefore give different lengths.
  std::vector<Seen> Calls() {
    std::lock_guard lock(mutex);
    return seen;
  }
  std::vector<std::string> Apis() {
    std::vector<std::string> apis;
    for (const Seen& s : Calls()) apis.push_back(s.api);
    return apis;
  }

 private:
  // The failing modes return from the switch; Ok and Slow break out of it and share the success
  // reply at the end.
  void Reply(const std::string& api, Mode mode, engine::testing::LocalServer& server, httplib::Response& res) {
    switch (mode) {
      case Mode::Refuse:
        res.status = 400;
        res.set_content(json({{"code", 400}, {"status", "BadRequest"}, {"error", "InvalidParams"},
                              {"errorCode", 1000}, {"errorMessage", api + " refused"}}).dump(),
                        "application/json");
        return;
      case Mode::ServerError:
        res.status = 500;
        res.set_content("<html>oops</html>", "text/html");
        return;
      case Mode::Slow:
        // The panel's timeout is a fraction of a second, so the answer built after the hold is
        // meant to come too late.
        server.Hold();
        break;
      case Mode::Garbage:
        res.set_content("{\"code\":200,\"data\":", "application/json");
        return;
      case Mode::Ok:
        break;
    }
    json data = json::object();
    // The two update calls keep the empty data object; login and fetch fill in what the panel
    // reads.
    if (api == "LoginWithCustomID") data = {{"SessionTicket", kTicket}, {"PlayFabId", "ME"}, {"NewlyCreated", true}};
    if (api == "GetLeaderboard") data = {{"Leaderboard", board}, {"Version", 0}};
    res.set_content(json({{"code", 200}, {"status", "OK"}, {"data", data}}).dump(), "application/json");
  }

  std::mutex mutex;
  std::vector<Seen> seen;
};

// Label() finds the texts by these child names, and the own-row check reads the colour of the
// root's Image.
engine::Template RowTemplate() {
  return {"Row", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::Image>();
            for (const char* name : {"RankText", "NameText", "ScoreText"}) {
              engine::GameObject& label = engine::GameObject::Create(name, &root.transform());
              label.AddComponent<engine::ui::Text>();
            }
          }};
}

class LeaderboardTest : public ::testing::Test {
 protected:
  // Routes are registered before the server starts, so no request can meet a missing one. The 120
  // points added here come back as the Value in the statistics request.
  void SetUp() override {
    service.Serve(server);
    ASSERT_TRUE(server.Start());
    world.engine().Service<engine::net::HttpClient>().SetBackend(std::make_unique<engine::net::CurlBackend>());
    profile = world.Create("Profile").AddComponent<PlayerDataManager>();
    profile->Addscore(120);
    content = &world.Create("Content");
  }
  // Stopped before the fake service goes: a request still being served writes into it.
  void TearDown() override { server.Stop(); }

  // All fields are set before world.Frame(), the frame in which the panel begins its work. Calling
  // it again adds a second panel on the same content and profile, and board then points at the new
  // one. An empty title ID also drops the server's URL, leaving nothing configured.
  PlayFabLeaderboard& Open(std::string titleId = "A1B2C") {
    engine::GameObject& panel = world.Create("Leaderboard");
    board = panel.AddComponent<PlayFabLeaderboard>();
    board->content = content;
    board->leaderboardEntryTemplate = &row;
    board->settings = LeaderboardSettings::From(titleId, titleId.empty() ? "" : server.url());
    board->settingsGiven = true;
    // Short, so the Slow case ends quickly.
    board->requestTimeoutSeconds = 0.3f;
    board->statusText = world.Create("Status").AddComponent<engine::ui::Text>();
    board->retryButton = world.Create("Retry").AddComponent<engine::ui::Button>();
    world.Frame();
    return *board;
  }
  // Rows are numbered from 1. Null means the row is not there yet, which lets tests poll on it.
  engine::GameObject* Row(int n) {
    engine::Transform* t = content->transform().Find("Entry_" + std::to_string(n));
    return t ? &t->gameObject() : nullptr;
  }
  // The row must exist: wait for Row(n) before asking for its label.
  std::string Label(int n, const char* child) {
    return Row(n)->transform().Find(child)->gameObject().GetComponent<engine::ui::Text>()->text;
  }
  bool RetryShown() { return board->retryButton->gameObject().activeSelf(); }
  // Checks just what has been logged so far, so it belongs at the end of a test.
  void ExpectTicketNeverLogged() {
    for (const engine::LogLine& line : engine::Log::Captured()) EXPECT_EQ(line.text.find(kTicket), std::string::npos) << line.text;
  }

  engine::testing::TestWorld world;
  engine::testing::LocalServer server;
  // Declared after the server and so destroyed before it, which is why the server has to be
  // stopped in TearDown rather than left to its destructor.
  FakeService service;
  engine::Template row = RowTemplate();
  PlayerDataManager* profile = nullptr;
  engine::GameObject* content = nullptr;
  PlayFabLeaderboard* board = nullptr;
};

TEST_F(LeaderboardTest, LogsInPublishesAndShowsTheTopTen) {
  Open();
  // The rows can come before the name's request reaches the service: they go out side by side.
  ASSERT_TRUE(PumpUntil(world, [&] { return Row(1) != nullptr && service.Calls().size() >= 4; }));
  const auto calls = service.Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].api, "LoginWithCustomID");
  EXPECT_EQ(calls[0].body, json({{"TitleId", "A1B2C"}, {"CustomId", board->customId}, {"CreateAccount", true}}));
  EXPECT_EQ(calls[0].authorization, "");
  // Name and score go out together, in either order.
  const json name = {{"DisplayName", profile->GetPlayerName()}};
  const json stats = {{"Statistics", json::array({{{"StatisticName", "PlayerScore"}, {"Value", 120}}})}};
  // Keyed by api so that arrival order does not matter. Had one api been called twice, the other
  // lookup would give null and fail its comparison.
  std::map<std::string, json> middle = {{calls[1].api, calls[1].body}, {calls[2].api, calls[2].body}};
  EXPECT_EQ(middle["UpdateUserTitleDisplayName"], name);
  EXPECT_EQ(middle["UpdatePlayerStatistics"], stats);
  EXPECT_EQ(calls[3].api, "GetLeaderboard");
  EXPECT_EQ(calls[3].body, json({{"StatisticName", "PlayerScore"},
                                 {"StartPosition", 0},
                                 {"MaxResultsCount", 10},
                                 {"ProfileConstraints", {{"ShowDisplayName", true}}}}));
  // Starts at 1 because the login itself carries no ticket.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(calls[i].authorization, kTicket) << calls[i].api;

  ASSERT_EQ(content->transform().childCount(), 3);
  EXPECT_EQ(Label(1, "RankText"), "1");
  // The panel shows shaped text, so the expected name goes through the same shaping before the
  // comparison.
  EXPECT_EQ(Label(1, "NameText"), engine::text::Shape("رستم"));
  EXPECT_EQ(Label(1, "ScoreText"), "900");
  EXPECT_EQ(Label(3, "RankText"), "3");
  EXPECT_EQ(Label(3, "ScoreText"), "5");
  EXPECT_EQ(Row(2)->GetComponent<engine::ui::Image>()->color, board->ownRowColor);
  EXPECT_NE(Row(1)->GetComponent<engine::ui::Image>()->color, board->ownRowColor);
  EXPECT_FALSE(board->statusText->gameObject().activeSelf());
  for (const char* line : {"لاگین موفق!", "اسم پلیر آپدیت شد", "امتیاز آپدیت شد"}) EXPECT_TRUE(world.Logged(line)) << line;
  ExpectTicketNeverLogged();
}

TEST_F(LeaderboardTest, TheFetchWaitsThreeSecondsOfGameTimeAfterTheScore) {
  Open();
  ASSERT_TRUE(PumpUntil(world, [&] { return world.Logged("امتیاز آپدیت شد"); }));
  // Just short of the three seconds; the pumping further down supplies the rest.
  world.Advance(2.9f);
  // The name's request may still be on its way; the fetch must not have gone.
  const auto apis = service.Apis();
  EXPECT_EQ(std::count(apis.begin(), apis.end(), "GetLeaderboard"), 0);
  ASSERT_TRUE(PumpUntil(world, [&] { return Row(1) != nullptr; }));
}

TEST_F(LeaderboardTest, ASecondFetchReplacesTheRows) {
  Open();
  ASSERT_TRUE(PumpUntil(world, [&] { return Row(3) != nullptr; }));
  // The remaining entries still carry Positions 1 and 2, yet "Player" is expected in Entry_1: row
  // names follow the order of the reply, not Position.
  service.board.erase(service.board.begin());
  board->ShowLeaderboardWithDelay();
  // Three old rows plus two new would make five; a count of two shows the old ones were removed.
  ASSERT_TRUE(PumpUntil(world, [&] { return content->transform().childCount() == 2; }));
  EXPECT_EQ(Label(1, "NameText"), engine::text::Shape("Player"));
  EXPECT_EQ(Row(3), nullptr);
}

// The call count tells where the chain stops: 1 when login fails, 3 when the score fails after
// login and name, 4 when the fetch itself went out.
struct FailureCase {
  const char* name;
  const char* api;
  FakeService::Mode mode;
  const char* line;
  size_t calls;    // requests the service sees in all
  bool rowsShown;  // a failed name update does not stop the rest
};

// Makes the test framework print the case by name instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LeaderboardFailureTest : public LeaderboardTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LeaderboardFailureTest, IsLoggedWithItsLineAndNeverStopsTheFrames) {
  const FailureCase& c = GetParam();
  // Set before Open(), whose first frame already starts the login.
  service.modes[c.api] = c.mode;
  Open();
  const int frames = world.engine().time().frameCount;
  ASSERT_TRUE(PumpUntil(world, [&] { return world.Logged(c.line); }));
  // More than one frame has to pass while the failure is on its way, which shows that waiting for
  // the reply does not block the loop.
  EXPECT_GT(world.engine().time().frameCount, frames + 1);
  world.Advance(4.f);  // past the delayed fetch, had there been one
  // The condition is never true, so this pumps to its limit and gives any stray request time to
  // reach the service before the calls are counted.
  PumpUntil(world, [] { return false; }, 20000);
  EXPECT_EQ(service.Calls().size(), c.calls);
  EXPECT_EQ(Row(1) != nullptr, c.rowsShown);
  EXPECT_EQ(RetryShown(), !c.rowsShown);
  if (!c.rowsShown) {
    EXPECT_TRUE(board->statusText->gameObject().activeSelf());
    EXPECT_EQ(board->statusText->text, engine::text::Shape("اتصال به جدول امتیازات ممکن نشد"));
  }
  ExpectTicketNeverLogged();
}

using Mode = FakeService::Mode;
// A refusal is logged with the service's own errorMessage, while a 500 with an HTML body falls
// back to the status code. The closing lambda turns each case name into the test's suffix, so
// names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Service, LeaderboardFailureTest,
    ::testing::Values(FailureCase{"LoginRefused", "LoginWithCustomID", Mode::Refuse, "خطا در لاگین: LoginWithCustomID refused", 1, false},
                      FailureCase{"LoginServerError", "LoginWithCustomID", Mode::ServerError, "خطا در لاگین: HTTP 500", 1, false},
                      FailureCase{"LoginTimeout", "LoginWithCustomID", Mode::Slow, "خطا در لاگین: timed out", 1, false},
                      FailureCase{"LoginMalformed", "LoginWithCustomID", Mode::Garbage, "خطا در لاگین: malformed reply", 1, false},
                      FailureCase{"StatisticRefused", "UpdatePlayerStatistics", Mode::Refuse,
                                  "خطا در آپدیت امتیاز: UpdatePlayerStatistics refused", 3, false},
                      FailureCase{"NameRefused", "UpdateUserTitleDisplayName", Mode::Refuse,
                                  "خطا در آپدیت اسم: UpdateUserTitleDisplayName refused", 4, true},
                      FailureCase{"LeaderboardServerError", "GetLeaderboard", Mode::ServerError, "خطا در گرفتن لیدربرد: HTTP 500", 4, false},
                      FailureCase{"LeaderboardMalformed", "GetLeaderboard", Mode::Garbage, "خطا در گرفتن لیدربرد: malformed reply", 4,
                                  false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(LeaderboardTest, RetryAfterAFailedLoginGoesThroughOnceTheServiceIsBack) {
  service.modes["LoginWithCustomID"] = FakeService::Mode::ServerError;
  Open();
  ASSERT_TRUE(PumpUntil(world, [&] { return RetryShown(); }));
  // Changed once the retry button is up, when the failed login has already been answered.
  service.modes["LoginWithCustomID"] = FakeService::Mode::Ok;
  board->retryButton->onClick.Invoke();
  // No frame runs in between: the click itself must hide the button.
  EXPECT_FALSE(RetryShown());
  // Five requests: the failed login plus the four of a full run. Rows alone are not enough to wait
  // for, since the name's request may arrive after them.
  ASSERT_TRUE(PumpUntil(world, [&] { return Row(3) != nullptr && service.Calls().size() >= 5; }));
  EXPECT_EQ(service.Apis().front(), "LoginWithCustomID");
  EXPECT_EQ(service.Calls().size(), 5u);
}

TEST_F(LeaderboardTest, WithoutATitleIdNothingIsSent) {
  Open("");
  // Longer than the fetch delay, so a delayed request would have shown up too.
  world.Advance(5.f);
  EXPECT_TRUE(board->statusText->gameObject().activeSelf());
  EXPECT_EQ(board->statusText->text, engine::text::Shape("جدول امتیازات هنوز راه‌اندازی نشده است"));
  EXPECT_EQ(world.engine().Service<engine::net::HttpClient>().pending(), 0u);
  EXPECT_TRUE(service.Calls().empty());
  // The missing title ID has to be noticed before a custom ID is made and stored.
  EXPECT_FALSE(world.Prefs().HasKey(PlayFabLeaderboard::CUSTOM_ID_KEY));
}

TEST_F(LeaderboardTest, TheCustomIdIsMadeOnceAndKept) {
  Open();
  const std::string first = board->customId;
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(world.Prefs().GetString(PlayFabLeaderboard::CUSTOM_ID_KEY), first);
  ASSERT_TRUE(PumpUntil(world, [&] { return Row(1) != nullptr; }));
  // A second panel in the same world finds the stored ID. Its login is expected as the fifth call,
  // index 4, after the first panel's four.
  Open();
  ASSERT_TRUE(PumpUntil(world, [&] { return service.Calls().size() >= 5; }));
  EXPECT_EQ(service.Calls()[4].body["CustomId"], first);
  EXPECT_NE(PlayFabLeaderboard::NewCustomId(), first);
}

// Uses no fixture, so there is neither a profile nor any wiring; the panel must stop at the log
// line before it touches its other fields.
TEST(LeaderboardSetup, WithoutAProfileItOnlyLogs) {
  engine::testing::TestWorld world;
  world.Create("Leaderboard").AddComponent<PlayFabLeaderboard>();
  world.Frame();
  EXPECT_TRUE(world.Logged("PlayerDataManager پیدا نشد!"));
  EXPECT_EQ(world.engine().Service<engine::net::HttpClient>().pending(), 0u);
}

// An empty URL is derived from the title ID, and a trailing slash is trimmed. Plain http passes
// for the loopback host but not for a remote one. A rejected pair leaves baseUrl empty as well as
// unconfigured.
TEST(LeaderboardSettingsTest, ValuesAreCheckedBeforeUse) {
  struct Case {
    std::string titleId, baseUrl;
    bool configured;
    std::string expectedUrl;
  } cases[] = {
      {"", "", false, ""},
      {"A1B2C", "", true, "https://A1B2C.playfabapi.com"},
      {"A1B2C", "http://127.0.0.1:8080/", true, "http://127.0.0.1:8080"},
      {"A1B2C", "https://play.example.org", true, "https://play.example.org"},
      {"A1B2C", "http://play.example.org", false, ""},   // the ticket would travel in the clear
      {"A1.evil.org/x", "", false, ""},                  // the title ID lands in a host name
      {"A1B2C", "file:///etc/passwd", false, ""},
  };
  for (const Case& c : cases) {
    const LeaderboardSettings s = LeaderboardSettings::From(c.titleId, c.baseUrl);
    EXPECT_EQ(s.configured(), c.configured) << c.titleId << " " << c.baseUrl;
    EXPECT_EQ(s.baseUrl, c.expectedUrl) << c.titleId << " " << c.baseUrl;
  }
}

TEST(LeaderboardSettingsTest, TheFileInTheDataDirectoryAndTheEnvironment) {
  engine::testing::TestWorld world;
  // The process ID keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("qorvex-lb-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before Load
  // reads it.
  std::ofstream(dir / "leaderboard.json") << R"({"titleId": "F00D", "baseUrl": "http://localhost:9000"})";
  ::unsetenv("QORVEX_PLAYFAB_TITLE_ID");
  ::unsetenv("QORVEX_PLAYFAB_URL");
  LeaderboardSettings s = LeaderboardSettings::Load(dir.string());
  EXPECT_EQ(s.titleId, "F00D");
  EXPECT_EQ(s.baseUrl, "http://localhost:9000");
  ::setenv("QORVEX_PLAYFAB_TITLE_ID", "BEEF", 1);
  // The environment overrides field by field: the title ID becomes BEEF while the URL still comes
  // from the file.
  s = LeaderboardSettings::Load(dir.string());
  ::unsetenv("QORVEX_PLAYFAB_TITLE_ID");
  EXPECT_EQ(s.titleId, "BEEF");
  EXPECT_EQ(s.baseUrl, "http://localhost:9000");
  // Opening the stream truncates the earlier file. Unreadable JSON and a missing directory both
  // have to end as unconfigured, without an exception.
  std::ofstream(dir / "leaderboard.json") << "not json";
  EXPECT_FALSE(LeaderboardSettings::Load(dir.string()).configured());
  EXPECT_FALSE(LeaderboardSettings::Load((dir / "missing").string()).configured());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game

#endif
