/*
 * Builds four reward panels in code and hands each to the game component that runs it. A builder
 * makes a titled frame, adds the component, then creates labels, icons and buttons and stores
 * pointers to them in the component's fields, switching the panel on as its last step. Lists such
 * as day buttons, ring boxes and wheel labels are filled in index order, and that order is what
 * ties a widget to its data. The small pictures are painted by per-pixel functions rather than
 * loaded. Two scene builders at the end lay the panels out together, one of them also pressing
 * some of their buttons.
 */
#include "content/RewardPanels.h"

#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "content/UiFactory.h"
#include "content/kit/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/online/PlayFabLeaderboard.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/DailyReward.h"
#include "game/progression/LuckyDrawUI.h"
#include "game/progression/LuckyWheel.h"

namespace content {
namespace {

using namespace kit::palette;
using engine::ui::TextAnchor;
using ui::Box;

// Used for both the frames and the slots of the rewards scene. The slot centres there at ±470 and
// ±275 assume this size: 900 wide leaves a gap of 40 between neighbours and 520 high a gap of 30.
constexpr glm::vec2 kPanelSize{900.f, 520.f};

// Both anchors sit at the parent's middle, so the position is an offset from its centre and the
// size is absolute, whatever the parent measures.
Box At(glm::vec2 position, glm::vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }

// Pictures made here, once: a coin, a gold bar, a gem, a round box and the wheel.
glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }
float Edge(float d, float r) { return std::clamp((r - d) * 60.f, 0.f, 1.f); }  // soft rim in uv units

// Paints a square texture by asking the function for a colour at each uv. It keeps no cache
// itself; the small icons are made once because their callers hold the result in a function-local
// static.
std::shared_ptr<const engine::ui::Sprite> MadeSprite(std::string name, int size,
                                                     const std::function<glm::vec4(glm::vec2)>& color) {
  auto texture = engine::Texture::Generate(size, size, color);
  // Without wrapping, sampling at one border does not bleed in colour from the opposite one.
  texture->repeat = false;
  return engine::ui::Sprite::Drawn(std::move(name), std::move(texture));
}

std::shared_ptr<const engine::ui::Sprite> CoinSprite() {
  static auto sprite = MadeSprite("made:coin", 64, [](glm::vec2 uv) {
    const float d = glm::length(uv - glm::vec2(0.5f));
    // A hard step at 0.36 gives a light face inside a darker ring, which runs out to the soft rim
    // at 0.48.
    glm::vec4 c = Mix({0.80f, 0.55f, 0.10f, 1.f}, {1.f, 0.85f, 0.30f, 1.f}, d < 0.36f ? 1.f : 0.f);
    c.a = Edge(d, 0.48f);
    return c;
  });
  return sprite;
}

std::shared_ptr<const engine::ui::Sprite> GoldSprite() {
  static auto sprite = MadeSprite("made:gold", 64, [](glm::vec2 uv) {
    // A bar seen from the side: a trapezoid, lighter on top.
    const float y = uv.y;
    // Half the bar's width at this height: 0.45 at y = 0.25, narrowing to 0.30 at y = 0.75.
    const float half = 0.45f - 0.15f * (y - 0.25f) / 0.5f;
    const bool inside = y > 0.25f && y < 0.75f && std::abs(uv.x - 0.5f) < half;
    // The blend runs from 0 to 1 across the bar's own height. Above and below it the factor leaves
    // that range, but those pixels get zero alpha.
    glm::vec4 c = Mix({0.85f, 0.62f, 0.05f, 1.f}, {1.f, 0.93f, 0.45f, 1.f}, (y - 0.25f) * 2.f);
    c.a = inside ? 1.f : 0.f;
    return c;
  });
  return sprite;
}

std::shared_ptr<const engine::ui::Sprite> GemSprite() {
  static auto sprite = MadeSprite("made:gem", 64, [](glm::vec2 uv) {
    // Adding the two axis distances instead of taking the length makes the outline a diamond.
    const float d = std::abs(uv.x - 0.5f) + std::abs(uv.y - 0.5f);
    glm::vec4 c = Mix({0.15f, 0.55f, 0.85f, 1.f}, {0.55f, 0.95f, 1.f, 1.f}, uv.y);
    c.a = d < 0.45f ? 1.f : 0.f;
    return c;
  });
  return sprite;
}

std::shared_ptr<const engine::ui::Sprite> RoundSprite() {
  static auto sprite = MadeSprite("made:round", 64, [](glm::vec2 uv) {
    // Distance from an inner square of half-width 0.36, so only the corners are rounded. At (0.95,
    // 0.5) it is 0.09, inside the 0.12 radius; at (0.95, 0.95) it is about 0.127, outside and
    // clear. The picture is plain white so that the image's own colour tints it.
    const glm::vec2 q = glm::max(glm::abs(uv - glm::vec2(0.5f)) - glm::vec2(0.36f), glm::vec2(0.f));
    return glm::vec4(1.f, 1.f, 1.f, Edge(glm::length(q), 0.12f));
  });
  return sprite;
}

// Segment i of n is centred at `centre(i)` degrees (counter-clockwise from the right).
std::shared_ptr<const engine::ui::Sprite> WheelSprite(int n, const std::function<float(int)>& centre) {
  static const glm::vec4 kColors[] = {{0.55f, 0.20f, 0.16f, 1.f}, {0.83f, 0.64f, 0.22f, 1.f},
                                      {0.25f, 0.42f, 0.27f, 1.f}, {0.88f, 0.82f, 0.66f, 1.f},
                                      {0.27f, 0.36f, 0.52f, 1.f}, {0.55f, 0.37f, 0.22f, 1.f}};
  const float width = 360.f / static_cast<float>(n);
  // Painted anew on each call, unlike the icons, because the picture depends on the segment count
  // and on where the caller puts each centre.
  auto t = engine::Texture::Generate(256, 256, [&](glm::vec2 uv) {
    const glm::vec2 p = uv - glm::vec2(0.5f);
    const float d = glm::length(p);
    const float angle = std::atan2(p.y, p.x) * engine::math::kRad2Deg;
    int segment = 0;
    for (int i = 0; i < n; ++i) {
      // The remainder folds the difference into -180 to 180, so segments that straddle the ±180
      // seam of atan2 still match. For an angle of 170 and a centre of -170, the plain difference
      // is 340 but the result is -20. It also lets centres lie outside one turn.
      const float off = std::remainder(angle - centre(i), 360.f);
      // The test includes both borders, so a pixel exactly on a shared one goes to the later
      // segment. If rounding leaves a pixel unmatched, it keeps segment 0.
      if (std::abs(off) <= width * 0.5f) segment = i;
    }
    // Six colours, reused in order from the seventh segment on. The rim and hub below overwrite
    // this choice, so they have to come after it.
    glm::vec4 c = kColors[segment % 6];
    if (d > 0.46f) c = {0.32f, 0.22f, 0.12f, 1.f};  // the rim
    if (d < 0.07f) c = {0.85f, 0.75f, 0.45f, 1.f};  // the hub
    c.a = Edge(d, 0.5f);
    return c;
  });
  t->repeat = false;
  return engine::ui::Sprite::Drawn("made:wheel", t);
}

engine::ui::Image& Icon(engine::Transform& parent, const Box& box, std::shared_ptr<const engine::ui::Sprite> sprite) {
  // White leaves the sprite's own colours unchanged.
  engine::ui::Image& image = ui::Panel(parent, "Icon", box, {1.f, 1.f, 1.f, 1.f});
  image.sprite = std::move(sprite);
  image.preserveAspect = true;
  return image;
}

engine::GameObject& Frame(engine::Transform& parent, std::string_view name, std::string_view title) {
  engine::ui::Image& panel = ui::Panel(parent, name, At({0.f, 0.f}, kPanelSize), kWindow, false);
  // The title's anchors span the whole top edge, so its width is relative: 40 less than the panel,
  // or 860 here, while its height of 60 is absolute.
  ui::Label(panel.transform(), "Title", {{0.f, 1.f}, {1.f, 1.f}, {0.f, -36.f}, {-40.f, 60.f}}, title, 40,
            TextAnchor::MiddleCenter, kGold);
  return panel.gameObject();
}

// Dereferences without a check, so the object itself must carry a Button. Here it is given only
// what ui::Button returned.
engine::ui::Button& ButtonOf(engine::GameObject& go) { return *go.GetComponent<engine::ui::Button>(); }

}  // namespace

