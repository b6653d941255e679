#pragma once

namespace game {

// Who fired an enemy bullet; the bullet routes its damage by it. The numbers are fixed.
enum class ShooterType { Soldier = 0, Tank = 1, Airplane = 2, Player = 3, Unknown = 4 };

}  // namespace game
