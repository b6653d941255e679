/*
 * Builds the menu's three shops, for guns, equipment and allies, as full-screen panels that start
 * switched off, and hooks up the buttons that open them. BuildMenuShops runs once, after the menu
 * hub exists, because the shops look up the hub's columns, store button and header by path and
 * read the player profile and the gun catalogue as they are built. Widgets made here are handed as
 * pointers to MenuManager, ShopManagerAdavat and FriendShop, which fill and drive them later.
 * Small behaviours on each panel keep the rest of the screen in step: opening a panel hides the
 * menu columns and may switch on a bench camera, and closing it reverses both.
 */
#include "content/MenuShops.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "content/AllyCatalog.h"
#include "content/GunModels.h"
#include "content/MenuStyle.h"
#include "content/UiFactory.h"
#include "content/Visuals.h"
#include "content/kit/Palette.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/VirtualCamera.h"
#include "engine/text/Shape.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/arsenal/CombatStatsSO.h"
#include "game/arsenal/ModelRotator.h"
#include "game/audio/SoundManager.h"
#include "game/enemies/FriendShop.h"
#include "game/enemies/FriendsStatsSO.h"
#include "game/interface/DisableTimer.h"
#include "game/interface/UIAnimator.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MenuManager.h"
#include "game/progression/ShopManagerAdavat.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::text::Shape;
using engine::ui::TextAnchor;
using ui::Box;
using namespace kit::palette;
using namespace style;


// Where the shops' benches stand, well below the coast, each in a walnut room of its own.
constexpr glm::vec3 kArmoryBench{0.f, -60.f, 0.f};
// The stands lie 20 apart on x and a room reaches 6 to either side of its centre, so the two rooms
// span -6 to 6 and 14 to 26 and never meet. A wider room needs a wider step here.
constexpr glm::vec3 kAllyStand{20.f, -60.f, 0.f};

// While a shop is open the menu's own columns step aside, and its camera looks at its bench.
class ShopScreen : public engine::Behaviour {
 public:
  // Closing the shop switches every one of these on, whatever its state was before, so list only
  // objects that belong on the menu when no shop is open.
  std::vector<engine::Ref<GameObject>> hidden;
  // May stay empty: the equipment shop has no bench and leaves it unset, so the menu's view stays
  // as it is behind that panel.
  engine::Ref<GameObject> camera;

  // The panel is built switched off and the fields above are filled right after AddComponent, so
  // they are ready by the time the first opening gets here.
  void OnEnable() override { Swap(true); }
  // The close button relies on this: it only switches the panel off, and the columns and the
  // camera are put back from here.
  void OnDisable() override { Swap(false); }

 private:
  // The two sides are always opposite: while the shop is open the columns are off and the camera
  // is on.
  void Swap(bool open) {
    for (auto& object : hidden) {
      if (object) object->SetActive(!open);
    }
    if (camera) camera->SetActive(open);
  }
};

// A next-level caption is shown only with the upgrade button it belongs to: a gun not owned,
// an item bought by the piece and an upgrade at its top have no next level.
class ShownWith : public engine::Behaviour {
 public:
  engine::Ref<GameObject> leader;
  engine::Ref<GameObject> follower;

  // Copies the leader's state each frame, so whoever switches the button need not know about the
  // caption. Running late in the frame lets it pick up a switch made during the same frame's
  // updates.
  void LateUpdate() override {
    if (!leader || !follower) return;
    // The comparison keeps SetActive from being called on frames where nothing changed.
    if (follower->activeSelf() != leader->activeSelf()) follower->SetActive(leader->activeSelf());
  }
};

// A price button looks spent while the purse is short; it stays pressable, so that the
// shortage panel can say what is missing.
class LooksAffordable : public engine::Behaviour {
 public:
  std::vector<std::pair<engine::Ref<engine::ui::Image>, glm::vec4>> buttons;  // with their own colours
  // An empty test counts as affordable.
  std::function<bool()> affordable;

  void LateUpdate() override {
    const bool can = !affordable || affordable();
    for (auto& [image, colour] : buttons) {
      // Always worked out from the stored colour, not from the image's present one, so the dimming
      // does not build up frame after frame. A channel of 1.0 becomes 0.65 and one of 0 becomes
      // 0.2, which pulls every colour towards a dull grey; alpha is kept.
      if (image) image->color = can ? colour : glm::vec4(glm::vec3(colour) * 0.45f + 0.2f, colour.a);
    }
  }
};

// Puts one test over a group of buttons, which then brighten and dim together. The host should be
// the panel, so that the check runs only while the shop is open.
void Affordable(GameObject& host, std::initializer_list<engine::ui::Button*> buttons, std::function<bool()> test) {
  auto* look = host.AddComponent<LooksAffordable>();
  for (engine::ui::Button* b : buttons) {
    auto* image = b->GetComponent<engine::ui::Image>();
    // The colour is taken now as the button's normal one, so call this after the button has its
    // final colour. Each button must carry an Image, as it is read without a test.
    look->buttons.emplace_back(image, image->color);
  }
  look->affordable = std::move(test);
}

// The host must be an object that stays on while the pair changes, here the shop panel. Placed on
// the follower, the link would stop with it and could never switch it on again.
void ShowWith(GameObject& host, GameObject& leader, GameObject& follower) {
  auto* link = host.AddComponent<ShownWith>();
  link->leader = &leader;
  link->follower = &follower;
}