game::DailyReward& BuildDailyRewardPanel(engine::Transform& parent) {
  engine::GameObject& root = Frame(parent, "DailyRewardPanel", "جایزه روزانه");
  auto* reward = root.AddComponent<game::DailyReward>();
  // Looked up once, while building, so the profile has to exist before the panel is built for this
  // line to find it.
  reward->dataManager = engine::Object::FindObjectOfType<game::PlayerDataManager>();
  const float cardWidth = 116.f;
  for (int i = 0; i < 7; ++i) {
    // Right to left: day 1 on the right.
    const float x = (3.f - static_cast<float>(i)) * (cardWidth + 8.f);
    engine::ui::Image& card = ui::Panel(root.transform(), "Day" + std::to_string(i + 1), At({x, -10.f}, {cardWidth, 300.f}),
                                        kRow);
    card.sprite = RoundSprite();
    ui::Label(card.transform(), "DayText", At({0.f, 120.f}, {cardWidth, 40.f}), fmt::format("روز {}", i + 1), 26,
              TextAnchor::MiddleCenter, kGold);
    Icon(card.transform(), At({0.f, 64.f}, {48.f, 48.f}), CoinSprite());
    // The amounts are written into the card now, so changing the component's reward arrays later
    // does not alter these labels. Both arrays need an entry for each of the seven days.
    ui::Label(card.transform(), "Coins", At({0.f, 24.f}, {cardWidth, 32.f}), std::to_string(reward->coinRewards[i]), 26);
    if (reward->goldRewards[i] > 0) {
      Icon(card.transform(), At({0.f, -18.f}, {44.f, 44.f}), GoldSprite());
      ui::Label(card.transform(), "Gold", At({0.f, -52.f}, {cardWidth, 32.f}), std::to_string(reward->goldRewards[i]), 26);
    }
    // What a locked day hides: the claim button and its label.
    engine::GameObject& holder = ui::Element(card.transform(), "Holder", At({0.f, -112.f}, {cardWidth - 4.f, 52.f}));
    engine::GameObject& button = ui::Button(holder.transform(), "Claim", ui::kFill, "", kButtonOlive, [] {});
    auto* claimLabel = button.GetComponentInChildren<engine::ui::Text>(true);
    claimLabel->fontSize = 18;
    claimLabel->wrap = false;
    // Button and check mark are pushed once per card, in day order, so index i in either list
    // means day i + 1. Skipping a push for one day would shift the days after it.
    reward->dayButtons.push_back(&ButtonOf(button));
    engine::ui::Text& mark = ui::Label(card.transform(), "Check", At({-40.f, 60.f}, {40.f, 40.f}), "✓", 38,
                                       TextAnchor::MiddleCenter, {0.5f, 0.95f, 0.45f, 1.f});
    reward->checkMarks.push_back(&mark.gameObject());
  }
  engine::ui::Image& gift = ui::Panel(root.transform(), "PanelGift", At({0.f, -20.f}, {460.f, 300.f}),
                                      {0.20f, 0.16f, 0.10f, 0.97f}, false);
  reward->PanelGift = &gift.gameObject();
  reward->rewardResultText = &ui::Label(gift.transform(), "GiftText", At({0.f, 30.f}, {420.f, 200.f}), "", 34);
  engine::GameObject& close = ui::Button(gift.transform(), "Close", At({0.f, -110.f}, {180.f, 60.f}), "باشه",
                                         kButtonOlive, [] {});
  // The handler keeps an engine::Ref and tests it before use, so it does nothing once the gift
  // panel is gone.
  ButtonOf(close).onClick.AddListener([g = engine::Ref<engine::GameObject>(&gift.gameObject())] {
    if (g) g->SetActive(false);
  });
  // Stays last, so the component's fields are already filled when the panel is switched on.
  root.SetActive(true);
  return *reward;
}

