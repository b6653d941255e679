/*
 * Drives the main menu: it loads saved settings and progress from Prefs, fills the panels from the
 * player data and mission managers, and answers the menu's buttons. Awake and Start set everything
 * up once; after that, changes reach the screen when a handler calls UpdateUI for the achievement
 * and mission slots or UpdateAllData for the player's figures, while Update polls keys and
 * refreshes the mission timer. Settings handlers save first and then apply the change. A slot's
 * position is its link to the data: slot i shows entry i of the active list, and its claim button
 * passes that same i back.
 */
#include "game/progression/MenuManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timer.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/QualitySettings.h"
#include "engine/text/Shape.h"
#include "engine/ui/UiSystem.h"
#include "game/arsenal/CombatStatsSO.h"
#include "game/audio/SoundManager.h"
#include "game/profile/PlayerDataManager.h"
#include "game/progression/MissionManager.h"

namespace game {
namespace {

using engine::Prefs;
using engine::text::Shape;

// Gives null past the end of the list, which lets UpdateUI walk lists of different lengths with
// one index.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

// SetText and Show accept null, so a field that is not set up in the scene is passed over without
// a check at each call.
void SetText(engine::ui::Text* label, std::string text) {
  if (label) label->text = std::move(text);
}

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

// Shows or hides the object that owns the component. For a GameObject pointer the plain overload
// above is chosen, since a non-template function wins an equal match.
template <typename T>
void Show(T* component, bool on) {
  if (component) component->gameObject().SetActive(on);
}

engine::AudioClipPtr RandomClip(const std::vector<engine::AudioClipPtr>& clips) {
  // Range over 0 clips would give no valid index. PlayMenuMusic takes null to mean "keep the clip
  // already set".
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

// progress ÷ target, 0 for a target that is not above 0.
float Share(int progress, int target) {
  // The casts prevent integer division: 3 of 4 gives 0.75 rather than 0. Progress beyond the
  // target gives more than 1, as nothing is clamped here.
  return target > 0 ? static_cast<float>(progress) / static_cast<float>(target) : 0.f;
}

// Stores the default on first use, so later reads find the key whatever fallback they pass.
// PanelSetting, for one, falls back to 0 where Start uses 1.
int ReadOrCreate(std::string_view key, int value) {
  Prefs& prefs = Prefs::Current();
  if (prefs.HasKey(key)) return prefs.GetInt(key, value);
  prefs.SetInt(key, value);
  prefs.Save();
  return value;
}

}  // namespace

void MenuManager::Awake() {
  if (!dataManager) dataManager = PlayerDataManager::instance;
  Prefs& prefs = Prefs::Current();
  // Written at each launch, not just the first, so the starter guns are marked even if their keys
  // were removed. Awake does this ahead of the gun setup in Start.
  for (std::string_view gun : STARTER_GUNS) prefs.SetInt(gun, 1);
  prefs.Save();
}

void MenuManager::Start() {
  // A second try, for a manager whose instance was not yet set when Awake ran.
  if (!dataManager) dataManager = PlayerDataManager::instance;
  Prefs& prefs = Prefs::Current();

  // Sound: a fresh install has neither switch yet; both start on.
  if (ReadOrCreate(MUSIC_KEY, 1) == 1) {
    PlayMenuMusic();
  } else {
    StopMenuMusic();
  }
  // The result is not needed here; the call makes sure the key exists before it is read below and
  // before the sound manager is refreshed.
  ReadOrCreate(EFFECT_KEY, 1);
  ToggleMusic = prefs.GetInt(MUSIC_KEY, 1) != 0;
  ToggleEffect = prefs.GetInt(EFFECT_KEY, 1) != 0;
  if (soundManager) soundManager->RefreshEffxtSound();

  Num_Level = ReadOrCreate(LEVEL_KEY, 1);
  Chapter = ReadOrCreate(CHAPTERS_KEY, 1);

  const int quality = prefs.GetInt(GRAPHICS_KEY, 1);
  // Runs before the listeners are added and sets the toggles without notifying, so loading the
  // saved level does not count as a choice by the player.
  ApplyQuality(quality);
  const std::array<engine::Ref<engine::ui::Toggle>, 3> qualityToggles{toggle_Low, toggle_Medium, toggle_High};
  // The listeners hold this reference rather than a bare pointer and test it, so a callback that
  // outlives the menu does nothing.
  engine::Ref<MenuManager> self(this);
  for (int level = 0; level < 3; ++level) {
    if (!qualityToggles[static_cast<size_t>(level)]) continue;
    qualityToggles[static_cast<size_t>(level)]->onValueChanged.AddListener([self, level](bool on) {
      if (self) self->OnQualityChanged(level, on);
    });
  }

  // Comes ahead of the gun calls below because it may reset combatStats when no name is
  // registered.
  CheckPlayerName();
  FillPlayerInformation();
  LoadInitialGunDataFromSO();
  Purchase_review();
  SelectGun(0);

  for (size_t i = 0; i < claimRewardButtons.size(); ++i) {
    if (!claimRewardButtons[i]) continue;
    // i is captured by value, so each button keeps its own slot number after the loop has ended.
    claimRewardButtons[i]->onClick.AddListener([self, i] {
      if (self) self->OnClaimRewardButton(static_cast<int>(i));
    });
  }
  // Has to be resolved before UpdateUI, which leaves the mission slots untouched when there is no
  // manager.
  if (!missionManager) missionManager = MissionManager::instance;
  for (size_t i = 0; i < claim_Mission_RewardButtons.size(); ++i) {
    if (!claim_Mission_RewardButtons[i]) continue;
    claim_Mission_RewardButtons[i]->onClick.AddListener([self, i] {
      if (self) self->OnClaim_Mission_RewardButton(static_cast<int>(i));
    });
  }

  UpdateUI();
  UpdateHeader();
  UpdateAllData();

  SetText(WaveCount.get(), std::to_string(NextWave()));
  if (dataManager) SetText(ScoreWave.get(), std::to_string(dataManager->GetScoreWave()));
}

// The wave to play next. With last wave 4 and completed 4 it is 5; with last 4 and completed 3,
// wave 4 is still to be finished. A profile with neither key gets 1.
int MenuManager::NextWave() {
  const Prefs& prefs = Prefs::Current();
  const int last = prefs.GetInt(LAST_WAVE_KEY, 1);
  const int completed = prefs.GetInt(LAST_WAVE_COMPLETED_KEY, 0);
  return completed >= last ? last + 1 : last;
}

void MenuManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackKeyPressed();

