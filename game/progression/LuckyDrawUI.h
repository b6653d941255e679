#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class PlayerDataManager;

// One box of the ring.
struct RewardBox {
  enum class RewardType { Coin = 0, Gold = 1, Gem = 2 };
  std::string rewardName;
  int amount = 0;
  RewardType type = RewardType::Coin;
  engine::Ref<engine::ui::Image> boxImage;
  engine::Ref<engine::ui::Text> rewardText;
  int weight = 1;
};

// The lucky draw: a highlight runs round the ring of boxes, slows down and stops on a prize
// drawn by weight before it starts. Free once a day, or for coins or gold at any time.
class LuckyDrawUI : public engine::Behaviour {
 public:
  using RewardType = RewardBox::RewardType;
  static constexpr std::string_view NEXT_FREE_SPIN_KEY = "NextFreeSpin";

  std::vector<RewardBox> rewardBoxes;
  engine::Ref<engine::ui::Button> spinButton_Free;
  engine::Ref<engine::ui::Button> spinButton_Coin;
  engine::Ref<engine::ui::Button> spinButton_Gold;
  engine::Ref<engine::GameObject> resultPanel;
  engine::Ref<engine::ui::Text> resultPanelText;
  engine::Ref<engine::ui::Image> Icon_resultPanel;
  std::shared_ptr<const engine::ui::Sprite> SpriteresultPanel_Coin;
  std::shared_ptr<const engine::ui::Sprite> SpriteresultPanel_Gold;
  engine::Ref<engine::ui::Text> resultNotCoinorGold;
  engine::Ref<engine::ui::Text> freeTimerText;
  float startSpeed = 0.05f;
  float endSpeed = 0.25f;
  int minLoops = 2;
  glm::vec4 highlightColor{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
  glm::vec4 normalColor{1.f, 1.f, 1.f, 1.f};
  int coinCost = 50;
  int goldCost = 1;

  // The menu's data refresh after a charge or a payment.
  engine::Event<> onDataChanged;

  void Start() override;
  void Update() override;

  void OnSpinFree();
  void OnSpinCoin();
  void OnSpinGold();
  int GetWeightedRandomIndex() const;
  engine::Routine SpinAnimation();
  // The highlight's run to a prize already drawn.
  engine::Routine SpinAnimation(int prize);
  engine::Routine WinEffect(int box);
  // The step time after highlight i of a run of `steps`.
  float StepDelay(int i, int steps, float previous) const;

  bool isSpinning() const { return isSpinning_; }
  int currentIndex() const { return currentIndex_; }
  engine::Clock::TimePoint nextFreeSpinTime() const { return nextFreeSpinTime_; }

  // "NextFreeSpin" as stored: ticks of 100 ns since 0001-01-01 UTC, high bit set.
  static std::string EncodeTime(engine::Clock::TimePoint t);
  static std::optional<engine::Clock::TimePoint> DecodeTime(const std::string& text);

 private:
  void PlaySound(int index);
  bool Pay(bool gold);
  void PaidDraw(bool gold);

  engine::Clock::TimePoint nextFreeSpinTime_{};
  bool isSpinning_ = false;
  int currentIndex_ = 0;
  engine::Ref<PlayerDataManager> playerDataManager;
};

}  // namespace game