game::LuckyDrawUI& BuildLuckyDrawPanel(engine::Transform& parent) {
  engine::GameObject& root = Frame(parent, "LuckyDrawPanel", "قرعه کشی");
  auto* draw = root.AddComponent<game::LuckyDrawUI>();
  draw->SpriteresultPanel_Coin = CoinSprite();
  draw->SpriteresultPanel_Gold = GoldSprite();
  using Type = game::RewardBox::RewardType;
  struct Prize {
    int amount;
    Type type;
  };
  // Entry i here is placed at entry i of the cells below, and the loop's count of eight has to
  // match both tables.
  const Prize prizes[] = {{50, Type::Coin}, {2, Type::Gold},  {100, Type::Coin}, {1, Type::Gem},
                          {20, Type::Coin}, {5, Type::Gold},  {200, Type::Coin}, {3, Type::Gem}};
  // The ring runs clockwise round a 3 x 3 square from its top left.
  const glm::vec2 cells[] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
  const glm::vec2 ringCentre{-150.f, -30.f};
  // Boxes are 120 wide on a pitch of 135, leaving gaps of 15. Box 3, at cell (1, 0), lands at
  // (-150 + 135, -30) = (-15, -30).
  const float step = 135.f;
  for (int i = 0; i < 8; ++i) {
    game::RewardBox box;
    box.amount = prizes[i].amount;
    box.type = prizes[i].type;
    box.rewardName = std::to_string(box.amount);
    engine::ui::Image& image =
        ui::Panel(root.transform(), "Box" + std::to_string(i), At(ringCentre + cells[i] * step, {120.f, 120.f}), {1.f, 1.f, 1.f, 1.f});
    image.sprite = RoundSprite();
    // The inner panel is 16 smaller than the box, so 8 units of the white outer image show all
    // round. boxImage points to that outer image, so recolouring it changes the border and not the
    // face.
    engine::ui::Image& inner = ui::Panel(image.transform(), "Inner", At({0.f, 0.f}, {104.f, 104.f}), kRow);
    inner.sprite = RoundSprite();
    Icon(inner.transform(), At({0.f, 16.f}, {52.f, 52.f}),
         box.type == Type::Coin ? CoinSprite() : (box.type == Type::Gold ? GoldSprite() : GemSprite()));
    box.rewardText = &ui::Label(inner.transform(), "Amount", At({0.f, -32.f}, {100.f, 34.f}), "", 28);
    box.boxImage = &image;
    // The list stores a copy, so the box must be complete, pointers included, before this line.
    draw->rewardBoxes.push_back(box);
  }
  // Fills the ring's empty middle cell: 62 to each side of the centre, while the nearest boxes
  // begin at 75.
  engine::ui::Image& result = ui::Panel(root.transform(), "ResultPanel", At(ringCentre, {124.f, 124.f}), kRow);
  result.sprite = RoundSprite();
  draw->resultPanel = &result.gameObject();
  draw->Icon_resultPanel = &Icon(result.transform(), At({0.f, 22.f}, {50.f, 50.f}), CoinSprite());
  draw->resultPanelText = &ui::Label(result.transform(), "ResultText", At({0.f, -30.f}, {124.f, 50.f}), "", 18);

  const float x = 270.f;
  engine::GameObject& free = ui::Button(root.transform(), "SpinFree", At({x, 110.f}, {300.f, 80.f}), "", kButtonOlive, [] {});
  draw->spinButton_Free = &ButtonOf(free);
  // The free button's own label doubles as the timer text, so it has no separate caption.
  draw->freeTimerText = free.GetComponentInChildren<engine::ui::Text>(true);
  engine::GameObject& coin = ui::Button(root.transform(), "SpinCoin", At({x, 10.f}, {300.f, 80.f}),
                                        fmt::format("{} سکه", draw->coinCost), kButtonOlive, [] {});
  Icon(coin.transform(), At({-110.f, 0.f}, {48.f, 48.f}), CoinSprite());
  draw->spinButton_Coin = &ButtonOf(coin);
  engine::GameObject& gold = ui::Button(root.transform(), "SpinGold", At({x, -90.f}, {300.f, 80.f}),
                                        fmt::format("{} طلا", draw->goldCost), kButtonOlive, [] {});
  Icon(gold.transform(), At({-110.f, 0.f}, {48.f, 48.f}), GoldSprite());
  draw->spinButton_Gold = &ButtonOf(gold);
  engine::ui::Image& shortage = ui::Panel(root.transform(), "NotEnough", At({x, -190.f}, {300.f, 60.f}),
                                          {0.45f, 0.12f, 0.10f, 0.95f}, false);
  // The component receives the label and not the red panel that holds it, so the label has to
  // remain a child of that panel.
  draw->resultNotCoinorGold = &ui::Label(shortage.transform(), "NotEnoughText", ui::kFill, "", 28);
  root.SetActive(true);
  return *draw;
}