// The maximum is in the units of the values the bar will be given: the armory passes raw figures
// such as 120 for damage, the ally shop passes 1 and so expects shares from 0 to 1.
engine::ui::Slider& StatBar(Transform& parent, std::string_view name, const Box& box, float maximum) {
  engine::ui::Slider& bar = ui::Bar(parent, name, box, kButtonOlive);
  bar.SetMaxValue(maximum);
  return bar;
}

// A purchase kept: a stamp pops up over the panel and goes by itself.
GameObject& Stamp(Transform& parent, const Box& box) {
  // Built switched off, so nothing shows until a purchase switches it on through Replay. It takes
  // no raycasts, so the controls beneath can still be pressed while it is up.
  engine::ui::Image& back = ui::Panel(parent, "Purchased", box, kButtonOlive, false);
  back.raycastTarget = false;
  Caption(back.transform(), "Text", ui::kFill, "خرید انجام شد!", 44, TextAnchor::MiddleCenter, kPaper);
  auto* pop = back.gameObject().AddComponent<game::UIAnimator>();
  pop->animationType = game::UIAnimator::AnimationType::Scale;
  pop->duration = 0.35f;
  pop->playOnStart = true;
  back.gameObject().AddComponent<game::DisableTimer>()->TimerDisable = 1.2f;
  return back.gameObject();
}

// Makes a listener that shows the object from its beginning. Switching on something already on
// would change nothing, so it goes off first; a second purchase made while the stamp is still up
// then starts it afresh. The ref is tested at call time, because the listener may outlive the
// object.
std::function<void()> Replay(GameObject& object) {
  engine::Ref<GameObject> ref(&object);
  return [ref] {
    if (!ref) return;
    ref->SetActive(false);
    ref->SetActive(true);
  };
}

// A coin or a gold piece before an amount.
void Coin(Transform& parent, const Box& box, bool gold) {
  // The flag picks the object's name, the disc's colour and the letter on it, which is the first
  // letter of the Persian word for gold or for coin. It only draws: it does not decide which purse
  // is charged.
  engine::ui::Image& disc = ui::Panel(parent, gold ? "GoldIcon" : "CoinIcon", box, gold ? kGold : kAccent);
  disc.raycastTarget = false;
  Caption(disc.transform(), "Mark", ui::kFill, gold ? "ط" : "س", 24, TextAnchor::MiddleCenter,
          {0.2f, 0.14f, 0.05f, 1.f});
}

// The full-screen panel under the header, built switched off.
engine::ui::Image& ShopPanel(Transform& canvas, std::string_view name, bool seeThrough) {
  // Stretched over the canvas, 120 shorter and shifted 60 down, which leaves the strip at the top
  // free for the header and keeps the bottom edge flush. On a canvas 1080 high the panel takes the
  // lower 960. Shops with a bench pass seeThrough so that the 3D room shows behind their widgets;
  // otherwise the menu is darkened by 55 percent black.
  engine::ui::Image& panel = ui::Panel(canvas, name, {{0.f, 0.f}, {1.f, 1.f}, {0.f, -60.f}, {0.f, -120.f}},
                                       seeThrough ? glm::vec4(0.f) : glm::vec4(0.f, 0.f, 0.f, 0.55f), false);
  // The group starts fully transparent, and the fade below raises it to 1. Without that animator
  // the panel would open but stay invisible.
  panel.gameObject().AddComponent<engine::ui::CanvasGroup>()->alpha = 0.f;
  auto* fade = panel.gameObject().AddComponent<game::UIAnimator>();
  fade->animationType = game::UIAnimator::AnimationType::Fade;
  fade->targetVector = {1.f, 1.f, 1.f};
  fade->duration = 0.25f;
  fade->playOnStart = true;
  return panel;
}

void CloseButton(Transform& panel, engine::Ref<game::SoundManager> sounds) {
  // The button is a child of the panel it closes, so the click holds a ref and tests it instead of
  // keeping a bare pointer.
  engine::Ref<GameObject> self(&panel.gameObject());
  MenuButton(panel, "Close", {{0.f, 1.f}, {0.f, 1.f}, {130.f, -55.f}, {200.f, 70.f}}, "بازگشت", kDanger,
             WithSound(sounds, kBack, [self] {
               if (self) self->SetActive(false);
             }),
             34);
}

// A walnut room around a bench, lit by the day through its open top.
void Room(glm::vec3 centre) {
  // The side where z is negative has no wall, and the shop cameras look in from there. Floor and
  // side walls reach z = -6 from the centre, so a camera at -5.6 still stands inside. The top of
  // the floor is at -1.1, half its thickness of 0.2 above -1.2, which is the height the ally
  // figures stand at.
  auto wood = engine::Material::Colored({0.23f, 0.15f, 0.09f, 1.f}, "ShopWall");
  auto floor = engine::Material::Colored({0.14f, 0.11f, 0.08f, 1.f}, "ShopFloor");
  GameObject& room = GameObject::Create("ShopRoom");
  room.transform().SetPosition(centre);
  Transform& t = room.transform();
  visuals::Solid("Back", engine::Mesh::Box({12.f, 8.f, 0.2f}), wood, {0.f, 1.f, 3.f}, &t);
  visuals::Solid("Left", engine::Mesh::Box({0.2f, 8.f, 10.f}), wood, {-5.f, 1.f, -1.f}, &t);
  visuals::Solid("Right", engine::Mesh::Box({0.2f, 8.f, 10.f}), wood, {5.f, 1.f, -1.f}, &t);
  visuals::Solid("Floor", engine::Mesh::Box({12.f, 0.2f, 10.f}), floor, {0.f, -1.2f, -1.f}, &t);
  visuals::Solid("Ceiling", engine::Mesh::Box({12.f, 0.2f, 10.f}), wood, {0.f, 4.5f, -1.f}, &t);
}

