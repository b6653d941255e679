#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncOperation;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// Loads a scene in the background behind a loading panel whose bar and percentage follow the
// load. Its object stays active (the routine runs on it); the panel is a child shown meanwhile.
class SceneLoader : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::ui::Slider> loadingBar;  // 0..1; may be absent
  engine::Ref<engine::ui::Text> loadingBarText;  // may be absent
  // Off, the scene is replaced at the end of this frame: a load on a known frame, for
  // headless runs and tests that must repeat.
  bool inBackground = true;
  // Frames the panel stays up over the scene this loader came with (background loads only):
  // the renderer readies that scene's first picture under it, out of sight.
  int coverFrames = 0;

  // The load in flight, once it has begun.
  std::shared_ptr<engine::AsyncOperation> operation;

  void Start() override;
  void LoadScene(int sceneindex);
  engine::Routine LoadSceneAsync(int sceneindex);

  // Every scene change goes here: through the scene's loader, or straight to the engine's
  // background load when the scene has none.
  static void Load(int sceneindex);

 private:
  void ShowProgress(float progress) const;
  engine::Routine CoverFirstFrames();
  bool loading_ = false;
};

}  // namespace game