game::LuckyWheel& BuildLuckyWheelPanel(engine::Transform& parent) {
  engine::GameObject& root = Frame(parent, "LuckyWheelPanel", "گردونه شانس");
  auto* wheel = root.AddComponent<game::LuckyWheel>();
  wheel->dataManager = engine::Object::FindObjectOfType<game::PlayerDataManager>();
  // The count has to be above zero, since the segment width is 360 divided by it.
  const int n = static_cast<int>(wheel->wheelRewards.size());
  // Where each segment sits on the disc so that turning the wheel by its target angle brings
  // it under the pointer at the top.
  const float per = 360.f / static_cast<float>(n);
  // c is the middle of segment i in the wheel's own degrees. The result simplifies to -c when
  // turning counter-clockwise and to c otherwise. With eight segments, segment 0 has c = 22.5:
  // counter-clockwise it sits at -22.5, and a turn of c + 90 = 112.5 brings it to 90, the top.
  // Changing this formula alone would make the pointer disagree with the reward.
  auto centre = [wheel, per](int i) {
    const float c = per * static_cast<float>(i) + per * 0.5f;
    return 90.f - (wheel->counterClockwise ? c + 90.f : 90.f - c);
  };
  const glm::vec2 hub{-170.f, -30.f};
  const float radius = 200.f;
  engine::ui::Image& disc = ui::Panel(root.transform(), "Wheel", At(hub, {2.f * radius, 2.f * radius}), {1.f, 1.f, 1.f, 1.f});
  // Labels go with the sorted order, as the wheel draws them.
  std::vector<game::WheelReward> sorted = wheel->wheelRewards;
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.order < b.order; });
  // The picture and the labels below take their angles from the same function, which keeps each
  // text on its own segment.
  disc.sprite = WheelSprite(n, centre);
  wheel->wheelTransform = &disc.gameObject();
  for (int i = 0; i < n; ++i) {
    const float a = centre(i) * engine::math::kDeg2Rad;
    // Labels sit 124 from the hub. They are children of the disc, so they turn with it, and label
    // i belongs to segment i.
    const glm::vec2 at = glm::vec2(std::cos(a), std::sin(a)) * (radius * 0.62f);
    engine::ui::Text& label = ui::Label(disc.transform(), "Segment" + std::to_string(i), At(at, {130.f, 44.f}), "", 26);
    label.color = {0.1f, 0.07f, 0.04f, 1.f};
    label.bold = true;
    wheel->rewardTexts.push_back(&label);
  }
  // A child of the frame and not of the disc, so it stays still while the wheel turns.
  engine::ui::Image& pointer = ui::Panel(root.transform(), "Pointer", At(hub + glm::vec2(0.f, radius + 6.f), {34.f, 34.f}),
                                         {0.9f, 0.15f, 0.1f, 1.f});
  // Turns the square into a diamond. Its centre is 6 above the rim and its half-diagonal about 24,
  // so the lower corner reaches some 18 units into the disc.
  pointer.transform().SetLocalEulerAngles({0.f, 0.f, 45.f});

  const float x = 250.f;
  wheel->timerText = &ui::Label(root.transform(), "Timer", At({x, 150.f}, {360.f, 50.f}), "", 26);
  engine::GameObject& free = ui::Button(root.transform(), "FreeSpin", At({x, 80.f}, {300.f, 74.f}), "چرخش رایگان",
                                        kButtonOlive, [] {});
  wheel->freeSpinButton = &ButtonOf(free);
  engine::GameObject& coin = ui::Button(root.transform(), "CoinSpin", At({x, -10.f}, {300.f, 74.f}),
                                        fmt::format("{} سکه", game::LuckyWheel::COIN_SPIN_COST), kButtonOlive, [] {});
  Icon(coin.transform(), At({-110.f, 0.f}, {44.f, 44.f}), CoinSprite());
  wheel->coinSpinButton = &ButtonOf(coin);
  engine::GameObject& gold = ui::Button(root.transform(), "GoldSpin", At({x, -100.f}, {300.f, 74.f}),
                                        fmt::format("{} طلا", game::LuckyWheel::GOLD_SPIN_COST), kButtonOlive, [] {});
  Icon(gold.transform(), At({-110.f, 0.f}, {44.f, 44.f}), GoldSprite());
  wheel->goldSpinButton = &ButtonOf(gold);
  wheel->resultText = &ui::Label(root.transform(), "Result", At({x, -190.f}, {400.f, 60.f}), "", 28,
                                 TextAnchor::MiddleCenter, kGold);
  root.SetActive(true);
  return *wheel;
}