GameObject& ShopCamera(std::string_view name, glm::vec3 at, glm::vec3 lookAt) {
  // Created switched off. ShopScreen switches it on with its panel, so its priority of 20 counts
  // only while that shop is open.
  GameObject& camera = GameObject::Create(name, nullptr, false);
  camera.transform().SetPosition(at);
  camera.transform().LookAt(lookAt);
  auto* virtualCamera = camera.AddComponent<engine::VirtualCamera>();
  virtualCamera->priority = 20;
  virtualCamera->fieldOfView = 50.f;  // the menu camera's
  return camera;
}

// Collects the columns once, while a shop is being built, so the hub has to exist by then. A path
// that finds nothing is left out, and a renamed column would simply stay visible behind the open
// shops.
std::vector<engine::Ref<GameObject>> MenuColumns() {
  std::vector<engine::Ref<GameObject>> columns;
  for (const char* path : {"Menu/Missions Slot", "Menu/Achievements Slot", "Menu/Commands Slot", "Menu/DailyReward",
                           "Menu/LuckyDraw", "Menu/LuckyWheel", "Menu/Leaderboard"}) {
    if (GameObject* column = GameObject::Find(path)) columns.push_back(column);
  }
  return columns;
}

// --- The armory ----------------------------------------------------------------------------

