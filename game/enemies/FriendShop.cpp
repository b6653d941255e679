/*
 * Sells levels of three allies for coins and gold and shows their statistics. Start finds its
 * collaborators, loads the stored levels into the shared records, wires the buttons and selects
 * the sniper. A click sets selectedFriend, which UpgradeFriend and UpdateButtonStates then act on.
 * The kAllies table ties a type to its record, labels, icon and achievement, so one lookup or loop
 * serves all three. A level lives both in its record and in the preferences, and a purchase has to
 * change the two together.
 */
#include "game/enemies/FriendShop.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/text/Shape.h"
#include "game/audio/SoundManager.h"
#include "game/enemies/FriendsStatsSO.h"
#include "game/profile/PlayerDataManager.h"
#include "game/profile/ProfileTransaction.h"
#include "game/progression/MenuManager.h"

namespace game {
namespace {

using engine::Prefs;
using engine::text::Shape;

constexpr std::string_view MAX_LEVEL_TEXT = "حداکثر سطح";
constexpr glm::vec4 NEXT_LEVEL_COLOR{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 MAX_LEVEL_COLOR{0.f, 1.f, 0.f, 1.f};
constexpr int PURCHASE_SOUND = 4;

struct Ally {
  std::string_view type;
  std::string_view name;
  size_t icon;
  FriendData* FriendShop::*data;
  FriendShop::TextRef FriendShop::*cost;
  FriendShop::TextRef FriendShop::*level;
  AchievementType achievement;
};

// The type strings must equal the friendType of the records, since FindAlly compares them exactly.
// The number is the index into FriendIcon, and the member pointers are applied to the panel at
// hand with this->*.
const Ally kAllies[] = {
    {"Sniper", "تک تیرانداز", 0, &FriendShop::sniperData, &FriendShop::costTextSniper,
     &FriendShop::Sniper_LevelItem_Down, AchievementType::SniperUpgrade},
    {"MachineGunner", "تیربارچی", 1, &FriendShop::machineGunnerData, &FriendShop::costTextMachineGunner,
     &FriendShop::MGH_LevelItem_Down, AchievementType::MachineGunnerUpgrade},
    {"Cannon", "توپچی", 2, &FriendShop::artilleryData, &FriendShop::costTextArtillery,
     &FriendShop::Connoner_LevelItem_Down, AchievementType::ArtilleryGunnerUpgrade},
};

const Ally* FindAlly(std::string_view type) {
  for (const Ally& ally : kAllies) {
    if (ally.type == type) return &ally;
  }
  return nullptr;
}

void SetText(engine::ui::Text* label, std::string text) {
  if (label) label->text = std::move(text);
}

void Show(engine::ui::Button* button, bool on) {
  if (button) button->gameObject().SetActive(on);
}

// Whole numbers for the shown values: nearest, halves to the even neighbour.
long Whole(float value) { return std::lrint(value); }

void SetBar(engine::ui::Slider* bar, float maximum, float value) {
  if (!bar) return;
  bar->SetMaxValue(maximum);
  bar->SetValueWithoutNotify(value);
}

}  // namespace

// A price part of zero or less counts as absent. 500 and 20 give "500C / 20G", 0 and 20 give the
// word for gold followed by 20, 500 and 0 give the word for coins followed by 500, and 0 and 0
// give the word for free.
std::string FriendShop::FormatCostText(int coins, int gold) {
  if (coins > 0 && gold > 0) return fmt::format("{0}C / {1}G", coins, gold);
  if (coins <= 0 && gold <= 0) return Shape("رایگان");
  if (coins <= 0) return Shape("طلا") + std::to_string(gold);
  return Shape("سکه") + std::to_string(coins);
}

FriendData* FriendShop::DataOf(std::string_view type) const {
  const Ally* ally = FindAlly(type);
  return ally ? this->*ally->data : nullptr;
}

void FriendShop::Start() {
  if (!dataManager) dataManager = PlayerDataManager::instance;
  if (!menuManager) menuManager = FindObjectOfType<MenuManager>(true);
  if (!soundManager) soundManager = FindObjectOfType<SoundManager>(true);
  // Without a data manager nothing is loaded or wired, and the three record pointers stay null.
  if (!dataManager) return;
  LoadFriendsDataFromSO();
  // The listeners hold a Ref and test it before each call, so a click after the panel is gone does
  // nothing.
  engine::Ref<FriendShop> self(this);
  const std::pair<ButtonRef, std::string_view> items[] = {
      {buttonSniper, "Sniper"}, {buttonMachineGunner, "MachineGunner"}, {buttonArtillery, "Cannon"}};
  for (const auto& [button, type] : items) {
    if (!button) continue;
    // Copies only the view; the text behind it is a literal, so it stays valid as long as the
    // listener does.
    button->onClick.AddListener([self, type = type] {
      if (self) self->OnFriendClicked(type);
    });
  }
  if (buttonUpgrade) {
    buttonUpgrade->onClick.AddListener([self] {
      if (self) self->UpgradeFriend();
    });
  }
  if (buttonComplete) buttonComplete->onClick.AddListener([] {});
  OnFriendClicked("Sniper");
  UpdateUI();
}

void FriendShop::LoadFriendsDataFromSO() {
  if (!friendsStats) return;
  Prefs& prefs = Prefs::Current();
  for (FriendData& record : friendsStats->friendsData) {
    const Ally* ally = FindAlly(record.friendType);
    if (!ally) continue;
    // Points into friendsData itself, so anything that moves its elements leaves these pointers
    // dangling until this method runs again.
    this->*ally->data = &record;
    const std::string key = FriendData::LevelKey(record.friendType);
    // A first visit stores level 1 at once, so that later readers find the key.
    if (!prefs.HasKey(key)) {
      record.currentLevel = 1;
      prefs.SetInt(key, 1);
      prefs.Save();
    } else {
      // A stored level of 0 or less is raised to 1.
      record.currentLevel = std::max(1, prefs.GetInt(key, 1));
    }
  }
  UpdateCostTexts();
}

void FriendShop::UpdateCostTexts() {
  for (const Ally& ally : kAllies) {
    const FriendData* data = this->*ally.data;
    if (!data) continue;
    const auto [coins, gold] = data->GetUpgradeCost();
    SetText((this->*ally.cost).get(), FormatCostText(coins, gold));
  }
}

void FriendShop::OnFriendClicked(std::string_view type) {
  selectedFriend = std::string(type);
  const Ally* ally = FindAlly(type);
  FriendData* data = DataOf(type);
  if (ally) {
    SetText(DisplayName.get(), Shape(ally->name));
    if (CenterImage) CenterImage->sprite = FriendIcon[ally->icon];
  }
  if (ally && data) {
    const int level = data->currentLevel;
    const int top = data->maxLevel;
    // The damage, fire rate and range bars end at the default plus one increment for each level
    // after the first: a default of 10 with 2 per level and 5 levels gives a maximum of 18.
    // Accuracy uses its fixed limit instead.
    const float steps = static_cast<float>(top - 1);
    SetText(centerText.get(), fmt::format("{} / {}", level, top));
    if (NextLevelUpdate) {
      const bool below = level < top;
      NextLevelUpdate->text = below ? std::to_string(level + 1) + Shape(" ارتقا به سطح ") : Shape(MAX_LEVEL_TEXT);
      NextLevelUpdate->color = below ? NEXT_LEVEL_COLOR : MAX_LEVEL_COLOR;
    }
    SetBar(sliderDamage.get(), data->defaultDamage + data->damagePerLevel * steps, data->GetCurrentDamage());
    SetBar(sliderAccuracy.get(), FriendData::MAX_ACCURACY, data->GetCurrentAccuracy());
    SetBar(sliderFireRate.get(), data->defaultFireRate + data->fireRatePerLevel * steps, data->GetCurrentFireRate());
    SetBar(sliderRange.get(), data->defaultRange + data->rangePerLevel * steps, data->GetCurrentRange());
    SetText(textDamageValue.get(), std::to_string(Whole(data->GetCurrentDamage())));
    SetText(textAccuracyValue.get(), std::to_string(Whole(data->GetCurrentAccuracy())) + "%");
    SetText(textFireRateValue.get(), fmt::format("{:.1f}", data->GetCurrentFireRate()));
    SetText(textRangeValue.get(), std::to_string(Whole(data->GetCurrentRange())) + "m");
    if (level >= top) {
      SetText(upgradeText.get(), Shape(MAX_LEVEL_TEXT));
      if (buttonUpgrade) buttonUpgrade->interactable = false;
    } else {
      const auto [coins, gold] = data->GetUpgradeCost();
      SetText(upgradeText.get(), FormatCostText(coins, gold) + Shape("ارتقا"));
      if (buttonUpgrade) buttonUpgrade->interactable = true;
    }
    SetText(completeText.get(), Shape(MAX_LEVEL_TEXT));
  }
  UpdateButtonStates();
}

// For an ally with a record exactly one of the two buttons shows, upgrade below the top level and
// complete from there on. Without a record both are hidden.
void FriendShop::UpdateButtonStates() {
  const FriendData* data = DataOf(selectedFriend);
  if (!data) {
    Show(buttonUpgrade.get(), false);
    Show(buttonComplete.get(), false);
    return;
  }
  const bool below = data->currentLevel < data->maxLevel;
  Show(buttonUpgrade.get(), below);
  Show(buttonComplete.get(), !below);
}

void FriendShop::UpdateUI() {
  for (const Ally& ally : kAllies) {
    if (const FriendData* data = this->*ally.data) SetText((this->*ally.level).get(), std::to_string(data->currentLevel));
  }
  if (menuManager) menuManager->UpdateAllData();
  UpdateButtonStates();
}

void FriendShop::UpgradeFriend() {
  const Ally* ally = FindAlly(selectedFriend);
  FriendData* data = DataOf(selectedFriend);
  // The top level is tested here too, so the method does not depend on the button being hidden or
  // disabled.
  if (!ally || !data || !dataManager || data->currentLevel >= data->maxLevel) return;
  PlayerDataManager& p = *dataManager;
  const auto [coins, gold] = data->GetUpgradeCost();
  // Both shortages are worked out before the message is built, so a player short of both reads
  // both names joined by "and".
  const bool coinsShort = p.GetCoins() < coins;
  const bool goldShort = p.GetGold() < gold;
  if (coinsShort || goldShort) {
    std::string missing = coinsShort ? "سکه" : "";
    if (goldShort) missing += coinsShort ? " و طلا" : "طلا";
    if (menuManager) menuManager->GlobalPanelCoinGold(missing);
    return;
  }

  // Opened before anything is spent, so the whole purchase lies between here and Commit. The undo
  // step is registered before the level rises and holds the old number by value.
  ProfileTransaction purchase;
  const int before = data->currentLevel;
  purchase.OnUndo([data, before] { data->currentLevel = before; });
  if (coins > 0) p.UseCoins(coins);
  if (gold > 0) p.UseGold(gold);
  data->currentLevel = before + 1;
  Prefs::Current().SetInt(FriendData::LevelKey(ally->type), data->currentLevel);
  Prefs::Current().Save();
  if (friendsStats) friendsStats->UpdateFriendLevel(ally->type, data->currentLevel);
  p.TriggerAchievementEvent(ally->achievement, 1);
  // The outcome picks the sound or the failure message. The redraw below runs in both cases, so
  // the panel shows whatever level the record then holds.
  const bool kept = purchase.Commit();
  if (kept) {
    if (soundManager) soundManager->UI_SFX(PURCHASE_SOUND);
  } else if (menuManager) {
    menuManager->GlobalPanelMessage(ProfileTransaction::FAILED_TEXT);
  }
  UpdateUI();
  OnFriendClicked(selectedFriend);
  UpdateCostTexts();
  // Raised last, once the panel has been redrawn, and only for a purchase that was kept.
  if (kept) onPurchased.Invoke();
}

void FriendShop::ResetAllFriendsToDefault() {
  if (!friendsStats || friendsStats->friendsData.empty()) {
    engine::Log::Warning("FriendsStatsSO تنظیم نشده و امکان ریست وجود ندارد.");
    return;
  }
  engine::Log::Info("در حال ریست کردن دادههای دوستان...");
  Prefs& prefs = Prefs::Current();
  for (FriendData& record : friendsStats->friendsData) {
    // Applies to every record, also one whose type has no row in kAllies.
    record.currentLevel = 1;
    const std::string key = FriendData::LevelKey(record.friendType);
    if (prefs.HasKey(key)) {
      prefs.DeleteKey(key);
      engine::Log::Info("Deleted the stored level {}", key);
    }
  }
  prefs.Save();
  // The keys are gone by now, so loading takes its first-visit path and writes level 1 back for
  // the allies it knows. It also refreshes the prices, which the two calls below do not do for the
  // item buttons.
  LoadFriendsDataFromSO();
  UpdateUI();
  OnFriendClicked(selectedFriend);
  engine::Log::Info("تمام دادههای دوستان با موفقیت ریست شد.");
}

}  // namespace game
