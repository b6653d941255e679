#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Reports the share of a scene's preparation that is done, from 0 to 1.
using ProgressReporter = std::function<void(float)>;

struct SceneDefinition {
  std::string name;
  // Creates the scene's objects on the main thread.
  std::function<void()> build;
  // Optional heavy preparation (meshes, navigation bake) run off the main thread before build.
  std::function<void(const ProgressReporter&)> prepare;
};

// A scene load in flight. progress stops at 0.9 until activation is allowed, then the scene
// is built at the end of a frame and isDone turns true.
class AsyncOperation {
 public:
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  bool allowSceneActivation = true;
  // Blocks until the off-thread preparation has finished (tools and tests).
  void WaitUntilPrepared() {
    if (preparation.valid()) preparation.wait();
  }

 private:
  friend class SceneManager;
  friend class Engine;
  std::atomic<float> progress_{0.f};
  std::atomic<bool> done_{false};
  std::future<void> preparation;
};

struct SceneRegistry {
  std::vector<SceneDefinition> buildList;
  int activeIndex = -1;
  int pendingIndex = -1;
  std::shared_ptr<AsyncOperation> pendingAsync;
  bool buildingInBackground = false;
  Event<int> sceneLoaded;
};

// The build list (index 0 is the main menu) and scene loading. A load replaces the scene at
// the end of the frame, keeping objects marked to survive loads.
class SceneManager {
 public:
  static int AddScene(SceneDefinition definition);
  static int AddScene(std::string name, std::function<void()> build);
  static void ClearBuildList();

  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  static int activeSceneIndex();
  static std::string activeSceneName();
  static int sceneCountInBuildSettings();
  static int IndexOf(std::string_view name);
  // Called with the build index after each scene was built.
  static Event<int>& sceneLoaded();
  // True while the scene of a background load (LoadSceneAsync) is being built: work that may
  // finish over the next frames (a first navigation bake) need not hold this one.
  static bool buildingInBackground();

  // Runs a pending load now; the engine calls this at the end of each frame.
  static void ProcessPendingLoad();

 private:
  static void BuildScene(int buildIndex);
};

}  // namespace engine