void Armory(game::MenuManager& m, engine::Ref<game::SoundManager> sounds, Transform& canvas,
            std::vector<engine::Ref<GameObject>>& closable) {
  // See-through, because the gun on the bench is seen behind the panel.
  engine::ui::Image& panel = ShopPanel(canvas, "ArmoryPanel", true);
  Transform& p = panel.transform();
  m.ArmoryPanel = &panel.gameObject();

  // The bench: every gun on its own turntable, one shown at a time.
  Room(kArmoryBench);
  visuals::Solid("Bench", engine::Mesh::Box({2.2f, 0.08f, 1.f}), engine::Material::Colored({0.3f, 0.19f, 0.1f, 1.f}),
                 kArmoryBench + glm::vec3(0.f, -0.25f, 0.f));
  // Eye and target share the same x offset of -0.28, so the view runs straight along z while the
  // gun sits off centre, clear of the stats column.
  GameObject& camera = ShopCamera("CameraArmoryPanel", kArmoryBench + glm::vec3(-0.28f, 0.2f, -1.4f),
                                  kArmoryBench + glm::vec3(-0.28f, -0.02f, 0.f));
  m.CameraArmoryPanel = &camera;
  auto* screen = panel.gameObject().AddComponent<ShopScreen>();
  screen->hidden = MenuColumns();
  screen->camera = &camera;

  // The stand beside the model: name, bars, the price and the action.
  engine::ui::Image& column = ui::Panel(p, "Stats", {{0.f, 1.f}, {0.f, 1.f}, {420.f, -430.f}, {720.f, 660.f}}, kWindow);
  Transform& c = column.transform();
  Caption(c, "Title", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -50.f}, {-60.f, 70.f}}, "اسلحه خانه", 50, TextAnchor::MiddleRight,
          kAccent);
  m.Text_NameGun = &ui::Label(c, "GunName", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -125.f}, {-60.f, 60.f}}, "", 40,
                              TextAnchor::MiddleCenter, kPaper);
  m.Text_NameGun->raycastTarget = false;
  // Each row holds a caption and the bar's maximum: damage, accuracy, rate of fire and magazine.
  // The position in this list is also the index in sliders_Params_Gun, so a change of order here
  // must be matched where those sliders are filled.
  const std::array<std::pair<const char*, float>, 4> stats{
      {{"آسیب", 120.f}, {"دقت", 100.f}, {"سرعت شلیک", 14.f}, {"خشاب", 60.f}}};
  for (size_t i = 0; i < stats.size(); ++i) {
    // Rows go down in steps of 80 from the column's top: -210, -290, -370 and -450.
    const float y = -210.f - 80.f * static_cast<float>(i);
    Caption(c, "StatName", {{1.f, 1.f}, {1.f, 1.f}, {-130.f, y}, {220.f, 50.f}}, stats[i].first, 34);
    m.sliders_Params_Gun[i] =
        &StatBar(c, "StatBar", {{0.f, 1.f}, {1.f, 1.f}, {-140.f, y}, {-340.f, 26.f}}, stats[i].second);
  }
  m.NextLeveGunShow = &Caption(c, "NextLevel", {{0.f, 0.f}, {1.f, 0.f}, {0.f, 150.f}, {-60.f, 50.f}}, "", 34,
                               TextAnchor::MiddleCenter, kAccent);
  engine::Ref<game::MenuManager> hub(&m);
  // Turns a MenuManager method without arguments into a click action that does nothing once the
  // hub is gone. Both the ref and the method pointer are captured by value, so the action may
  // outlive this function.
  auto op = [hub](void (game::MenuManager::*f)()) {
    return [hub, f] {
      if (hub) (hub.get()->*f)();
    };
  };
  // Purchase and Upgrade take the very same box, so only one of them should be active at a time.
  // Their captions start empty and are reached through the pointers kept in the hub.
  m.Button_Purchas = &MenuButton(c, "Purchase", {{0.5f, 0.f}, {0.5f, 0.f}, {0.f, 70.f}, {520.f, 96.f}}, "", kButtonOlive,
                                 op(&game::MenuManager::Pardakht), 38);
  Coin(m.Button_Purchas->transform(), {{0.f, 0.5f}, {0.f, 0.5f}, {45.f, 0.f}, {50.f, 50.f}}, true);
  m.Button_Upgrade_Gun = &MenuButton(c, "Upgrade", {{0.5f, 0.f}, {0.5f, 0.f}, {0.f, 70.f}, {520.f, 96.f}}, "", kButtonKhaki,
                                     op(&game::MenuManager::OnUpgradeButtonClick), 38);
  Coin(m.Button_Upgrade_Gun->transform(), {{0.f, 0.5f}, {0.f, 0.5f}, {45.f, 0.f}, {50.f, 50.f}}, false);
  // The link sits on the panel, so it goes on working while the upgrade button or the caption is
  // off.
  ShowWith(panel.gameObject(), m.Button_Upgrade_Gun->gameObject(), m.NextLeveGunShow->gameObject());
  // Which button is active tells which purse to compare. With Upgrade active, a cost of 300 and
  // 250 coins in the purse, both buttons dim, however much gold there is; with Purchase active
  // only gold counts. Without a hub or a profile the buttons keep their full colour.
  Affordable(panel.gameObject(), {m.Button_Purchas.get(), m.Button_Upgrade_Gun.get()}, [hub] {
    const game::PlayerDataManager* p = game::PlayerDataManager::instance.get();
    if (!hub || !p) return true;
    const bool upgrade = hub->Button_Upgrade_Gun && hub->Button_Upgrade_Gun->gameObject().activeSelf();
    return upgrade ? p->GetCoins() >= hub->GetCurrentUpgradeCost() : p->GetGold() >= hub->GetCurrentPurchaseCost();
  });

  // The guns along the bottom, newest on the right as the catalogue lists them.
  ui::ScrollList list = ui::ScrollingList(p, "Guns", {{0.f, 0.f}, {1.f, 0.f}, {0.f, 110.f}, {-80.f, 180.f}}, kWindow,
                                          16.f, {16, 16, 16, 16}, true);
  list.scroll.movementType = engine::ui::ScrollRect::MovementType::Elastic;
  // The catalogue must be set on the hub before this runs. Without one the count is 0, and the
  // shop opens with an empty row.
  const game::CombatStatsSO* catalogue = m.combatStats.get();
  const size_t count = catalogue ? catalogue->GunDatas.size() : 0;
  for (size_t i = 0; i < count; ++i) {
    // This one string is the card's title, the key GunModel builds the model from and the text
    // searched for "(Pistol)" below, so renaming a gun in the catalogue can change its model,
    // place and size too.
    const std::string& name = catalogue->GunDatas[i].displayName;
    game::GunsInfo entry;
    entry.name = name;

    // The rotator sits on the turntable and the gun hangs below it as a child, so the gun's own
    // offset can decide which point it turns about. All turntables stand on the same spot and
    // start switched off; the hub gets each one through Model_Gun.
    GameObject& turntable = GameObject::Create(name + " Stand", nullptr, false);
    turntable.transform().SetPosition(kArmoryBench);
    turntable.AddComponent<game::ModelRotator>();
    GameObject& model = GunModel(turntable.transform(), name);
    const bool pistol = name.find("(Pistol)") != std::string::npos;
    // The offset is in the turntable's space, so the doubling below does not stretch it. If the
    // pistol's scale changes, -0.08 has to be chosen again to keep it turning about its middle.
    model.transform().SetLocalPosition({pistol ? -0.08f : -0.17f, 0.f, 0.f});  // turns about its middle
    if (pistol) model.transform().SetLocalScale(glm::vec3(2.f));  // a revolver would be lost on the bench
    entry.Model_Gun = &turntable;

    // Cards and gunStore entries are added in catalogue order, one for each gun, so this index
    // means the same gun in all three as long as gunStore was empty at the start.
    const int index = static_cast<int>(i);
    engine::ui::Button& card = MenuButton(list.content, "Gun " + std::to_string(i), {{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {330.f, 0.f}}, "",
                                          kRow, WithSound(sounds, kClick, [hub, index] {
                                            if (hub) hub->SelectGun(index);
                                          }));
    Transform& k = card.transform();
    engine::ui::Text& title = ui::Label(k, "Name", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -32.f}, {-16.f, 50.f}}, name, 22,
                                        TextAnchor::MiddleCenter, kPaper);
    title.raycastTarget = false;
    Caption(k, "LevelWord", {{0.5f, 0.f}, {0.5f, 0.f}, {40.f, 40.f}, {100.f, 50.f}}, "سطح", 28,
            TextAnchor::MiddleCenter, kAccent);
    entry.DisplayLevel = &ui::Label(k, "Level", {{0.5f, 0.f}, {0.5f, 0.f}, {-40.f, 40.f}, {80.f, 50.f}}, "1", 32,
                                    TextAnchor::MiddleCenter, kAccent);
    entry.DisplayLevel->raycastTarget = false;
    // Covers the whole card, title and level included. It takes no raycasts, so the card of a
    // locked gun can still be pressed to select it, which is needed before it can be bought.
    engine::ui::Image& lock = ui::Panel(k, "Lock", ui::kFill, kInk);
    lock.raycastTarget = false;
    Caption(lock.transform(), "Text", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 8.f}, {200.f, 40.f}}, "قفل", 32,
            TextAnchor::MiddleCenter, kDanger);
    entry.Lucked = &lock;
    // Added last, because the list gets a copy: fields set on entry after this would not reach the
    // hub.
    m.gunStore.push_back(entry);
  }
  Caption(p, "Drag", {{1.f, 0.f}, {1.f, 0.f}, {-300.f, 240.f}, {520.f, 50.f}}, "برای چرخاندن اسلحه بکشید", 30,
          TextAnchor::MiddleCenter, kPaper);
  GameObject& stamp = Stamp(p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {240.f, -200.f}, {560.f, 100.f}});
  // The stamp answers the hub's purchase event and not the click, so pressing the button with too
  // little gold does not show it by itself.
  m.onGunPurchased.AddListener(Replay(stamp));
  CloseButton(p, sounds);
  closable.push_back(&panel.gameObject());

  // The commands column's store button opens it.
  if (GameObject* store = GameObject::Find("Menu/Commands Slot/Commands/GunStore")) {
    auto* button = store->GetComponent<engine::ui::Button>();
    button->interactable = true;
    button->onClick.AddListener(WithSound(sounds, kOpen, op(&game::MenuManager::Open_Armory_Panel)));
    if (engine::Transform* label = store->transform().Find("Label")) {
      // The text goes straight into the component here, so the Persian has to pass through Shape
      // first to have its letters joined and ordered for display.
      label->gameObject().GetComponent<engine::ui::Text>()->text = Shape("اسلحه خانه");
    }
  }
}

