/*
 * Runs the prize ring of boxes from click to payout. A click handler checks that no run is on,
 * takes the price or moves the free-draw time, and starts SpinAnimation, which picks the prize
 * before the first highlight moves. When the highlight stops, WinEffect pulses the winning box and
 * credits the player. Start has to come first, as it sets the weights and restores the free-draw
 * time that Update counts down and OnSpinFree checks. The routines share isSpinning_, which blocks
 * further clicks, and currentIndex_, which carries the stopping box to the payout.
 */
#include "game/progression/LuckyDrawUI.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/text/Shape.h"
#include "game/audio/SoundManager.h"
#include "game/profile/PlayerDataManager.h"

namespace game {
namespace {

constexpr int64_t kEpochTicks = 621355968000000000;  // 0001-01-01 to 1970-01-01
constexpr uint64_t kLocalKind = 0x8000000000000000ull;
// Keeps the low 62 bits, which drops the flag set by kLocalKind together with the bit next to it.
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;

// The weights are relative shares, not percentages: with one box of each type the total is 9, so
// Coin wins 5 times in 9.
int WeightOf(RewardBox::RewardType type) {
  switch (type) {
    case RewardBox::RewardType::Coin: return 5;
    case RewardBox::RewardType::Gold: return 1;
    case RewardBox::RewardType::Gem: return 3;
  }
  return 1;
}

}  // namespace

std::string LuckyDrawUI::EncodeTime(engine::Clock::TimePoint t) {
  using namespace std::chrono;
  // One tick is 100 ns, hence the division. 1970-01-01 gives 621355968000000000 ticks; with the
  // top bit set the signed value is negative and is stored as "-8602016068854775808".
  const int64_t ticks = duration_cast<nanoseconds>(t.time_since_epoch()).count() / 100 + kEpochTicks;
  return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalKind));
}

std::optional<engine::Clock::TimePoint> LuckyDrawUI::DecodeTime(const std::string& text) {
  int64_t raw = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
  // from_chars stops at the first character that is not part of the number without calling it an
  // error, so the end check is what rejects "12x". Empty text fails through the error code.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  const int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(raw) & kTicksMask) - kEpochTicks;
  using namespace std::chrono;
  return engine::Clock::TimePoint(duration_cast<engine::Clock::TimePoint::duration>(nanoseconds(ticks * 100)));
}

void LuckyDrawUI::Start() {
  if (spinButton_Free) spinButton_Free->onClick.AddListener([this] { OnSpinFree(); });
  if (spinButton_Coin) spinButton_Coin->onClick.AddListener([this] { OnSpinCoin(); });
  if (spinButton_Gold) spinButton_Gold->onClick.AddListener([this] { OnSpinGold(); });
  playerDataManager = FindObjectOfType<PlayerDataManager>();
  // Start carries on without the manager: free draws can still run, while Pay refuses and
  // WinEffect credits nothing.
  if (!playerDataManager) engine::Log::Error("LuckyDrawUI: PlayerDataManager پیدا نشد!");
  if (resultPanel) resultPanel->SetActive(false);
  for (RewardBox& box : rewardBoxes) {
    if (box.rewardText) box.rewardText->text = box.rewardName;
    // The type decides the weight, so a value set on the box beforehand is overwritten here.
    box.weight = WeightOf(box.type);
  }
  // The default is "open now"; it stands when no time is stored or the stored text cannot be
  // decoded.
  nextFreeSpinTime_ = engine::Clock::UtcNow();
  engine::Prefs& prefs = engine::Prefs::Current();
  if (prefs.HasKey(NEXT_FREE_SPIN_KEY)) {
    const std::string stored = prefs.GetString(NEXT_FREE_SPIN_KEY);
    if (auto t = DecodeTime(stored)) {
      nextFreeSpinTime_ = *t;
    } else {
      engine::Log::Warning("LuckyDrawUI: unreadable \"NextFreeSpin\" ({}); the free draw is open", stored);
    }
  }
}

