#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace content {

// A developer's stage for looking at the munitions in a real battle ("--stage NAME"):
// "cannon" fires the field cannon from the third position with its arc shown; "blast" and
// "gas" gather the first soldiers ashore and burst a grenade or a gas grenade among them;
// "airstrike" calls the bombers from the backpack; "boat", "tank" and "plane" keep the view on
// the first machine of that kind in the battle; "hits" fires the machine gun into the sandbags
// before the wall, for what the bullets throw up.
class MunitionsStage : public engine::Behaviour {
 public:
  std::string stage;

  static MunitionsStage& Create(const std::string& stage);
  void Start() override;

 private:
  engine::Routine Run();
};

}  // namespace content