// --- The equipment shop ---------------------------------------------------------------------

struct EquipmentItem {
  // Names the tile object and, after "equipment_", the picture: "Gas" looks up "equipment_Gas".
  // Players see the label instead.
  const char* name;
  const char* label;
  // Chooses the icon beside the price and nothing more, so it must agree with the purse that the
  // price field is meant for.
  bool gold;
  // A pointer to the profile's field, not a number, so the table can be constant while the price
  // is read from the live profile when the tile is built.
  int game::PlayerDataManager::*price;
};

// The order is fixed: EquipmentShop hands the tiles to the shop by index, 0 for the grenade up to
// 6 for the defence. Moving a row without moving those assignments would put one item's picture
// and price on another's button. The count of 7 is also written out there.
const EquipmentItem kEquipment[] = {
    {"Grenade", "نارنجک", false, &game::PlayerDataManager::grenadeCoinCost},
    {"Airstrike", "بمباران", true, &game::PlayerDataManager::airstrikeGoldCost},
    {"Gas", "گاز خردل", true, &game::PlayerDataManager::GasGoldCost},
    {"Medkit", "بسته سلامتی", false, &game::PlayerDataManager::MedkitCoinCost},
    {"Ammo", "مهمات", false, &game::PlayerDataManager::AmmoCoinCost},
    {"Backpack", "کیف سلاح", true, &game::PlayerDataManager::backpackGoldCost},
    {"Defense", "سنگر دفاعی", true, &game::PlayerDataManager::defenseGoldCost},
};

