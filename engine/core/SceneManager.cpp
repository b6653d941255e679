/*
 * Keeps a list of scene definitions and swaps the running scene for another in steps. A load call
 * records the wanted index and, for an async load, may start a preparation thread.
 * ProcessPendingLoad picks the request up later, over several calls if the preparation is slow,
 * and hands it to BuildScene, which empties the old scene, runs the new build function and tells
 * services and listeners.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
SceneRegistry& Registry() { return Engine::Current().scenes(); }

bool ValidIndex(int index) {
  return index >= 0 && index < static_cast<int>(Registry().buildList.size());
}
}  // namespace

int SceneManager::AddScene(SceneDefinition definition) {
  Registry().buildList.push_back(std::move(definition));
  return static_cast<int>(Registry().buildList.size()) - 1;
}

int SceneManager::AddScene(std::string name, std::function<void()> build) {
  return AddScene(SceneDefinition{std::move(name), std::move(build), nullptr});
}

void SceneManager::ClearBuildList() { Registry().buildList.clear(); }

int SceneManager::IndexOf(std::string_view name) {
  const auto& list = Registry().buildList;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void SceneManager::LoadScene(int buildIndex) {
  if (!ValidIndex(buildIndex)) {
    Log::Error("Scene {} is not in the build list", buildIndex);
    return;
  }
  Registry().pendingIndex = buildIndex;
  // The latest request wins: an async operation still pending is dropped here and stays
  // unfinished. If this was its last reference, the call waits for its preparation, since a
  // std::async future blocks when destroyed.
  Registry().pendingAsync.reset();
}

void SceneManager::LoadScene(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene \"{}\" is not in the build list", name);
    return;
  }
  LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  if (!ValidIndex(buildIndex)) {
    Log::Error("Scene {} is not in the build list", buildIndex);
    return op;
  }
  const SceneDefinition& def = Registry().buildList[static_cast<size_t>(buildIndex)];
  if (def.prepare) {
    AsyncOperation* raw = op.get();
    auto prepare = def.prepare;
    op->preparation = std::async(std::launch::async, [raw, prepare] {
      try {
        // Preparation fills the first 0.9 of the progress: a share of 0.5 gives 0.45, and 1.5 is
        // clamped to give 0.9. The rest comes once the scene is built.
        prepare([raw](float share) { raw->progress_ = 0.9f * std::clamp(share, 0.f, 1.f); });
      } catch (const std::exception& e) {
        Log::Error("Scene preparation failed: {}", e.what());
      }
      // Reached after a logged failure too, so the scene is still built.
      raw->progress_ = 0.9f;
    });
  } else {
    op->progress_ = 0.9f;
  }
  Registry().pendingIndex = buildIndex;
  Registry().pendingAsync = op;
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene \"{}\" is not in the build list", name);
    return std::make_shared<AsyncOperation>();
  }
  return LoadSceneAsync(index);
}

int SceneManager::activeSceneIndex() { return Registry().activeIndex; }

std::string SceneManager::activeSceneName() {
  return ValidIndex(Registry().activeIndex) ? Registry().buildList[static_cast<size_t>(Registry().activeIndex)].name
                                            : std::string();
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().buildList.size()); }

Event<int>& SceneManager::sceneLoaded() { return Registry().sceneLoaded; }

bool SceneManager::buildingInBackground() { return Registry().buildingInBackground; }

void SceneManager::ProcessPendingLoad() {
  SceneRegistry& reg = Registry();
  if (reg.pendingIndex < 0) return;
  if (auto op = reg.pendingAsync) {
    if (op->preparation.valid()) {
      // A zero timeout only asks whether the thread is done. The request stays pending and is
      // asked again on the next call, so the frame does not stall.
      if (op->preparation.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      op->preparation.get();
    }
    if (!op->allowSceneActivation) return;
  }
  const int index = reg.pendingIndex;
  auto op = reg.pendingAsync;
  // Cleared before the build, so that a load requested by the new scene's build function or a
  // listener stays pending for the next call instead of being wiped.
  reg.pendingIndex = -1;
  reg.pendingAsync.reset();
  reg.buildingInBackground = op != nullptr;
  BuildScene(index);
  reg.buildingInBackground = false;
  if (op) {
    op->progress_ = 1.f;
    op->done_ = true;
  }
}

void SceneManager::BuildScene(int buildIndex) {
  Engine& engine = Engine::Current();
  // Objects that OnDisable or OnDestroy create while the scene goes belong to it and go with
  // it; a few rounds catch those made by the newcomers' own hooks.
  constexpr int kUnloadRounds = 8;
  for (int round = 0;; ++round) {
    std::vector<GameObject*> doomed;
    for (GameObject* go : engine.objects()) {
      if (go && go->alive() && !go->transform().parent() && !go->dontDestroyOnLoad()) doomed.push_back(go);
    }
    if (doomed.empty()) break;
    // Rounds 0 to 7 destroy; if roots are still found at round 8 the loop gives up, so hooks that
    // keep creating objects cannot hang the load.
    if (round == kUnloadRounds) {
      Log::Error("Unloading the scene: objects still being created after {} rounds; {} are left to the next scene",
                 kUnloadRounds, doomed.size());
      break;
    }
    // Destroying one root can run hooks that destroy another in doomed, leaving a dangling
    // pointer. The token outlives its object, so it is asked before the pointer is used.
    std::vector<std::shared_ptr<LifeToken>> tokens;
    for (GameObject* go : doomed) tokens.push_back(go->lifeToken());
    for (size_t i = 0; i < doomed.size(); ++i) {
      if (tokens[i]->alive) engine.DestroyObjectNow(*doomed[i]);
    }
    engine.ProcessDestroys();
    engine.CompactLists();
  }
  engine.ForEachService([](Subsystem& s) { s.OnSceneUnloaded(); });

  SceneRegistry& reg = Registry();
  // Set before build runs, so that code in it already sees the new scene as active.
  reg.activeIndex = buildIndex;
  const SceneDefinition& def = reg.buildList[static_cast<size_t>(buildIndex)];
  Log::Info("Loading scene {} \"{}\"", buildIndex, def.name);
  if (def.build) def.build();
  engine.ForEachService([](Subsystem& s) { s.OnSceneLoaded(); });
  reg.sceneLoaded.Invoke(buildIndex);
}

}  // namespace engine
