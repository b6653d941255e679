#include "game/profile/ProfileTransaction.h"

#include "engine/core/Log.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MissionManager.h"

namespace game {

ProfileTransaction::ProfileTransaction() : store_(engine::Prefs::Current()) {}

void ProfileTransaction::OnUndo(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

bool ProfileTransaction::Commit() {
  if (store_.Commit()) return true;
  // The store is back to what the file holds; the profile and the boards follow it.
  if (PlayerDataManager* profile = PlayerDataManager::instance.get()) profile->LoadPlayerData();
  if (MissionManager* board = MissionManager::instance.get()) board->LoadMissionData();
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
  engine::Log::Error("The purchase could not be saved; everything is as it was before it");
  return false;
}

}  // namespace game
