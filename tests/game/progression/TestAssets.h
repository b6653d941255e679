/*
 * Points the process-wide asset directory at a temporary folder for as long as the object lives,
 * then puts the earlier one back.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/Resources.h"

namespace game::testing {

// For one test: the asset folder is a fresh temporary one holding just these text assets.
class TestAssets {
 public:
  explicit TestAssets(std::initializer_list<std::pair<std::string, std::string>> texts)
      : previous_(engine::Resources::AssetsDirectory()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qorvex-assets-XXXXXX").string();
    // mkdtemp overwrites the X's in place, hence the mutable string. On failure dir_ stays empty
    // and the asset directory is left unchanged.
    if (!mkdtemp(pattern.data())) {
      ADD_FAILURE() << "no temporary folder for the assets";
      return;
    }
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "text");
    for (const auto& [name, content] : texts) {
      // The temporary stream closes at the end of the statement, so each file is complete before
      // the directory is switched.
      std::ofstream(dir_ / "text" / (name + ".txt"), std::ios::binary) << content;
    }
    engine::Resources::SetAssetsDirectory(dir_.string());
  }
  ~TestAssets() {
    engine::Resources::SetAssetsDirectory(previous_);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // A copy would restore the directory and delete the same folder a second time.
  TestAssets(const TestAssets&) = delete;
  TestAssets& operator=(const TestAssets&) = delete;

 private:
  std::string previous_;
  std::filesystem::path dir_;
};

inline const std::string kMissionsAsset = "ماموریت ها";
inline const std::string kAchievementsAsset = "اچیومنت_های_بازی_Qorvex_نسخه1";

}  // namespace game::testing