GameObject& EquipmentShop(engine::Ref<game::SoundManager> sounds, Transform& canvas,
                          std::vector<engine::Ref<GameObject>>& closable) {
  engine::ui::Image& panel = ShopPanel(canvas, "ShopAdavat", false);
  Transform& p = panel.transform();
  // No camera is set: this shop has no bench, and its panel darkens the menu behind it.
  panel.gameObject().AddComponent<ShopScreen>()->hidden = MenuColumns();
  auto* shop = panel.gameObject().AddComponent<game::ShopManagerAdavat>();

  engine::ui::Image& window = ui::Panel(p, "Window", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -40.f}, {1640.f, 840.f}}, kWindow);
  Transform& w = window.transform();
  Caption(w, "Title", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -55.f}, {-80.f, 80.f}}, "تجهیزات جنگی", 52, TextAnchor::MiddleRight,
          kAccent);

  // The items, two columns on the right.
  // The prices are the profile's, which the menu's lasting managers bring before this.
  const game::PlayerDataManager* profile = game::PlayerDataManager::instance.get();
  std::array<engine::ui::Button*, 7> buttons{};
  std::array<engine::ui::Text*, 7> costs{};
  std::array<std::shared_ptr<const engine::ui::Sprite>, 7> pictures{};
  for (size_t i = 0; i < 7; ++i) {
    const EquipmentItem& item = kEquipment[i];
    // Even indices fill the right column and odd ones the left, each pair one row lower. Item 5
    // lands at x = -640, y = -500; item 6 is alone in the fourth row at -240, -650. Steps of 400
    // by 150 around tiles of 380 by 130 leave gaps of 20.
    const float x = -240.f - 400.f * static_cast<float>(i % 2);
    const float y = -200.f - 150.f * static_cast<float>(i / 2);
    // The click set here only plays a sound. Choosing the item is left to the shop component,
    // which receives the button below.
    engine::ui::Button& tile =
        MenuButton(w, item.name, {{1.f, 1.f}, {1.f, 1.f}, {x, y}, {380.f, 130.f}}, "", kRow, WithSound(sounds, kClick));
    Transform& t = tile.transform();
    // The sprite is shared: the tile shows it, and the shop component keeps it as the item's icon
    // for the large picture.
    pictures[i] = engine::ui::Sprite::Named(std::string("equipment_") + item.name, {128.f, 128.f});
    engine::ui::Image& picture =
        ui::Panel(t, "Picture", {{1.f, 0.5f}, {1.f, 0.5f}, {-65.f, 0.f}, {100.f, 100.f}}, glm::vec4(1.f));
    picture.sprite = pictures[i];
    picture.raycastTarget = false;
    Caption(t, "Name", {{0.f, 0.5f}, {1.f, 1.f}, {-70.f, 0.f}, {-160.f, 0.f}}, item.label, 32);
    // Written once, from the price at building time, and left empty without a profile. Any later
    // change has to go through the cost pointers given to the shop.
    costs[i] = &ui::Label(t, "Cost", {{0.f, 0.f}, {1.f, 0.5f}, {-40.f, 0.f}, {-230.f, 0.f}},
                          profile ? std::to_string(profile->*item.price) : "", 30, TextAnchor::MiddleRight, kPaper);
    costs[i]->raycastTarget = false;
    Coin(t, {{0.f, 0.f}, {0.f, 0.f}, {60.f, 32.f}, {40.f, 40.f}}, item.gold);
    buttons[i] = &tile;
  }
  // From here on the indices follow the rows of kEquipment.
  shop->buttonGrenade = buttons[0];
  shop->buttonAirstrike = buttons[1];
  shop->buttonGas = buttons[2];
  shop->buttonMedkit = buttons[3];
  shop->buttonAmmo = buttons[4];
  shop->buttonBackpack = buttons[5];
  shop->buttonDefense = buttons[6];
  shop->grenadeCostText = costs[0];
  shop->airstrikeCostText = costs[1];
  shop->gasCostText = costs[2];
  shop->medkitCostText = costs[3];
  shop->ammoCostText = costs[4];
  shop->backpackCostText = costs[5];
  shop->defenseCostText = costs[6];
  shop->grenadeIcon = pictures[0];
  shop->airstrikeIcon = pictures[1];
  shop->gasIcon = pictures[2];
  shop->medkitIcon = pictures[3];
  shop->ammoIcon = pictures[4];
  shop->backpackIcon = pictures[5];
  shop->defenseIcon = pictures[6];
  // Only the backpack and the defence, tiles 5 and 6, get a level in their corner; the other five
  // items have none.
  shop->backpakTextLevel = &ui::Label(buttons[5]->transform(), "Level", {{0.f, 1.f}, {0.f, 1.f}, {40.f, -32.f}, {60.f, 40.f}},
                                      "1", 30, TextAnchor::MiddleCenter, kAccent);
  shop->wallTextLevel = &ui::Label(buttons[6]->transform(), "Level", {{0.f, 1.f}, {0.f, 1.f}, {40.f, -32.f}, {60.f, 40.f}},
                                   "1", 30, TextAnchor::MiddleCenter, kAccent);

  // The chosen item on the left: picture, name, stock or level, and the one action.
  engine::ui::Image& stage = ui::Panel(w, "Chosen", {{0.f, 0.5f}, {0.f, 0.5f}, {400.f, -40.f}, {680.f, 680.f}}, kRow);
  stage.raycastTarget = false;
  Transform& s = stage.transform();
  shop->centerIcon = &ui::Panel(s, "Picture", {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, -150.f}, {220.f, 220.f}}, glm::vec4(1.f));
  shop->centerIcon->raycastTarget = false;
  shop->centerIcon->preserveAspect = true;
  shop->DisplayName = &Caption(s, "Name", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -310.f}, {-40.f, 70.f}}, "", 46,
                               TextAnchor::MiddleCenter, kAccent);
  shop->centerText = &ui::Label(s, "Stock", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -385.f}, {-40.f, 60.f}}, "", 44,
                                TextAnchor::MiddleCenter, kPaper);
  shop->centerText->raycastTarget = false;
  shop->NextLevel = &Caption(s, "NextLevel", {{0.f, 0.f}, {1.f, 0.f}, {0.f, 170.f}, {-40.f, 50.f}}, "", 32,
                             TextAnchor::MiddleCenter, kPaper);
  // Buy, Upgrade and Complete share this one box, so only one should be active for the chosen
  // item. Buy and Upgrade get no action here; the shop component reaches them through its
  // pointers.
  const Box action{{0.5f, 0.f}, {0.5f, 0.f}, {0.f, 80.f}, {440.f, 96.f}};
  shop->buttonBuy = &MenuButton(s, "Buy", action, "", kButtonOlive, {}, 38);
  shop->buttonUpgrade = &MenuButton(s, "Upgrade", action, "", kButtonOlive, {}, 38);
  shop->buttonComplete = &MenuButton(s, "Complete", action, "تکمیل", kButtonKhaki, {}, 38);
  // Complete is only a sign that nothing is left to buy, so it cannot be pressed.
  shop->buttonComplete->interactable = false;
  ShowWith(panel.gameObject(), shop->buttonUpgrade->gameObject(), shop->NextLevel->gameObject());
  GameObject& stamp = Stamp(w, {{0.f, 0.5f}, {0.f, 0.5f}, {400.f, 330.f}, {520.f, 90.f}});
  shop->onPurchased.AddListener(Replay(stamp));
  CloseButton(p, sounds);
  closable.push_back(&panel.gameObject());
  // Returned so that BuildMenuShops can put a door to it in the header.
  return panel.gameObject();
}

// --- The ally shop ---------------------------------------------------------------------------

constexpr std::array<const char*, 3> kAllyTypes{"Sniper", "MachineGunner", "Cannon"};