void LuckyDrawUI::Update() {
  const auto now = engine::Clock::UtcNow();
  const bool waiting = now < nextFreeSpinTime_;
  if (spinButton_Free) spinButton_Free->interactable = !waiting;
  if (!freeTimerText) return;
  if (!waiting) {
    freeTimerText->text = engine::text::Shape("رایگان!");
    return;
  }
  // Whole seconds, rounded down. 3725 s left gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5,
  // shown as 01:02:05.
  const int64_t left = std::chrono::duration_cast<std::chrono::seconds>(nextFreeSpinTime_ - now).count();
  freeTimerText->text = fmt::format("{0:02}:{1:02}:{2:02}", (left / 3600) % 24, (left / 60) % 60, left % 60);
}

void LuckyDrawUI::PlaySound(int index) {
  if (auto* sound = FindObjectOfType<SoundManager>()) sound->UI_SFX(index);
}

void LuckyDrawUI::OnSpinFree() {
  // The time is checked here as well as in Update, so a direct call cannot skip the wait. An empty
  // ring returns before the daily draw is used up.
  if (isSpinning_ || engine::Clock::UtcNow() < nextFreeSpinTime_ || rewardBoxes.empty()) return;
  PlaySound(7);
  StartRoutine(SpinAnimation());
  nextFreeSpinTime_ = engine::Clock::UtcNow() + std::chrono::hours(24);
  engine::Prefs& prefs = engine::Prefs::Current();
  // Saved as soon as the run starts, so closing the game during the animation does not reopen the
  // free draw.
  prefs.SetString(NEXT_FREE_SPIN_KEY, EncodeTime(nextFreeSpinTime_));
  prefs.Save();
}

// Takes the price and returns true, or leaves the balance alone and returns false. A balance equal
// to the cost is enough.
bool LuckyDrawUI::Pay(bool gold) {
  if (!playerDataManager) {
    engine::Log::Error("LuckyDrawUI: PlayerDataManager پیدا نشد!");
    return false;
  }
  const int balance = gold ? playerDataManager->GetGold() : playerDataManager->GetCoins();
  const int cost = gold ? goldCost : coinCost;
  if (balance < cost) {
    if (resultNotCoinorGold) {
      resultNotCoinorGold->text = engine::text::Shape(gold ? "طلا کافی نداری" : "سکه کافی نداری");
      if (auto* parent = resultNotCoinorGold->transform().parent()) parent->gameObject().SetActive(true);
    }
    return false;
  }
  if (gold) {
    playerDataManager->UseGold(cost);
  } else {
    playerDataManager->UseCoins(cost);
  }
  return true;
}

void LuckyDrawUI::OnSpinCoin() { PaidDraw(false); }

void LuckyDrawUI::OnSpinGold() { PaidDraw(true); }

void LuckyDrawUI::PaidDraw(bool gold) {
  // Both checks come before Pay, so a click during a run or on an empty ring costs nothing.
  if (isSpinning_ || rewardBoxes.empty()) return;
  if (Pay(gold)) {
    StartRoutine(SpinAnimation());
    PlaySound(7);
  }
  onDataChanged.Invoke();
}

int LuckyDrawUI::GetWeightedRandomIndex() const {
  if (rewardBoxes.empty()) return 0;
  int total = 0;
  for (const RewardBox& box : rewardBoxes) total += std::max(0, box.weight);
  // With weights 5, 1, 3 the total is 9. A draw of 5 is not below the first running sum, 5, but is
  // below the second, 6, so index 1 wins. A weight of 0 or less adds nothing to the sum.
  const int r = engine::Random::Range(0, total);
  int sum = 0;
  for (size_t i = 0; i < rewardBoxes.size(); ++i) {
    sum += std::max(0, rewardBoxes[i].weight);
    if (sum > r) return static_cast<int>(i);
  }
  // Reached when no running sum exceeds r, as when the weights add up to 0.
  return static_cast<int>(rewardBoxes.size()) - 1;
}