  // Developer's key: a few reports to see the slots move. A letter typed into the name field
  // is not the key.
  if (engine::Input::GetKeyDown(engine::KeyCode::M) && !engine::ui::UiSystem::Get().focusedField()) {
    if (dataManager) dataManager->TriggerAchievementEvent(AchievementType::EnemySoldier, 1);
    if (missionManager) {
      missionManager->TriggerMissionEvent(MissionType::Tank, 1);
      missionManager->TriggerMissionEvent(MissionType::Airplane, 1);
      missionManager->TriggerMissionEvent(MissionType::LightTank, 1);
    }
    // The slots are not redrawn each frame, so the new progress shows only after this call.
    UpdateUI();
  }

  if (timerText && missionManager) {
    timerText->text = missionManager->GetRemainingTime() + Shape("زمان باقیمانده: ");
  }
}

// onBack gets the press first; returning true means it was used, for example to close something,
// and the press does not count towards quitting. Otherwise the first press only notes the time,
// and a second one within doublePressInterval quits.
void MenuManager::BackKeyPressed() {
  if (onBack && onBack()) return;
  const float now = engine::Time::time();
  // The comparison is strict: if the interval were 2 s, presses at 10.0 and 11.5 would quit, while
  // presses at 10.0 and 12.0 would not.
  if (now - backButtonPressedTime < doublePressInterval) {
    engine::Log::Info("Back pressed twice: quitting");
    engine::Application::Quit();
    return;
  }
  // A press that came too late becomes the first of a new pair.
  backButtonPressedTime = now;
}

void MenuManager::PlayMenuMusic() {
  if (source1) {
    if (auto clip = RandomClip(MusicClip)) source1->clip = clip;
    source1->loop = true;
    // Play is called only on a silent source, so a repeated call does not restart music that is
    // running. The second source below has no such check.
    if (!source1->isPlaying()) source1->Play();
  }
  if (source2) {
    if (auto clip = RandomClip(WaterClip)) source2->clip = clip;
    source2->Play();
  }
}

void MenuManager::StopMenuMusic() {
  if (source1) source1->Stop();
  if (source2) source2->Stop();
}

// Sets the toggles without notifying. A notification would lead through OnQualityChanged and
// ApplyQuality back to here.
void MenuManager::SetQualityToggles(int level) {
  if (toggle_Low) toggle_Low->SetIsOnWithoutNotify(level == 0);
  if (toggle_Medium) toggle_Medium->SetIsOnWithoutNotify(level == 1);
  if (toggle_High) toggle_High->SetIsOnWithoutNotify(level == 2);
}

void MenuManager::ApplyQuality(int level) {
  // A level outside 0..2 leaves the engine's setting alone, but the lines below still run: no
  // postprocessing object matches, so all three are hidden and the toggles are cleared.
  if (level >= 0 && level <= 2) engine::QualitySettings::SetQualityLevel(level);
  for (int i = 0; i < 3; ++i) Show(postprocessing[static_cast<size_t>(i)].get(), i == level);
  SetQualityToggles(level);
}

void MenuManager::CheckPlayerName() {
  const Prefs& prefs = Prefs::Current();
  const std::string key(PlayerDataManager::PLAYER_NAME_KEY);
  // A name counts as registered only if the key exists and holds something other than the default
  // name, so a stored default still brings up the name panel.
  if (prefs.HasKey(key) && prefs.GetString(key, "") != PlayerDataManager::DEFAULT_NAME) {
    Show(Panel_NamePlayer.get(), false);
    Show(DisplyCoin.get(), true);
    Show(DisplyGold.get(), true);
    return;
  }
  Show(Panel_NamePlayer.get(), true);
  if (PlayerNameInputField) PlayerNameInputField->SetTextWithoutNotify("");
  Show(RedName.get(), false);
  // Until a name is registered, every start begins the guns afresh.
  if (combatStats) combatStats->ClearCacheAndResetAll();
}

// Accepts text that is not empty; it does not trim, so spaces alone count as a name. An empty
// field keeps the panel open and shows the warning for redNameSeconds.
void MenuManager::RegisterPlayerName() {
  const std::string typed = PlayerNameInputField ? PlayerNameInputField->text() : std::string();
  if (!typed.empty()) {
    if (dataManager) dataManager->SetPlayerName(typed);
    Show(Panel_NamePlayer.get(), false);
    Show(DisplyCoin.get(), true);
    Show(DisplyGold.get(), true);
  } else if (RedName) {
    RedName->SetActive(true);
    // The timer gets its own reference to the warning and does not use the menu; it checks that
    // reference when the time is up.
    engine::Ref<engine::GameObject> warning = RedName;
    engine::Timer::After(gameObject(), redNameSeconds, [warning] {
      if (warning) warning->SetActive(false);
    });
  }
  UpdateHeader();
  UpdateAllData();
}

void MenuManager::UpdateHeader() {
  if (!dataManager) return;
  SetText(playerLevelMenu.get(), std::to_string(dataManager->GetPlayerLevel()));
  // A name may be in a right-to-left script, so it goes through Shape; the plain numbers do not.
  SetText(playerNameMenu.get(), Shape(dataManager->GetPlayerName()));
  SetText(coins_Menu.get(), std::to_string(dataManager->GetCoins()));
  SetText(gold_Menu.get(), std::to_string(dataManager->GetGold()));
}

void MenuManager::FillPlayerInformation() {
  if (!dataManager) {
    engine::Log::Error("dataManager پیدا نشد!");
    return;
  }
  // One missing field stops the whole method, badges included, although SetText would cope with
  // null. The log entry is meant to bring a wrong scene setup to notice.
  if (!playerID || !playerName || !coins || !gold || !stars || !playerLevel) {
    engine::Log::Error("یکی از فیلدهای UI تنظیم نشده!");
    return;
  }
  UpdateAllData();
  // Hides all badges first, so that an item which has run out does not keep its old badge; those
  // with a count above 0 are shown again below.
  for (auto& badge : Information_Items) Show(badge.get(), false);
  // The position in this array is the position in Information_Items. The 0 at index 5 is a
  // placeholder that keeps the backpack level at index 6, and the loop skips that index.
  const std::array<int, 7> values{dataManager->GetGrenadeCount(),  dataManager->GetAirstrikeCount(),
                                  dataManager->GetMustardgasCount(), dataManager->GetMedkitCount(),
                                  dataManager->GetAmmoCount(),      0,
                                  dataManager->GetBackpackLevel()};
  for (size_t i = 0; i < values.size() && i < Information_Items.size(); ++i) {
    engine::GameObject* badge = Information_Items[i].get();
    if (i == 5 || !badge || values[i] <= 0) continue;
    badge->SetActive(true);
    // The count is written to the badge's first child; a badge without children is shown without a
    // number.
    if (badge->transform().childCount() > 0) {
      if (auto* label = badge->transform().GetChild(0)->gameObject().GetComponent<engine::ui::Text>()) {
        label->text = fmt::format("{0}{1}", values[i], "");
      }
    }
  }
}

void MenuManager::UpdateAllData() {
  if (!dataManager) return;
  const PlayerDataManager& p = *dataManager;
  SetText(LevelPlayerProgress.get(), fmt::format("{}", p.GetProgress()));
  // Set without notifying, so a listener on the slider does not take the refresh for input from
  // the player.
  if (SliderProgress) SliderProgress->SetValueWithoutNotify(p.GetProgress());
  SetText(playerLevel.get(), std::to_string(p.GetPlayerLevel()));
  SetText(coins.get(), std::to_string(p.GetCoins()));
  SetText(gold.get(), std::to_string(p.GetGold()));
  SetText(stars.get(), std::to_string(p.GetStars()));
  SetText(playerName.get(), Shape(p.GetPlayerName()));
  SetText(playerID.get(), std::to_string(p.GetPlayerID()));
  // Gun entries are refreshed with the player's figures, so callers need no separate call for the
  // store.
  for (const GunsInfo& entry : gunStore) LoadGun(entry.name);
  UpdateHeader();
}

// Redraws the slots from the managers' current lists. Slots beyond the end of a list are emptied
// and hidden, which is how a claimed entry's last slot disappears when the list gets shorter.
void MenuManager::UpdateUI() {
  if (dataManager) {
    const auto shown = dataManager->GetActiveAchievements();
    // The widget lists may differ in length, so the loop runs to the longest and At gives null for
    // the shorter ones. With 3 labels and 4 buttons, slot 3 has just its button.
    const size_t slots = std::max({achievementIdTexts.size(), achievementDescriptionTexts.size(),
                                   achievementProgressTexts.size(), achievementSliders.size(),
                                   claimRewardButtons.size()});
    for (size_t i = 0; i < slots; ++i) {
      auto* id = At(achievementIdTexts, i);
      auto* description = At(achievementDescriptionTexts, i);
      auto* progress = At(achievementProgressTexts, i);
      auto* slider = At(achievementSliders, i);
      const bool present = i < shown.size();
      if (present) {
        const Achievement& a = *shown[i];
        SetText(id, std::to_string(a.Id));
        SetText(description, Shape(a.GetDescriptionWithoutId()));
        SetText(progress, fmt::format("{0}/{1}", a.Progress, a.Target));
        if (slider) slider->SetValueWithoutNotify(Share(a.Progress, a.Target));
      } else {
        SetText(id, "");
        SetText(description, "");
        SetText(progress, "");
        if (slider) slider->SetValueWithoutNotify(0.f);
      }
      Show(id, present);
      Show(description, present);
      Show(progress, present);
      Show(slider, present);
      // present is tested first because shown[i] exists only then. The button appears between
      // completion and the claim, and is hidden before and after.
      Show(At(claimRewardButtons, i), present && shown[i]->IsCompleted && !shown[i]->IsRewardClaimed);
    }
  }

  if (missionManager) {
    const auto active = missionManager->GetActiveMissions();
    const size_t slots = std::max({missionDescriptionTexts.size(), missionProgressTexts.size(), missionSliders.size(),
                                   missionIcons.size(), claim_Mission_RewardButtons.size()});
    for (size_t i = 0; i < slots; ++i) {
      auto* description = At(missionDescriptionTexts, i);
      auto* progress = At(missionProgressTexts, i);
      auto* slider = At(missionSliders, i);
      auto* icon = At(missionIcons, i);
      const bool present = i < active.size();
      if (present) {
        const Mission& m = *active[i];
        SetText(description, Shape(m.Description));
        SetText(progress, fmt::format("{0}/{1}", m.Progress, m.Target));
        if (slider) slider->SetValueWithoutNotify(Share(m.Progress, m.Target));
        if (icon && i < missionSprites.size()) {
          // Tank missions use the second sprite; other types share the first.
          const size_t picture = m.Type == MissionType::Tank ? 1 : 0;
          if (picture < missionSprites.size()) icon->sprite = missionSprites[picture];
        }
      } else {
        SetText(description, "");
        SetText(progress, "");
        if (slider) slider->SetValueWithoutNotify(0.f);
      }
      Show(description, present);
      Show(progress, present);
      Show(slider, present);
      Show(icon, present);
      Show(At(claim_Mission_RewardButtons, i), present && active[i]->IsCompleted && !active[i]->IsRewardClaimed);
    }
  }
}

namespace {

// The log lines of one kind of claim; "{0}" is the index or the id.
struct ClaimTexts {
  // Filled with the slot index, since there is no entry to take an id from; the other two texts
  // get the id.
  const char* missing;
  const char* paid;
  const char* refused;
};

// Claims the entry a slot shows, once, through `claim`; true when it was paid.
template <typename T, typename Claim>
bool ClaimSlot(const std::vector<std::shared_ptr<T>>& shown, int index, const ClaimTexts& texts, Claim claim) {
  // Catches a click on a slot whose entry is no longer in the list; nothing is claimed then.
  if (index < 0 || index >= static_cast<int>(shown.size())) {
    // The format string is chosen at run time, so fmt::runtime is needed to pass it without fmt's
    // compile-time check.
    engine::Log::Write(engine::LogLevel::Warning, fmt::format(fmt::runtime(texts.missing), index));
    return false;
  }
  // The id is copied before the claim, so the entry need not be read again after claim has changed
  // its state.
  const int id = shown[static_cast<size_t>(index)]->Id;
  const bool paid = claim(id);
  engine::Log::Write(paid ? engine::LogLevel::Info : engine::LogLevel::Warning,
                     fmt::format(fmt::runtime(paid ? texts.paid : texts.refused), id));
  return paid;
}

}  // namespace

// Looks up the slot in a newly fetched active list, so the index matches the screen only if
// UpdateUI has run since the list last changed.
void MenuManager::OnClaimRewardButton(int index) {
  if (!dataManager) return;
  static constexpr ClaimTexts texts{"دستاورد با اندیس {0} وجود ندارد!",
                                    "جایزه دستاورد {0} دریافت شد! دستاورد از لیست حذف میشود.",
                                    "دریافت جایزه برای دستاورد {0} ناموفق بود!"};
  PlayerDataManager& profile = *dataManager;
  // The slots are redrawn only after a payout; a refused claim leaves them as they were.
  if (ClaimSlot(profile.GetActiveAchievements(), index, texts, [&](int id) { return profile.ClaimReward(id); })) {
    UpdateUI();
  }
}

// The mission counterpart of OnClaimRewardButton, with the mission manager as the source of the
// list and the judge of the claim.
void MenuManager::OnClaim_Mission_RewardButton(int index) {
  if (!missionManager) return;
  static constexpr ClaimTexts texts{"ماموریت با اندیس {0} وجود ندارد!",
                                    "جایزه ماموریت {0} دریافت شد! ماموریت از لیست حذف میشود.",
                                    "دریافت جایزه برای ماموریت {0} ناموفق بود!"};
  MissionManager& board = *missionManager;
  if (ClaimSlot(board.GetActiveMissions(), index, texts, [&](int id) { return board.ClaimReward(id); })) UpdateUI();
}

void MenuManager::GlobalPanelCoinGold(std::string_view textcoingold) {
  // The currency word and the rest of the sentence are joined first and shaped as one text,
  // because shaping depends on neighbouring letters and the order of the whole line.
  SetText(TextGlobalCoinGold.get(), Shape(std::string(textcoingold) + " کافی نداری"));
  Show(PanelGlobalCoinGold.get(), true);
}

void MenuManager::StartBtn() {
  Show(PanelChapters.get(), true);
  // Read again instead of using the value from Start, so progress saved since then is taken into
  // account.
  Chapter = Prefs::Current().GetInt(CHAPTERS_KEY, 1);
  for (size_t i = 0; i < Chapters.size(); ++i) {
    if (!Chapters[i]) continue;
    if (auto* button = Chapters[i]->GetComponent<engine::ui::Button>()) {
      button->interactable = static_cast<int>(i) <= Chapter;
    }
  }
}

// Works in two passes: the first puts the label and marker of all blocks into the locked state,
// the second opens the first Num_Level blocks. Blocks left over from an earlier, higher level
// number thus get their lock back.
void MenuManager::Open_Levels() {
  Show(PanelLevels.get(), true);
  // Child 0 of a block is its label and child 1 the marker shown while it is locked. A block with
  // too few children gives null, and that part is skipped.
  auto part = [](engine::GameObject& block, int child) -> engine::GameObject* {
    return block.transform().childCount() > child ? &block.transform().GetChild(child)->gameObject() : nullptr;
  };
  for (Levels& level : levels) {
    if (!level.levelBlocks) continue;
    if (auto* label = part(*level.levelBlocks, 0)) {
      if (auto* text = label->GetComponent<engine::ui::Text>()) text->color = LOCKED_LEVEL_COLOR;
    }
    Show(part(*level.levelBlocks, 1), true);
  }
  Num_Level = Prefs::Current().GetInt(LEVEL_KEY, 1);
  // A negative number would turn into a huge size_t, so it is raised to 0 first; min then keeps
  // the loop inside the list. With 10 blocks and Num_Level 3, indices 0 to 2 open.
  const size_t open = std::min(levels.size(), static_cast<size_t>(std::max(Num_Level, 0)));
  for (size_t i = 0; i < open; ++i) {
    if (!levels[i].levelBlocks) continue;
    engine::GameObject& block = *levels[i].levelBlocks;
    if (auto* label = part(block, 0)) {
      if (auto* text = label->GetComponent<engine::ui::Text>()) text->color = {1.f, 1.f, 1.f, 1.f};
    }
    Show(part(block, 1), false);
    if (auto* picture = block.GetComponent<engine::ui::Image>()) picture->sprite = openLevelImage;
  }
}

void MenuManager::Open_Scene(int NumScene) {
  engine::Log::Info("Opening scene {}", NumScene);
  // The load runs in the background, so this returns at once and the operation is kept in loading.
  loading = engine::SceneManager::LoadSceneAsync(NumScene);
}

void MenuManager::open_menu() { Open_Scene(0); }

void MenuManager::PanelSetting() {
  Show(PaneSetting.get(), true);
  const Prefs& prefs = Prefs::Current();
  // Must not notify: the toggle handlers flip the stored setting rather than read it, so a
  // notification on opening the panel would reverse the player's choice.
  if (toggle_Music_ui) toggle_Music_ui->SetIsOnWithoutNotify(prefs.GetInt(MUSIC_KEY, 0) != 0);
  if (toggle_effect_ui) toggle_effect_ui->SetIsOnWithoutNotify(prefs.GetInt(EFFECT_KEY, 0) != 0);
}

void MenuManager::OnMusicToggleChanged() {
  // Flips the field instead of taking the toggle's value, so this has to be called once per
  // change. What is saved comes from the field, what is played from the toggle; the two must agree
  // beforehand.
  ToggleMusic = !ToggleMusic;
  Prefs::Current().SetInt(MUSIC_KEY, ToggleMusic ? 1 : 0);
  Prefs::Current().Save();
  if (toggle_Music_ui && toggle_Music_ui->isOn()) {
    PlayMenuMusic();
  } else {
    StopMenuMusic();
  }
}

void MenuManager::OnEffectToggleChanged() {
  ToggleEffect = !ToggleEffect;
  Prefs::Current().SetInt(EFFECT_KEY, ToggleEffect ? 1 : 0);
  // Saved before the refresh, which gets no argument and so is not told the new value by this
  // call.
  Prefs::Current().Save();
  if (soundManager) soundManager->RefreshEffxtSound();
}

void MenuManager::OnQualityChanged(int qualityLevel, bool isOn) {
  // Moving from one quality to another can report both the toggle going off and the one going on;
  // only the latter carries the new level.
  if (!isOn) return;
  Prefs::Current().SetInt(GRAPHICS_KEY, qualityLevel);
  Prefs::Current().Save();
  ApplyQuality(qualityLevel);
}

void MenuManager::Donate_Zarinpal() { engine::Application::OpenURL(donateURL); }

void MenuManager::OpenLink(std::string_view url) { engine::Application::OpenURL(url); }

void MenuManager::ExitGameButton() { engine::Application::Quit(); }

}  // namespace game