game::PlayFabLeaderboard& BuildLeaderboardPanel(engine::Transform& parent) {
  // The board keeps a pointer to this template, so it is static and outlives the call. The recipe
  // captures nothing and can serve any number of panels.
  static const engine::Template row{"LeaderboardRow", [](engine::GameObject& go) {
                                      auto* rect = go.AddComponent<engine::ui::RectTransform>();
                                      rect->sizeDelta = {820.f, 34.f};
                                      go.AddComponent<engine::ui::Image>()->color = {1.f, 1.f, 1.f, 0.06f};
                                      // Right to left: rank, name, score.
                                      ui::Label(go.transform(), "RankText", {{1.f, 0.f}, {1.f, 1.f}, {-40.f, 0.f}, {80.f, 0.f}}, "", 26);
                                      // The name spans 205 to 738 of the row's 820 units, between
                                      // the score on the left and the rank's 80 on the right.
                                      // Widening one column means moving its neighbour.
                                      ui::Label(go.transform(), "NameText", {{0.25f, 0.f}, {0.9f, 1.f}, {0.f, 0.f}, {0.f, 0.f}}, "", 26,
                                                TextAnchor::MiddleRight);
                                      ui::Label(go.transform(), "ScoreText", {{0.f, 0.f}, {0.25f, 1.f}, {0.f, 0.f}, {0.f, 0.f}}, "", 26,
                                                TextAnchor::MiddleLeft, kGold);
                                    }};
  engine::GameObject& root = Frame(parent, "LeaderboardPanel", "جدول امتیازات");
  engine::GameObject& list = ui::Element(root.transform(), "Content", {{0.5f, 1.f}, {0.5f, 1.f}, {0.f, -90.f}, {820.f, 380.f}});
  // With the pivot on the top edge, the offset of -90 places the list's top and the list extends
  // downwards from there. A centred pivot would lift it by half its height, 190.
  list.GetComponent<engine::ui::RectTransform>()->pivot = {0.5f, 1.f};
  auto* layout = list.AddComponent<engine::ui::VerticalLayoutGroup>();
  // A row of 34 and a gap of 4 make a pitch of 38, so ten rows take 376 of the list's 380 units.
  layout->spacing = 4.f;
  layout->childAlignment = TextAnchor::UpperCenter;
  auto* board = root.AddComponent<game::PlayFabLeaderboard>();
  board->content = &list;
  board->leaderboardEntryTemplate = &row;
  board->statusText = &ui::Label(root.transform(), "Status", At({0.f, 0.f}, {800.f, 60.f}), "", 30, TextAnchor::MiddleCenter, kMuted);
  engine::GameObject& retry = ui::Button(root.transform(), "Retry", At({0.f, -90.f}, {260.f, 70.f}), "تلاش دوباره",
                                         kButtonOlive, [] {});
  board->retryButton = &ButtonOf(retry);
  root.SetActive(true);
  return *board;
}

