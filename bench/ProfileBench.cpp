#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/profile/PlayerDataManager.h"
#include "game/profile/ProfileTransaction.h"
#include "game/progression/MissionManager.h"

namespace {

// The menu's managers on a SQLite store in a fresh folder, as the game runs them.
void WithManagers(benchmark::State& state,
                  const std::function<void(game::PlayerDataManager&, game::MissionManager&)>& body) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::string dir = (std::filesystem::temp_directory_path() / "qorvex-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    engine::EngineConfig config;
    config.dataDirectory = dir;
    config.logToFile = false;
    engine::Engine engine(config);
    engine::GameObject& managers = engine::GameObject::Create("Managers");
    auto* profile = managers.AddComponent<game::PlayerDataManager>();
    auto* board = managers.AddComponent<game::MissionManager>();
    engine.Frame(1.f / 60.f);
    body(*profile, *board);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// One write-through save of the whole profile: its eighteen keys and every achievement's
// keys, committed to disk in one transaction.
void BM_ProfileWriteThroughSave(benchmark::State& state) {
  WithManagers(state, [&](game::PlayerDataManager& profile, game::MissionManager&) {
    for (auto _ : state) profile.AddStars(1);
  });
}
BENCHMARK(BM_ProfileWriteThroughSave)->Unit(benchmark::kMicrosecond);

// One mission report: every mission's keys and the two lists, committed.
void BM_MissionReport(benchmark::State& state) {
  WithManagers(state, [&](game::PlayerDataManager&, game::MissionManager& board) {
    for (auto _ : state) board.TriggerMissionEvent(game::MissionType::LightTank, 1);
  });
}
BENCHMARK(BM_MissionReport)->Unit(benchmark::kMicrosecond);

// An air strike bought: the profile's save and its mission and achievement reports, each
// committed on its own, against the same purchase as one transaction with one commit.
void BM_AirstrikePurchase(benchmark::State& state) {
  WithManagers(state, [&](game::PlayerDataManager& profile, game::MissionManager&) {
    profile.airstrikeGoldCost = 0;
    for (auto _ : state) profile.BuyAirstrike();
  });
}
BENCHMARK(BM_AirstrikePurchase)->Unit(benchmark::kMicrosecond);

void BM_AirstrikePurchaseAsOneTransaction(benchmark::State& state) {
  WithManagers(state, [&](game::PlayerDataManager& profile, game::MissionManager&) {
    profile.airstrikeGoldCost = 0;
    for (auto _ : state) {
      game::ProfileTransaction purchase;
      profile.BuyAirstrike();
      purchase.Commit();
    }
  });
}
BENCHMARK(BM_AirstrikePurchaseAsOneTransaction)->Unit(benchmark::kMicrosecond);

}  // namespace
