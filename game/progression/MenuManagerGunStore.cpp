// The gun store's operations of the menu hub: the armory's list of guns, buying with gold and
// upgrading with coins. Every purchase is one transaction of the profile.
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Timer.h"
#include "engine/text/Shape.h"
#include "game/arsenal/CombatStatsSO.h"
#include "game/arsenal/GunData.h"
#include "game/audio/SoundManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/profile/ProfileTransaction.h"
#include "game/progression/MenuManager.h"

namespace game {
namespace {

using engine::Prefs;
using engine::text::Shape;

constexpr std::string_view COIN_WORD = "سکه";
constexpr std::string_view GOLD_WORD = "طلا";
constexpr float SHOW_GUN_DELAY = 0.15f;
constexpr float OPEN_ARMORY_DELAY = 0.5f;
constexpr int PURCHASE_SOUND = 4;

void SetText(engine::ui::Text* label, std::string text) {
  if (label) label->text = std::move(text);
}

void SetLabel(engine::ui::Button* button, std::string text) {
  if (button) SetText(button->GetComponentInChildren<engine::ui::Text>(true), std::move(text));
}

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

// An exact GameObject pointer goes to the plain overload above; other component pointers land
// here, and the object that owns the component is switched. Images and buttons can thus be passed
// like panels.
template <typename T>
void Show(T* component, bool on) {
  if (component) component->gameObject().SetActive(on);
}

void SetBar(engine::ui::Slider* bar, float value) {
  if (bar) bar->SetValueWithoutNotify(value);
}

// The entry's shown values from the record at its current statistics.
void TakeStats(GunsInfo& entry, const GunData& record) {
  entry.damage = GunData::RoundStat(record.damage);
  entry.Accuracy = GunData::RoundStat(record.accuracy);
  entry.fireRate = record.fireRate;
  entry.Magazine = record.magazine;
}

void TakeBaseStats(GunsInfo& entry, const GunData& record) {
  entry.damage = GunData::RoundStat(record.preloadStats.baseDamage);
  entry.Accuracy = GunData::RoundStat(record.preloadStats.baseAccuracy);
  entry.fireRate = record.preloadStats.baseFireRate;
  entry.Magazine = record.preloadStats.baseMagazine;
}

// Strips blanks only, at both ends: for " ab " the first non-blank is at 1 and the last at 2, so
// two characters are taken. Empty or all-blank text returns early, since npos must not enter the
// subtraction. The result is a view into the argument.
std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void MenuManager::GlobalPanelMessage(std::string_view text) {
  SetText(TextGlobalCoinGold.get(), Shape(text));
  Show(PanelGlobalCoinGold.get(), true);
}

GunsInfo* MenuManager::FindGunEntry(std::string_view nameGun) {
  for (GunsInfo& entry : gunStore) {
    if (entry.name == nameGun) return &entry;
  }
  return nullptr;
}

// index_Id_Gun is public and ShowGun stores it unchecked, so the range is tested here. Buying,
// upgrading and drawing all fetch their gun this way and take null as no selection.
GunsInfo* MenuManager::SelectedGun() {
  if (index_Id_Gun < 0 || index_Id_Gun >= static_cast<int>(gunStore.size())) return nullptr;
  return &gunStore[static_cast<size_t>(index_Id_Gun)];
}

GunData* MenuManager::FindGunDataByName(std::string_view gunName) {
  return combatStats ? combatStats->GetGunDataByName(gunName) : nullptr;
}

void MenuManager::LoadInitialGunDataFromSO() {
  if (!combatStats || combatStats->GunDatas.empty()) return;
  Prefs& prefs = Prefs::Current();
  for (GunsInfo& entry : gunStore) {
    GunData* record = FindGunDataByName(entry.name);
    if (!record) continue;
    if (record->isPurchased) {
      entry.Purchased = true;
      prefs.SetInt(GunData::OwnershipKey(entry.name), 1);  // reaches the file at the next save
    }
    Show(entry.Lucked.get(), !entry.Purchased);
    // The level key marks a saved upgrade: SaveGun writes it and ResetGunToDefaultByName deletes
    // it, which sends the gun back to level 1 and its base statistics.
    if (prefs.HasKey(GunData::LevelKey(entry.name))) {
      LoadGun(entry.name);
    } else {
      entry.Level_Gun = 1;
      TakeBaseStats(entry, *record);
    }
  }
}

// A gun is owned if either the saved key or the record's flag says so; the entry and the record
// are then both marked, but no key is written. The pass only turns ownership on, so a missing key
// takes no gun away.
void MenuManager::Purchase_review() {
  const Prefs& prefs = Prefs::Current();
  for (GunsInfo& entry : gunStore) {
    const bool ownedByKey = prefs.HasKey(GunData::OwnershipKey(entry.name));
    if (GunData* record = FindGunDataByName(entry.name)) {
      if (ownedByKey || record->isPurchased) {
        entry.Purchased = true;
        record->isPurchased = true;
      }
    } else if (ownedByKey) {
      entry.Purchased = true;
    }
    Show(entry.Lucked.get(), !entry.Purchased);
  }
}

// Only the level is read back. ApplyLevel works the statistics out anew, so the damage, accuracy,
// rate and magazine keys written by SaveGun are not consulted here.
void MenuManager::LoadGun(std::string_view nameGun) {
  GunsInfo* entry = FindGunEntry(nameGun);
  if (!entry) return;
  GunData* record = FindGunDataByName(nameGun);
  const Prefs& prefs = Prefs::Current();
  const std::string levelKey = GunData::LevelKey(nameGun);
  if (prefs.HasKey(levelKey)) {
    entry->Level_Gun = prefs.GetInt(levelKey, 1);
    if (!record) return;
    record->ApplyLevel(entry->Level_Gun);
    TakeStats(*entry, *record);
  } else {
    if (!record) return;
    entry->Level_Gun = 1;
    TakeBaseStats(*entry, *record);
  }
}

void MenuManager::Open_Armory_Panel() {
  Show(CameraArmoryPanel.get(), true);
  engine::Ref<MenuManager> self(this);
  // The panel follows the camera by half a second and SelectGun adds its own 0.15, so the first
  // gun appears after about 0.65 seconds. The captured Ref is tested because the menu may be gone
  // by then.
  engine::Timer::After(gameObject(), OPEN_ARMORY_DELAY, [self] {
    if (!self) return;
    Show(self->ArmoryPanel.get(), true);
    self->SelectGun(0);
  });
}

void MenuManager::SelectGun(int numGun) {
  if (GunChangeAnimator) GunChangeAnimator->SetBool("ChangeGun", true);
  StartRoutine(ShowGun(numGun, true));
}

// The index changes only after the wait; until then SelectedGun still returns the previous gun,
// and the price and buying methods work on that one. The animator flag raised by SelectGun is
// lowered once the new model is in place.
engine::Routine MenuManager::ShowGun(int numGun, bool changeAnimation) {
  co_await engine::Wait(SHOW_GUN_DELAY);
  index_Id_Gun = numGun;
  ShowSelectedGun();
  if (changeAnimation && GunChangeAnimator) GunChangeAnimator->SetBool("ChangeGun", false);
}

void MenuManager::ShowSelectedGun() {
  for (GunsInfo& entry : gunStore) {
    Show(entry.Model_Gun.get(), false);
    SetText(entry.DisplayLevel.get(), std::to_string(entry.Level_Gun));
  }
  GunsInfo* entry = SelectedGun();
  if (!entry) return;
  Show(entry->Model_Gun.get(), true);
  SetBar(sliders_Params_Gun[0].get(), static_cast<float>(entry->damage));
  SetBar(sliders_Params_Gun[1].get(), static_cast<float>(entry->Accuracy));
  SetBar(sliders_Params_Gun[2].get(), entry->fireRate);
  SetBar(sliders_Params_Gun[3].get(), static_cast<float>(entry->Magazine));
  SetText(Text_NameGun.get(), entry->name);

  const GunData* record = FindGunDataByName(entry->name);
  if (entry->Purchased || (record && record->isPurchased)) {
    Show(Button_Purchas.get(), false);
    Show(Button_Upgrade_Gun.get(), true);
    SetLabel(Button_Upgrade_Gun.get(), std::to_string(GetCurrentUpgradeCost()) + Shape(" ارتقا"));
    SetText(NextLeveGunShow.get(), std::to_string(entry->Level_Gun + 1) + Shape(" ارتقا به سطح"));
  } else {
    Show(Button_Purchas.get(), true);
    Show(Button_Upgrade_Gun.get(), false);
    if (record) {
      // The pieces are joined in left-to-right screen order, the reverse of Persian reading order:
      // with a cost of 50 the label reads "buy with 50 gold". Without a record the button keeps
      // its old text.
      SetLabel(Button_Purchas.get(), Shape(" طلا ") + std::to_string(record->purchaseCost) + Shape(" خرید با "));
    }
  }
}

int32_t MenuManager::GetCurrentUpgradeCost() {
  GunsInfo* entry = SelectedGun();
  const GunData* record = entry ? FindGunDataByName(entry->name) : nullptr;
  return record ? record->GetUpgradeCost(entry->Level_Gun) : 0;
}

int32_t MenuManager::GetCurrentPurchaseCost() {
  GunsInfo* entry = SelectedGun();
  const GunData* record = entry ? FindGunDataByName(entry->name) : nullptr;
  return record ? record->purchaseCost : 0;
}

// A false result has a side effect: the shortage panel opens with the currency's name. An exact
// balance is enough, so 100 coins cover a cost of 100. The word must equal COIN_WORD or GOLD_WORD;
// other text, or no data manager, counts as a shortage.
bool MenuManager::CheckEnoughCurrency(int cost, std::string_view currencyType) {
  if (dataManager) {
    if (currencyType == COIN_WORD && dataManager->GetCoins() >= cost) return true;
    if (currencyType == GOLD_WORD && dataManager->GetGold() >= cost) return true;
  }
  GlobalPanelCoinGold(Trimmed(currencyType));
  return false;
}

// The checks come first and change neither gold nor ownership. Inside the transaction the record's
// flag, the gold and the ownership key change together; the entry, the sound and the event follow
// only once Commit has succeeded.
void MenuManager::Pardakht() {
  GunsInfo* entry = SelectedGun();
  if (!entry) return;
  const std::string name = entry->name;
  GunData* record = FindGunDataByName(name);
  if (!record) {
    engine::Log::Error("Gun data not found for: {}", name);
    return;
  }
  if (entry->Purchased || record->isPurchased) {
    engine::Log::Info("Gun {} is already purchased!", name);
    return;
  }
  const int32_t price = record->purchaseCost;
  if (!CheckEnoughCurrency(price, GOLD_WORD)) return;
  if (!dataManager || !record->CanBePurchased() || dataManager->GetGold() < price) {
    engine::Log::Info("Cannot purchase gun {}. Either not available or insufficient gold.", name);
    return;
  }

  ProfileTransaction purchase;
  int32_t remaining = 0;
  if (!combatStats->TryPurchaseGun(name, dataManager->GetGold(), remaining)) {
    engine::Log::Error("Failed to purchase gun: {}", name);
    return;
  }
  // Registered only after TryPurchaseGun has succeeded. False is the right value to restore, since
  // guns whose flag was already set were turned away above.
  purchase.OnUndo([record] { record->isPurchased = false; });
  dataManager->UseGold(price);
  Prefs::Current().SetInt(GunData::OwnershipKey(name), 1);
  Prefs::Current().Save();
  // The entry has not been touched at this point, so a failed commit needs no undo for it.
  if (!purchase.Commit()) {
    GlobalPanelMessage(ProfileTransaction::FAILED_TEXT);
    UpdateAllData();
    return;
  }

  if (soundManager) soundManager->UI_SFX(PURCHASE_SOUND);
  engine::Log::Info("Gun {0} purchased successfully! Remaining gold: {1}", name, remaining);
  entry->Purchased = true;
  Show(entry->Lucked.get(), false);
  SelectGun(index_Id_Gun);
  UpdateAllData();
  onGunPurchased.Invoke();
  engine::Log::Info("Gun {} purchased and UI updated!", name);
}

// Unlike in Pardakht, the entry changes before Commit, because SaveGun and UpdateCatalogByName
// read their values from it. That is why the entry needs an undo as well as the record.
void MenuManager::UpgradeParametrGun() {
  GunsInfo* entry = SelectedGun();
  if (!entry || !dataManager) return;
  GunData* record = FindGunDataByName(entry->name);
  if (!record) return;
  // Priced at the current level, before it is raised: going from 2 to 3 costs what GetUpgradeCost
  // gives for 2.
  const int32_t cost = record->GetUpgradeCost(entry->Level_Gun);
  if (dataManager->GetCoins() < cost) {
    // Called for its panel alone; the coins are already known to fall short, so the result is not
    // needed.
    CheckEnoughCurrency(cost, COIN_WORD);
    return;
  }

  ProfileTransaction upgrade;
  const GunsInfo entryBefore = *entry;
  const GunData recordBefore = *record;
  // The old values are captured as copies, but entry and record are pointers to the live objects,
  // so gunStore must not be resized before Commit.
  upgrade.OnUndo([entry, record, entryBefore, recordBefore] {
    *entry = entryBefore;
    *record = recordBefore;
  });
  dataManager->SpendCoins(cost);
  entry->Level_Gun += 1;
  record->ApplyLevel(entry->Level_Gun);
  TakeStats(*entry, *record);
  SaveGun(entry->name);
  UpdateCatalogByName(entry->name);
  const bool kept = upgrade.Commit();
  if (kept && soundManager) soundManager->UI_SFX(PURCHASE_SOUND);
  if (!kept) GlobalPanelMessage(ProfileTransaction::FAILED_TEXT);
  ShowSelectedGun();
  UpdateAllData();
  if (kept) onGunPurchased.Invoke();
}

void MenuManager::SaveGun(std::string_view nameGun) {
  GunsInfo* entry = FindGunEntry(nameGun);
  if (!entry) return;
  Prefs& prefs = Prefs::Current();
  prefs.SetFloat(GunData::DamageKey(nameGun), static_cast<float>(entry->damage));
  prefs.SetFloat(GunData::AccuracyKey(nameGun), static_cast<float>(entry->Accuracy));
  prefs.SetFloat(GunData::FireRateKey(nameGun), entry->fireRate);
  prefs.SetInt(GunData::MagazineKey(nameGun), entry->Magazine);
  prefs.SetInt(GunData::LevelKey(nameGun), entry->Level_Gun);
  prefs.Save();
}

// The reverse of TakeStats. Damage and accuracy return to the record as whole numbers, so a
// fraction it held is replaced; level and ownership are not copied.
void MenuManager::UpdateCatalogByName(std::string_view gunName) {
  if (!combatStats || combatStats->GunDatas.empty()) return;
  GunData* record = FindGunDataByName(gunName);
  GunsInfo* entry = FindGunEntry(gunName);
  if (!record || !entry) return;
  record->damage = static_cast<float>(entry->damage);
  record->accuracy = static_cast<float>(entry->Accuracy);
  record->fireRate = entry->fireRate;
  record->magazine = entry->Magazine;
  engine::Log::Info("Catalogue updated for gun {}", gunName);
}

void MenuManager::SyncAllGunsWithCatalog() {
  for (const GunsInfo& entry : gunStore) UpdateCatalogByName(entry.name);
  engine::Log::Info("All {} guns of the store synced with the catalogue", gunStore.size());
}

// Pairs the two lists by position, unlike UpdateCatalogByName: gun 2 of the store must be record 2
// of the catalogue. Only the lengths are checked, so with five records and eight guns index 5
// returns without a change.
void MenuManager::UpdateCatalogData(int gunIndex) {
  if (!combatStats || combatStats->GunDatas.empty()) return;
  if (gunIndex < 0 || gunIndex >= static_cast<int>(combatStats->GunDatas.size()) ||
      gunIndex >= static_cast<int>(gunStore.size())) {
    return;
  }
  GunData& record = combatStats->GunDatas[static_cast<size_t>(gunIndex)];
  const GunsInfo& entry = gunStore[static_cast<size_t>(gunIndex)];
  record.damage = static_cast<float>(entry.damage);
  record.accuracy = static_cast<float>(entry.Accuracy);
  record.fireRate = entry.fireRate;
  record.magazine = entry.Magazine;
  engine::Log::Info("Catalogue updated for gun {}", entry.name);
}

// Takes back the upgrades: the statistics and level keys go, while the ownership key stays, so
// Purchase_review still recognises a bought gun.
void MenuManager::ResetGunToDefaultByName(std::string_view gunName) {
  GunData* record = FindGunDataByName(gunName);
  GunsInfo* entry = record ? FindGunEntry(gunName) : nullptr;
  if (!entry) return;
  entry->Level_Gun = 1;
  record->ResetToPreload();
  TakeBaseStats(*entry, *record);
  Prefs& prefs = Prefs::Current();
  for (const std::string& key : {GunData::DamageKey(gunName), GunData::AccuracyKey(gunName),
                                 GunData::FireRateKey(gunName), GunData::MagazineKey(gunName),
                                 GunData::LevelKey(gunName)}) {
    prefs.DeleteKey(key);
  }
  prefs.Save();
}

void MenuManager::ResetGunToDefault(int gunIndex) {
  if (!combatStats || combatStats->GunDatas.empty()) return;
  // The index must fit both lists, since one position picks the record and the entry alike;
  // anything else returns before a key is deleted.
  if (gunIndex < 0 || gunIndex >= static_cast<int>(combatStats->GunDatas.size()) ||
      gunIndex >= static_cast<int>(gunStore.size())) {
    return;
  }
  const GunData& record = combatStats->GunDatas[static_cast<size_t>(gunIndex)];
  GunsInfo& entry = gunStore[static_cast<size_t>(gunIndex)];
  entry.damage = GunData::RoundStat(record.damage);
  entry.Accuracy = GunData::RoundStat(record.accuracy);
  entry.fireRate = static_cast<float>(GunData::RoundStat(record.fireRate));
  entry.Magazine = record.magazine;
  Prefs& prefs = Prefs::Current();
  for (const std::string& key : {GunData::DamageKey(entry.name), GunData::AccuracyKey(entry.name),
                                 GunData::FireRateKey(entry.name), GunData::MagazineKey(entry.name)}) {
    prefs.DeleteKey(key);
  }
  prefs.Save();
}

}  // namespace game