namespace {

// Presses the panels' buttons once, so that a screenshot shows them at work.
class PressRewardButtons : public engine::Behaviour {
 public:
  // Invokes the buttons' own click events, so the panels respond through the handlers attached
  // there. The leaderboard is left alone.
  void Start() override {
    // A member pointer lets one helper serve two unrelated panel types. A panel that is not found,
    // or a button field left null, is skipped.
    auto press = [](auto* panel, auto member) {
      if (panel && (panel->*member)) (panel->*member)->onClick.Invoke();
    };
    if (auto* daily = FindObjectOfType<game::DailyReward>(); daily && !daily->dayButtons.empty()) {
      daily->dayButtons[0]->onClick.Invoke();
    }
    press(FindObjectOfType<game::LuckyDrawUI>(), &game::LuckyDrawUI::spinButton_Free);
    press(FindObjectOfType<game::LuckyWheel>(), &game::LuckyWheel::freeSpinButton);
  }
};

}  // namespace

void BuildRewardsDemoScene() {
  BuildRewardsScene();
  // Added after the panels are built, because Start looks them up in the scene.
  engine::GameObject::Create("PressRewardButtons").AddComponent<PressRewardButtons>();
}

void BuildRewardsScene() {
  engine::GameObject& canvas = ui::Canvas("RewardsCanvas");
  canvas.AddComponent<engine::ui::RectTransform>();
  ui::Panel(canvas.transform(), "Backdrop", ui::kFill, {0.05f, 0.07f, 0.08f, 1.f});
  struct Place {
    glm::vec2 at;
    // The builders return different types, so each is wrapped in a lambda that drops the result
    // and fits this one signature.
    std::function<void(engine::Transform&)> build;
  };
  const Place places[] = {
      {{470.f, 275.f}, [](engine::Transform& p) { BuildDailyRewardPanel(p); }},
      {{-470.f, 275.f}, [](engine::Transform& p) { BuildLuckyDrawPanel(p); }},
      {{470.f, -275.f}, [](engine::Transform& p) { BuildLuckyWheelPanel(p); }},
      {{-470.f, -275.f}, [](engine::Transform& p) { BuildLeaderboardPanel(p); }},
  };
  for (const Place& place : places) {
    // A panel centres itself in its parent, so a slot of the same size at the wanted place
    // positions it without the builder knowing. Together the four cover 1840 by 1070 units.
    engine::GameObject& slot = ui::Element(canvas.transform(), "Slot", At(place.at, kPanelSize));
    place.build(slot.transform());
  }
}

}  // namespace content
