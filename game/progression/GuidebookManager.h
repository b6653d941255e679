#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

// One entry of the illustrated guide; name and description are Persian, unshaped.
struct GuideItem {
  std::string name;
  std::string description;
  std::shared_ptr<const engine::ui::Sprite> image;
};

// The menu's illustrated guide: six lists of entries and one detail panel that shows the
// chosen entry's picture, name and description.
class GuidebookManager : public engine::Behaviour {
 public:
  std::vector<GuideItem> weapons, companions, enemies, warMachines, gameSections, others;
  engine::Ref<engine::GameObject> detailPanel;
  engine::Ref<engine::ui::Image> detailImage;
  engine::Ref<engine::ui::Text> detailText;
  engine::Ref<engine::ui::Text> detailName;

  void Start() override;

  void ShowWeaponDetail(int index) { ShowDetail(weapons, index); }
  void ShowCompanionDetail(int index) { ShowDetail(companions, index); }
  void ShowEnemyDetail(int index) { ShowDetail(enemies, index); }
  void ShowWarMachineDetail(int index) { ShowDetail(warMachines, index); }
  void ShowGameSectionDetail(int index) { ShowDetail(gameSections, index); }
  void ShowOthersDetail(int index) { ShowDetail(others, index); }

 private:
  void ShowDetail(const std::vector<GuideItem>& list, int index);
  bool ready_ = false;
};

}  // namespace game
