/*
 * Builds a ready battle manager for tests and gives access to its positions. The constructor fills
 * everything on an inactive object and activates it last, so start-up code sees complete
 * positions. A test needs a live TestWorld first, since every object is created in it.
 */
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/battle/GM.h"

namespace game::testing {

// A battle manager with four positions of the given health, each with its damage image, button
// and figure, and a blood overlay.
struct StrongholdLine {
  GM* gm = nullptr;
  engine::ui::Image* blood = nullptr;

  explicit StrongholdLine(int health = 100, int countBoatSpawn = 1, bool withBlood = true) {
    engine::GameObject& root = engine::GameObject::Create("GM", nullptr, false);
    gm = root.AddComponent<GM>();
    gm->CountBoatSpawn = countBoatSpawn;
    for (int i = 0; i < 4; ++i) {
      stronghold position;
      position.name = "Position" + std::to_string(i);
      position.Health = health;
      position.healthImage = engine::GameObject::Create(position.name + "Damage").AddComponent<engine::ui::Image>();
      position.button_change = engine::GameObject::Create(position.name + "Button").AddComponent<engine::ui::Button>();
      position.Character = &engine::GameObject::Create(position.name + "Character");
      position.Character->AddComponent<engine::Animator>()->SetController(FigureController());
      // The position is copied into the manager, so later reads must go through At. The copy
      // points to the same image, button and figure.
      gm->stronghold.push_back(position);
    }
    if (withBlood) {
      blood = engine::GameObject::Create("Blood").AddComponent<engine::ui::Image>();
      blood->color = {0.6f, 0.f, 0.f, 0.5f};
      gm->bloodSplatterImage = blood;
    }
    root.SetActive(true);
  }

  // A figure that stands until its "die" trigger.
  static std::shared_ptr<const engine::AnimatorController> FigureController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"die", engine::AnimatorParameter::Type::Trigger}};
    engine::AnimatorLayer layer;
    layer.states = {{"Stand", "", 1.f, true}, {"Dead", "", 1.f, false}};
    // Fallen looks for the name "Dead", so renaming that state here would make it report every
    // figure as standing.
    layer.transitions = {{"", "Dead", {{"die"}}}};
    controller->layers = {layer};
    return controller;
  }

  bool Fallen(int index) {
    return At(index).Character->GetComponent<engine::Animator>()->GetCurrentStateInfo(0).IsName("Dead");
  }

  // The index is not checked, so it must be 0 to 3. The reference becomes invalid if the manager's
  // list grows and reallocates.
  stronghold& At(int index) { return gm->stronghold[static_cast<size_t>(index)]; }
};

}  // namespace game::testing