float LuckyDrawUI::StepDelay(int i, int steps, float previous) const {
  // The first 60 % of the run keeps the delay it was given. The test on steps also keeps the
  // division below from dividing by 0.
  if (steps <= 0 || i <= 0.6f * steps) return previous;
  // With 10 steps and delays from 0.05 to 0.25, step 7 waits 0.05 + 0.7 * 0.2 = 0.19 s and step 10
  // the full 0.25 s.
  return startSpeed + std::min(1.f, static_cast<float>(i) / steps) * (endSpeed - startSpeed);
}

engine::Routine LuckyDrawUI::SpinAnimation() {
  isSpinning_ = true;  // before the draw, so no second click slips in
  co_await SpinAnimation(GetWeightedRandomIndex());
}

engine::Routine LuckyDrawUI::SpinAnimation(int prize) {
  isSpinning_ = true;
  if (resultPanel) resultPanel->SetActive(false);
  const int count = static_cast<int>(rewardBoxes.size());
  if (count == 0) {
    isSpinning_ = false;
    co_return;
  }
  // The loop includes i == steps, and whole loops vanish in i % count, so the run ends on the
  // prize. With 8 boxes, prize 3 and 2 loops, steps is 19 and 19 % 8 = 3. This needs prize in
  // 0..count-1.
  const int steps = prize + minLoops * count;
  float delay = startSpeed;
  for (int i = 0; i <= steps; ++i) {
    for (RewardBox& box : rewardBoxes)
      if (box.boxImage) box.boxImage->color = normalColor;
    // count was read before the first wait, so rewardBoxes must not shrink while the run is under
    // way.
    currentIndex_ = i % count;
    if (auto& image = rewardBoxes[currentIndex_].boxImage) image->color = highlightColor;
    delay = StepDelay(i, steps, delay);
    co_await engine::Wait(delay);
  }
  StartRoutine(WinEffect(currentIndex_));
  isSpinning_ = false;
}

engine::Routine LuckyDrawUI::WinEffect(int index) {
  if (index < 0 || index >= static_cast<int>(rewardBoxes.size())) co_return;
  // A copy, because the routine waits several times and a reference into the vector would dangle
  // if it were reallocated meanwhile.
  const RewardBox reward = rewardBoxes[index];
  engine::ui::Image* image = reward.boxImage.get();
  const glm::vec3 scale = image ? image->transform().localScale() : glm::vec3(1.f);
  for (int i = 0; i < 6; ++i) {
    // The image is fetched again after each wait in case it has gone. Scaling from the saved size
    // keeps the six pulses from adding up.
    if (auto* img = reward.boxImage.get()) img->transform().SetLocalScale(scale * 1.2f);
    co_await engine::Wait(0.1f);
    if (auto* img = reward.boxImage.get()) img->transform().SetLocalScale(scale);
    co_await engine::Wait(0.1f);
  }
  if (resultPanel) resultPanel->SetActive(true);
  PlaySound(8);
  if (reward.type == RewardType::Gold) {
    if (resultPanelText) resultPanelText->text = engine::text::Shape(fmt::format("{0} طلا برنده شدی:", reward.amount));
    if (Icon_resultPanel) Icon_resultPanel->sprite = SpriteresultPanel_Gold;
    if (playerDataManager) playerDataManager->AddGold(reward.amount);
  } else if (reward.type == RewardType::Coin) {
    if (resultPanelText) resultPanelText->text = engine::text::Shape(fmt::format("{0} سکه برنده شدی:", reward.amount));
    if (Icon_resultPanel) Icon_resultPanel->sprite = SpriteresultPanel_Coin;
    if (playerDataManager) playerDataManager->AddCoins(reward.amount);
  }
  onDataChanged.Invoke();
}

}  // namespace game