// The order of kAllyTypes runs through the whole function: figures, emblems, tiles, prices and
// levels all use the same index, 0 to 2. The stats are shared with the FriendShop component, which
// keeps them after this returns.
GameObject& AllyShop(engine::Ref<game::SoundManager> sounds, Transform& canvas,
                     std::vector<engine::Ref<GameObject>>& closable, std::shared_ptr<game::FriendsStatsSO> stats) {
  engine::ui::Image& panel = ShopPanel(canvas, "FriendShop", true);
  Transform& p = panel.transform();
  auto* shop = panel.gameObject().AddComponent<game::FriendShop>();
  shop->friendsStats = stats;

  Room(kAllyStand);
  // The view runs straight along z at x = -0.5 while the figures stand at 0.7, so they appear 1.2
  // off the middle, beside the stats column.
  GameObject& camera = ShopCamera("CameraFriendPanel", kAllyStand + glm::vec3(-0.5f, 0.1f, -5.6f),
                                  kAllyStand + glm::vec3(-0.5f, -0.35f, 0.f));
  auto* screen = panel.gameObject().AddComponent<ShopScreen>();
  screen->hidden = MenuColumns();
  screen->camera = &camera;
  std::array<engine::Ref<GameObject>, 3> figures;
  for (size_t i = 0; i < 3; ++i) {
    // Only the first figure starts switched on, so the room is not empty when the shop is first
    // opened; afterwards the tiles below decide.
    GameObject& stand = GameObject::Create(std::string(kAllyTypes[i]) + " Stand", nullptr, i == 0);
    // The drop of 1.1 puts the stand exactly on top of the room's floor, so it has to follow if
    // the floor in Room is moved.
    stand.transform().SetPosition(kAllyStand + glm::vec3(0.7f, -1.1f, 0.f));
    stand.transform().SetEulerAngles({0.f, 160.f, 0.f});
    stand.AddComponent<game::ModelRotator>();
    AllyModel(stand.transform(), kAllyTypes[i]);
    figures[i] = &stand;
  }

  // The statistics on the left.
  engine::ui::Image& column = ui::Panel(p, "Stats", {{0.f, 1.f}, {0.f, 1.f}, {420.f, -460.f}, {720.f, 720.f}}, kWindow);
  Transform& c = column.transform();
  shop->DisplayName = &Caption(c, "Name", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -55.f}, {-60.f, 70.f}}, "", 50,
                               TextAnchor::MiddleRight, kAccent);
  shop->CenterImage = &ui::Panel(c, "Emblem", {{0.f, 1.f}, {0.f, 1.f}, {80.f, -60.f}, {90.f, 90.f}}, glm::vec4(1.f));
  for (size_t i = 0; i < 3; ++i) {
    shop->FriendIcon[i] = engine::ui::Sprite::Named(std::string("ally_") + kAllyTypes[i], {128.f, 128.f});
  }
  shop->CenterImage->raycastTarget = false;
  shop->centerText = &ui::Label(c, "Level", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -125.f}, {-60.f, 50.f}}, "", 36,
                                TextAnchor::MiddleCenter, kPaper);
  shop->centerText->raycastTarget = false;
  const std::array<const char*, 4> names{"آسیب", "دقت", "سرعت شلیک", "برد"};
  std::array<engine::ui::Slider*, 4> bars{};
  std::array<engine::ui::Text*, 4> values{};
  for (size_t i = 0; i < 4; ++i) {
    const float y = -215.f - 85.f * static_cast<float>(i);
    Caption(c, "StatName", {{1.f, 1.f}, {1.f, 1.f}, {-130.f, y}, {220.f, 50.f}}, names[i], 34);
    // These bars end at 1, so they show shares, and the label beside each has room for the figure
    // itself.
    bars[i] = &StatBar(c, "StatBar", {{0.f, 1.f}, {1.f, 1.f}, {-70.f, y}, {-480.f, 26.f}}, 1.f);
    values[i] = &ui::Label(c, "Value", {{0.f, 1.f}, {0.f, 1.f}, {75.f, y}, {110.f, 50.f}}, "", 32,
                           TextAnchor::MiddleCenter, kPaper);
    values[i]->raycastTarget = false;
  }
  shop->sliderDamage = bars[0];
  shop->sliderAccuracy = bars[1];
  shop->sliderFireRate = bars[2];
  shop->sliderRange = bars[3];
  shop->textDamageValue = values[0];
  shop->textAccuracyValue = values[1];
  shop->textFireRateValue = values[2];
  shop->textRangeValue = values[3];
  shop->NextLevelUpdate = &Caption(c, "NextLevel", {{0.f, 0.f}, {1.f, 0.f}, {0.f, 150.f}, {-60.f, 50.f}}, "", 34,
                                   TextAnchor::MiddleCenter, kPaper);
  const Box action{{0.5f, 0.f}, {0.5f, 0.f}, {0.f, 70.f}, {520.f, 96.f}};
  shop->buttonUpgrade = &MenuButton(c, "Upgrade", action, "", kButtonOlive, {}, 38);
  // MenuButton makes the caption inside the button. The argument asks for inactive children as
  // well, which matters because the whole panel is still switched off at this point.
  shop->upgradeText = shop->buttonUpgrade->GetComponentInChildren<engine::ui::Text>(true);
  shop->buttonComplete = &MenuButton(c, "Complete", action, "", kButtonKhaki, {}, 38);
  shop->completeText = shop->buttonComplete->GetComponentInChildren<engine::ui::Text>(true);
  engine::Ref<game::FriendShop> self(shop);
  // Unlike in the armory, one upgrade can cost both currencies, and both must suffice: at 200
  // coins and 3 gold, a purse of 500 coins and 2 gold dims the button. The selected ally is looked
  // up again each time, so the answer follows the selection.
  Affordable(panel.gameObject(), {shop->buttonUpgrade.get()}, [self] {
    const game::PlayerDataManager* p = game::PlayerDataManager::instance.get();
    if (!p || !self || !self->friendsStats) return true;
    for (const game::FriendData& ally : self->friendsStats->friendsData) {
      if (ally.friendType != self->selectedFriend) continue;
      const auto [coins, gold] = ally.GetUpgradeCost();
      return p->GetCoins() >= coins && p->GetGold() >= gold;
    }
    // An ally type absent from the stats has no price to compare, so the button keeps its full
    // colour.
    return true;
  });

  // The three allies on the right, each with its level and the price of the next.
  const std::array<const char*, 3> labels{"تک تیرانداز", "تیربارچی", "توپچی"};
  std::array<engine::ui::Button*, 3> items{};
  std::array<engine::ui::Text*, 3> costs{}, levels{};
  for (size_t i = 0; i < 3; ++i) {
    const float y = -200.f - 170.f * static_cast<float>(i);
    // The click swaps the figures by itself: exactly the one with this tile's index is on
    // afterwards. It holds its own copy of the refs, since the local array is gone by then. The
    // statistics are not touched here; FriendShop gets the same button for that.
    engine::ui::Button& tile = MenuButton(p, kAllyTypes[i], {{1.f, 1.f}, {1.f, 1.f}, {-260.f, y}, {440.f, 150.f}}, "", kRow,
                                          WithSound(sounds, kClick, [figures, i] {
                                            for (size_t k = 0; k < 3; ++k) {
                                              if (figures[k]) figures[k]->SetActive(k == i);
                                            }
                                          }));
    Transform& t = tile.transform();
    Caption(t, "Name", {{0.f, 1.f}, {1.f, 1.f}, {-20.f, -40.f}, {-40.f, 60.f}}, labels[i], 38);
    Caption(t, "LevelWord", {{1.f, 0.f}, {1.f, 0.f}, {-80.f, 40.f}, {120.f, 50.f}}, "سطح", 28, TextAnchor::MiddleRight,
            kAccent);
    levels[i] = &ui::Label(t, "Level", {{1.f, 0.f}, {1.f, 0.f}, {-170.f, 40.f}, {60.f, 50.f}}, "1", 32,
                           TextAnchor::MiddleCenter, kAccent);
    costs[i] = &ui::Label(t, "Cost", {{0.f, 0.f}, {0.f, 0.f}, {120.f, 40.f}, {220.f, 50.f}}, "", 28,
                          TextAnchor::MiddleLeft, kPaper);
    levels[i]->raycastTarget = costs[i]->raycastTarget = false;
    items[i] = &tile;
  }
  // The third ally goes by several names: "Cannon" in kAllyTypes, Artillery in the button and cost
  // fields and Connoner in the level field. All of them take index 2.
  shop->buttonSniper = items[0];
  shop->buttonMachineGunner = items[1];
  shop->buttonArtillery = items[2];
  shop->costTextSniper = costs[0];
  shop->costTextMachineGunner = costs[1];
  shop->costTextArtillery = costs[2];
  shop->Sniper_LevelItem_Down = levels[0];
  shop->MGH_LevelItem_Down = levels[1];
  shop->Connoner_LevelItem_Down = levels[2];
  GameObject& stamp = Stamp(p, {{0.5f, 0.5f}, {0.5f, 0.5f}, {240.f, -200.f}, {560.f, 100.f}});
  shop->onPurchased.AddListener(Replay(stamp));
  CloseButton(p, sounds);
  closable.push_back(&panel.gameObject());
  return panel.gameObject();
}

}  // namespace

