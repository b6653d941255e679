#pragma once

#include "engine/core/Transform.h"

namespace game {
class DailyReward;
class LuckyDrawUI;
class LuckyWheel;
class PlayFabLeaderboard;
}  // namespace game

// The menu's reward panels, each built under a given interface parent (a canvas or a panel
// of it) as a 900 x 520 box centred there; move its rectangle to place it elsewhere. Each
// finds the profile in the scene; the menu wires its data refresh to their onDataChanged.
namespace content {

game::DailyReward& BuildDailyRewardPanel(engine::Transform& parent);
game::LuckyDrawUI& BuildLuckyDrawPanel(engine::Transform& parent);
game::LuckyWheel& BuildLuckyWheelPanel(engine::Transform& parent);
game::PlayFabLeaderboard& BuildLeaderboardPanel(engine::Transform& parent);

// All four side by side on one canvas, with a profile: the scene "rewards".
void BuildRewardsScene();
// The same with the day claimed, a draw and a spin started at once: "rewards-demo".
void BuildRewardsDemoScene();

}  // namespace content
