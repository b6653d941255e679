/*
 * Drives the equipment shop panel from one table, in which each row ties an item name to its
 * picture, price, currency, stock getter and purchase operation. Start finds the profile, wires
 * the buttons and selects a first item. A click on an item stores its name in selectedItem, fills
 * the centre of the panel from the profile and then picks the action button. That button runs
 * BuyOrUpgrade, which works on selectedItem and selects the same item again afterwards, so the
 * panel shows the profile's values after the attempt.
 */
#include "game/progression/ShopManagerAdavat.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Shape.h"
#include "game/audio/SoundManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/profile/ProfileTransaction.h"
#include "game/progression/MenuManager.h"

namespace game {
namespace {

using engine::text::Shape;
using Shop = ShopManagerAdavat;

enum class Currency { Coins, Gold };

// One row of the shop. The upgrade flag decides which fields may be read: stockFormat is null for
// upgrades, maxLevel and levelLabel are null for bought items, so test the flag before using them.
struct Item {
  std::string_view name;
  bool upgrade;
  std::string_view displayName;
  Shop::Picture Shop::*icon;
  const char* stockFormat;                       // buy items
  int (PlayerDataManager::*stock)() const;       // count, or level for upgrades
  // A pointer to the profile's field, not a copy of the price, so each use reads the present
  // value.
  int PlayerDataManager::*price;
  Currency currency;
  // The result tells whether the item was really bought; it gates the sound and onPurchased.
  bool (PlayerDataManager::*operation)();
  int Shop::*maxLevel;                           // upgrade items
  Shop::TextRef Shop::*levelLabel;               // upgrade items
};

// Rows are found by name, so their order is free, but each name must equal the string that Start
// hands to the item's button.
const Item kItems[] = {
    {"Grenade", false, "نارنجک", &Shop::grenadeIcon, "{0}", &PlayerDataManager::GetGrenadeCount,
     &PlayerDataManager::grenadeCoinCost, Currency::Coins, &PlayerDataManager::BuyGrenade, nullptr, nullptr},
    {"Airstrike", false, "بمباران", &Shop::airstrikeIcon, "{0} ", &PlayerDataManager::GetAirstrikeCount,
     &PlayerDataManager::airstrikeGoldCost, Currency::Gold, &PlayerDataManager::BuyAirstrike, nullptr, nullptr},
    {"Gas", false, " نارنجک گاز خردل", &Shop::gasIcon, "{0}", &PlayerDataManager::GetMustardgasCount,
     &PlayerDataManager::GasGoldCost, Currency::Gold, &PlayerDataManager::BuyMustardgas, nullptr, nullptr},
    {"Medkit", false, "بسته سلامتی", &Shop::medkitIcon, "{0} ", &PlayerDataManager::GetMedkitCount,
     &PlayerDataManager::MedkitCoinCost, Currency::Coins, &PlayerDataManager::BuyMedkit, nullptr, nullptr},
    {"Ammo", false, "مهمات", &Shop::ammoIcon, "{0}", &PlayerDataManager::GetAmmoCount,
     &PlayerDataManager::AmmoCoinCost, Currency::Coins, &PlayerDataManager::BuyAmmo, nullptr, nullptr},
    {"Backpack", true, "کیف سلاح", &Shop::backpackIcon, nullptr, &PlayerDataManager::GetBackpackLevel,
     &PlayerDataManager::backpackGoldCost, Currency::Gold, &PlayerDataManager::UpgradeBackpack,
     &Shop::maxBackpackLevel, &Shop::backpakTextLevel},
    {"Defense", true, "سنگر دفاعی", &Shop::defenseIcon, nullptr, &PlayerDataManager::GetDefenseLevel,
     &PlayerDataManager::defenseGoldCost, Currency::Gold, &PlayerDataManager::UpgradeDefense, &Shop::maxDefenseLevel,
     &Shop::wallTextLevel},
};

// Exact, case-sensitive match. The pointer leads into the static table and stays valid; an unknown
// name gives null, which callers must test.
const Item* FindItem(std::string_view name) {
  for (const Item& item : kItems) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

// Returns the word unshaped: button labels pass it through Shape, the shortage panel gets it raw.
std::string_view Word(Currency c) { return c == Currency::Coins ? "سکه" : "طلا"; }

int Balance(const PlayerDataManager& p, Currency c) { return c == Currency::Coins ? p.GetCoins() : p.GetGold(); }

void SetText(engine::ui::Text* label, std::string text) {
  if (label) label->text = std::move(text);
}

void SetLabel(engine::ui::Button* button, std::string text) {
  if (button) SetText(button->GetComponentInChildren<engine::ui::Text>(true), std::move(text));
}

void Show(engine::ui::Button* button, bool on) {
  if (button) button->gameObject().SetActive(on);
}

}  // namespace

void ShopManagerAdavat::Start() {
  if (!dataManager) dataManager = PlayerDataManager::instance;
  if (!menuManager) menuManager = FindObjectOfType<MenuManager>(true);
  if (!soundManager) soundManager = FindObjectOfType<SoundManager>(true);
  // Without a profile the panel switches itself off before any listener is added, so no click
  // reaches it.
  if (!dataManager) {
    engine::Log::Error("PlayerDataManager پیدا نشد!");
    gameObject().SetActive(false);
    return;
  }
  engine::Ref<ShopManagerAdavat> self(this);
  const std::pair<ButtonRef, std::string_view> buttons[] = {
      {buttonGrenade, "Grenade"}, {buttonAirstrike, "Airstrike"}, {buttonBackpack, "Backpack"},
      {buttonDefense, "Defense"}, {buttonGas, "Gas"},             {buttonMedkit, "Medkit"},
      {buttonAmmo, "Ammo"}};
  for (const auto& [button, name] : buttons) {
    if (!button) continue;
    // The captured name is a view of a string literal, so it outlives this loop. The reference to
    // the panel is tested at each click because the button may outlast it.
    button->onClick.AddListener([self, name = name] {
      if (self) self->OnItemClicked(name);
    });
  }
  for (const ButtonRef& action : {buttonBuy, buttonUpgrade}) {
    if (!action) continue;
    action->onClick.AddListener([self] {
      if (self) self->BuyOrUpgrade();
    });
  }
  // Fills the panel at once, so selectedItem is not empty before the first click.
  OnItemClicked("Grenade");
}

void ShopManagerAdavat::OnItemClicked(std::string_view itemName) {
  selectedItem = std::string(itemName);
  const Item* item = FindItem(itemName);
  if (item && dataManager) {
    const PlayerDataManager& p = *dataManager;
    const int stock = (p.*item->stock)();
    const int price = p.*item->price;
    if (centerIcon) centerIcon->sprite = this->*item->icon;
    SetText(DisplayName.get(), Shape(item->displayName));
    if (!item->upgrade) {
      // The format comes from the table at run time, hence fmt::runtime.
      SetText(centerText.get(), fmt::format(fmt::runtime(item->stockFormat), stock));
      SetLabel(buttonBuy.get(), Shape(Word(item->currency)) + std::to_string(price));
    } else {
      // Level 2 of 5 reads "2 / 5", and the next-level line below then names 3.
      SetText(centerText.get(), fmt::format("{0} / {1}", stock, this->*item->maxLevel));
      SetLabel(buttonUpgrade.get(), Shape("طلا") + std::to_string(price));
      SetText(NextLevel.get(), std::to_string(stock + 1) + Shape("ارتقا به سطح"));
      SetText((this->*item->levelLabel).get(), std::to_string(stock));
    }
  }
  // Runs for an unknown name too, which leaves all three action buttons hidden.
  UpdateButtonStates();
}

void ShopManagerAdavat::UpdateButtonStates() {
  if (selectedItem.empty()) return;
  Show(buttonBuy.get(), false);
  Show(buttonUpgrade.get(), false);
  Show(buttonComplete.get(), false);
  const Item* item = FindItem(selectedItem);
  if (!item) return;
  engine::ui::Button* action = buttonBuy.get();
  if (item->upgrade) {
    // With a maximum of 5, level 4 still shows the upgrade button and level 5 the complete marker.
    const bool below = dataManager && (dataManager.get()->*item->stock)() < this->*item->maxLevel;
    action = below ? buttonUpgrade.get() : buttonComplete.get();
  }
  Show(action, true);
  // The buy and upgrade buttons look spent while the balance is short.
  for (engine::ui::Button* button : {buttonBuy.get(), buttonUpgrade.get()}) {
    auto* image = button ? button->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) continue;
    // The normal colour is taken once, before the first tint is written; read later, it could be
    // the unaffordable colour. Both buttons share the colour of the first one that has an image.
    if (!actionColorKnown_) {
      actionColor_ = image->color;
      actionColorKnown_ = true;
    }
    const bool affordable = dataManager && Balance(*dataManager, item->currency) >= dataManager.get()->*item->price;
    image->color = affordable ? actionColor_ : unaffordableColor;
  }
}

// The conditions are checked again here, since the action button stays pressable when the balance
// is short.
void ShopManagerAdavat::BuyOrUpgrade() {
  if (selectedItem.empty() || !dataManager) return;
  const Item* item = FindItem(selectedItem);
  if (!item) return;
  PlayerDataManager& p = *dataManager;
  // The complete marker stands for the top level; nothing past it is sold.
  if (item->upgrade && (p.*item->stock)() >= this->*item->maxLevel) return;
  // Comes after the level check, so an item at its top level never brings up the shortage panel. A
  // balance equal to the price is enough.
  if (Balance(p, item->currency) < p.*item->price) {
    if (menuManager) menuManager->GlobalPanelCoinGold(Word(item->currency));
    return;
  }
  // Opened before the operation and committed after it, so the purchase counts only once Commit
  // succeeds.
  ProfileTransaction purchase;
  const bool bought = (p.*item->operation)();
  if (!purchase.Commit()) {
    if (menuManager) menuManager->GlobalPanelMessage(ProfileTransaction::FAILED_TEXT);
    // A failed commit skips the sound and the event, but the panel is still redrawn from the
    // profile.
    OnItemClicked(selectedItem);
    return;
  }
  if (bought) {
    if (soundManager) soundManager->UI_SFX(item->currency == Currency::Coins ? 4 : 5);
    onPurchased.Invoke();
  }
  OnItemClicked(selectedItem);
  if (menuManager) menuManager->UpdateAllData();
}

}  // namespace game