void BuildMenuShops(game::MenuManager& menu, engine::Ref<game::SoundManager> sounds, Transform& canvas,
                    std::vector<engine::Ref<GameObject>>& closable) {
  // The armory returns nothing, because it hooks itself to the commands column's store button; the
  // other two hand back their panels for the header doors.
  Armory(menu, sounds, canvas, closable);
  GameObject& equipment = EquipmentShop(sounds, canvas, closable);
  GameObject& allies = AllyShop(sounds, canvas, closable, std::make_shared<game::FriendsStatsSO>(AllyCatalog::Load()));

  // The other two shops open from the header, between the purse and the player.
  GameObject* header = GameObject::Find("Menu/Header");
  // Without a header the shops are still built and listed in closable, but the last two get no
  // door.
  if (!header) return;
  const std::array<std::pair<GameObject*, const char*>, 2> doors{{{&equipment, "تجهیزات"}, {&allies, "نیروهای خودی"}}};
  for (size_t i = 0; i < doors.size(); ++i) {
    // A ref made anew for each door and captured by value, so each click opens its own panel and
    // does nothing if that panel is gone.
    engine::Ref<GameObject> target(doors[i].first);
    // The centres come to x = -190 and 110; at a width of 280 the doors cover -330 to -50 and -30
    // to 250, with a gap of 20 between them. A third door would start at 270.
    MenuButton(header->transform(), doors[i].first->name + "Door",
               {{0.5f, 0.5f}, {0.5f, 0.5f}, {-40.f + 300.f * static_cast<float>(i) - 150.f, 0.f}, {280.f, 90.f}},
               doors[i].second, kButtonKhaki, WithSound(sounds, kOpen, [target] {
                 if (target) target->SetActive(true);
               }),
               34);
  }
}

}  // namespace content
