#include "game/battle/SceneLoader.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// The engine holds a held-back load at 0.9 until it may activate the new scene.
constexpr float kActivationProgress = 0.9f;

void SceneLoader::Load(int sceneindex) {
  for (SceneLoader* loader : FindObjectsOfType<SceneLoader>()) {
    if (loader->isActiveAndEnabled()) {
      loader->LoadScene(sceneindex);
      return;
    }
  }
  engine::SceneManager::LoadSceneAsync(sceneindex);
}

void SceneLoader::Start() {
  if (inBackground && coverFrames > 0 && loadingPanel && !loading_) StartRoutine(CoverFirstFrames());
}

engine::Routine SceneLoader::CoverFirstFrames() {
  loadingPanel->SetActive(true);
  ShowProgress(1.f);
  for (int i = 0; i < coverFrames; ++i) co_await engine::NextFrame();
  // A load asked for meanwhile keeps the panel for itself.
  if (!loading_ && loadingPanel) loadingPanel->SetActive(false);
}

void SceneLoader::LoadScene(int sceneindex) {
  if (loading_) {
    engine::Log::Warning("SceneLoader: scene {} asked for while another loads; ignored", sceneindex);
    return;
  }
  if (sceneindex < 0 || sceneindex >= engine::SceneManager::sceneCountInBuildSettings()) {
    engine::Log::Error("SceneLoader: scene {} is not in the build list", sceneindex);
    return;
  }
  if (!inBackground) {
    if (loadingPanel) loadingPanel->SetActive(true);
    ShowProgress(0.f);
    engine::SceneManager::LoadScene(sceneindex);
    return;
  }
  if (!isActiveAndEnabled()) {
    engine::SceneManager::LoadSceneAsync(sceneindex);
    return;
  }
  StartRoutine(LoadSceneAsync(sceneindex));
}

void SceneLoader::ShowProgress(float progress) const {
  if (loadingBar) loadingBar->SetValue(progress / kActivationProgress);
  // Whole percent: the player reads a number, not a float's tail.
  if (loadingBarText) loadingBarText->text = fmt::format("{}%", static_cast<int>(std::lround(progress * 100.f)));
}

engine::Routine SceneLoader::LoadSceneAsync(int sceneindex) {
  if (sceneindex < 0 || sceneindex >= engine::SceneManager::sceneCountInBuildSettings()) {
    engine::Log::Error("SceneLoader: scene {} is not in the build list", sceneindex);
    co_return;  // a load that never ends would keep the panel up for good
  }
  loading_ = true;
  if (loadingPanel) loadingPanel->SetActive(true);
  ShowProgress(0.f);
  // Our resources go with the objects that hold them, so there is nothing left to collect;
  // the frame lets the panel be drawn before the load begins.
  co_await engine::NextFrame();
  operation = engine::SceneManager::LoadSceneAsync(sceneindex);
  if (!operation) {
    engine::Log::Error("SceneLoader: scene {} could not be loaded", sceneindex);
    if (loadingPanel) loadingPanel->SetActive(false);
    loading_ = false;
    co_return;
  }
  operation->allowSceneActivation = false;
  while (!operation->isDone()) {
    const float progress = operation->progress();
    ShowProgress(progress);
    if (progress >= kActivationProgress) operation->allowSceneActivation = true;
    co_await engine::NextFrame();
  }
  if (loadingPanel) loadingPanel->SetActive(false);
  loading_ = false;
}

}  // namespace game
