#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Toggle;
}

namespace game {

class GM;

// Shows one of the battle's control layouts at a time, picked with a row of toggles and
// remembered, and wires the shown layout's zoom, change-gun, reload and fire controls and its
// two indicators into the battle manager.
class ObjectActivator : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> objects;  // the layouts
  std::vector<engine::Ref<engine::ui::Toggle>> toggles;  // one per layout
  std::string activeObjectKey = "ActiveObjectIndex";
  std::string toggleStateKeyPrefix = "ToggleState_";
  engine::Ref<engine::GameObject> hotGunImage;
  engine::Ref<engine::GameObject> haloCannon;
  engine::Ref<engine::GameObject> zoom;
  engine::Ref<engine::GameObject> change;
  engine::Ref<engine::GameObject> reload;
  engine::Ref<engine::GameObject> fire;
  engine::Ref<game::GM> GM;

  void OnDestroy() override;

  void InitializedController();
  void ActivateObjectByIndex(int index);
  void ToggleObject(bool isOn, int index);
  void DeactivateAllObjects();
  void DeactivateOtherToggles(int activeIndex);
  void ResetToDefault();
  void LoadToggleStates();

  // Depth first over the children in their order: the first object of exactly that name.
  static engine::GameObject* FindDeep(engine::Transform& root, std::string_view name);

 private:
  std::string ToggleKey(int index) const { return toggleStateKeyPrefix + std::to_string(index); }
  std::vector<std::pair<engine::Ref<engine::ui::Toggle>, uint64_t>> listeners_;
};

}  // namespace game
