/*
 * Turns game events into score and achievement reports on a GameServicePlatform. OnAwake loads the
 * finished ids, picks the platform and subscribes to the high-score and car events; OnDestroy
 * undoes the subscriptions. Each report passes through checkAuthenticate, which signs in first if
 * needed. An achievement id joins completedTasks, and the save, only after the platform confirms
 * it, so anything that failed stays eligible for the next matching event.
 */
#include "game/services/PlayGameManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/config/ConfigManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/TaskManager.h"
#include "game/localization/Localization.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/persistence/Settings.h"
#include "game/services/LocalGameService.h"
#include "game/ui/UITip.h"
#include "game/ui/play/UIGameWindow.h"
#include "game/ui/services/ServiceTexts.h"

CROSSWAY_REGISTER_COMPONENT(PlayGameManager);

namespace {

std::vector<int> ParseIds(const std::string& text) {
  std::vector<int> ids;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  // Damaged text parses to a discarded value, which is not an array either, so it also ends as an
  // empty list.
  if (!doc.is_array()) {
    engine::Log::Error(std::string("PlayGameManager: the saved entry ") + PlayGameManager::STORAGE_COMPLETED_TASK +
                       " is not a JSON array of ids; starting from none");
    return ids;
  }
  for (const auto& v : doc)
    if (v.is_number_integer()) ids.push_back(v.get<int>());
  return ids;
}

}  // namespace

std::string PlayGameManager::BestScoreLeaderboard() {
  return Settings::Get("gameServices.leaderboard", "crossway.leaderboard.best_score");
}

void PlayGameManager::OnAwake() {
  SingletonMono<PlayGameManager>::OnAwake();
  if (Peek() != this) return;
  completedTasks = ParseIds(PlayerPrefsManager::LoadEncryptedString(STORAGE_COMPLETED_TASK, "[]"));
  configItems = Korvane::Singleton<ConfigManager>::Instance()->GoogleplayTask().All();
  // A platform set through UsePlatform before this point is kept; the local service is created
  // only when there is none.
  if (!platform_) platform_ = LocalGameService::Instance();
  platform_->Activate();
  platform_->SetDebugLog(true);
  TaskManager::onReportHighScore.Add(this, &PlayGameManager::ReportHighScore);
  CarManager::onReportOwnCar.Add(this, &PlayGameManager::OwnCar);
  // Looks the manager up at each call instead of capturing this, so the hook never holds a pointer
  // to a destroyed manager.
  UIGameWindow::showLeaderboard = [] {
    if (PlayGameManager* m = PlayGameManager::Peek()) m->ShowLeaderBoard();
  };
}

void PlayGameManager::OnDestroy() {
  // A duplicate must not go further: showLeaderboard is shared, and clearing it would cut off the
  // held instance.
  if (Peek() != this) return;
  TaskManager::onReportHighScore.RemoveAll(this);
  CarManager::onReportOwnCar.RemoveAll(this);
  UIGameWindow::showLeaderboard = nullptr;
}

void PlayGameManager::checkAuthenticate(std::function<void()> callback, std::function<void()> onFail) {
  // Once signed in, the callback runs inside this call; before that it runs whenever the platform
  // answers. Callers that arrive before the first answer each start a sign-in of their own.
  if (isAuthenticated) {
    if (callback) callback();
    return;
  }
  engine::Ref<PlayGameManager> self(this);
  platform_->Authenticate([self, callback = std::move(callback), onFail = std::move(onFail)](bool success) {
    engine::Log::Info(std::string("PlayGameManager Authenticate: ") + (success ? "True" : "False"));
    // The answer may come after this manager is gone, so neither callback runs then.
    if (!self) return;
    if (!success) {
      if (onFail) onFail();
      return;
    }
    self->isAuthenticated = true;
    if (callback) callback();
  });
}

void PlayGameManager::ReportScore(long long score, const std::string& rankName) {
  engine::Ref<PlayGameManager> self(this);
  checkAuthenticate([self, score, rankName] {
    if (!self) return;
    self->platform_->ReportScore(score, rankName, [](bool success) {
      engine::Log::Info(std::string("PlayGameManager ReportScore: ") + (success ? "True" : "False"));
    });
  });
}

void PlayGameManager::ReportHighScore(int highScore) { ReportScore(highScore, BestScoreLeaderboard()); }

void PlayGameManager::ShowLeaderBoard() {
  engine::Ref<PlayGameManager> self(this);
  checkAuthenticate(
      [self] {
        // Needs its own check because the window is opened from a callback that may run long after
        // the button was pressed.
        if (self) self->platform_->ShowLeaderboard(BestScoreLeaderboard());
      },
      [] { UITip::Instance()->Show(Localization::Instance()->GetString(service_texts::NOT_SIGNED_IN)); });
}

void PlayGameManager::LevelClear(int newLevel) { ReportProgress(kLevelType, newLevel); }
void PlayGameManager::HighScore(int newScore) { ReportProgress(kHighScoreType, newScore); }
void PlayGameManager::OwnCar(int newAmount) { ReportProgress(kOwnCarType, newAmount); }

void PlayGameManager::ReportProgress(int type, int value) {
  // Made with the first scene, this manager may come before the controller has loaded the tables.
  if (configItems.empty()) configItems = Korvane::Singleton<ConfigManager>::Instance()->GoogleplayTask().All();
  engine::Ref<PlayGameManager> self(this);
  for (const auto& item : configItems) {
    // Each record of the type whose threshold is reached qualifies, not just the highest. With
    // thresholds 5, 10 and 20, a value of 12 reports the first two.
    if (!item || item->Type() != type || value < item->Value()) continue;
    const int id = item->Id();
    // Ids already confirmed are passed over, so a repeated event causes no new sign-in or report
    // for them.
    if (std::find(completedTasks.begin(), completedTasks.end(), id) != completedTasks.end()) continue;
    // Key and id are copied into the callbacks, so a late answer does not depend on configItems
    // still holding the record.
    const std::string key = item->GoogleKey();
    checkAuthenticate([self, id, key] {
      if (!self) return;
      self->platform_->ReportProgress(key, 100.0, [self, id](bool success) {
        engine::Log::Info(std::string("PlayGameManager ReportProgress: ") + (success ? "True" : "False"));
        // A failed report leaves the id out of completedTasks, which is what lets a later event
        // try it again.
        if (!self || !success) return;
        // Two reports of one record may be under way at once: it is kept once.
        if (std::find(self->completedTasks.begin(), self->completedTasks.end(), id) != self->completedTasks.end())
          return;
        self->completedTasks.push_back(id);
        self->StoreCompleted();
      });
    });
  }
}

void PlayGameManager::StoreCompleted() {
  std::string text = "[";
  // The comma goes before every id but the first: 3 and 7 give "[3,7]", and an empty list gives
  // "[]", both of which ParseIds reads back.
  for (size_t i = 0; i < completedTasks.size(); ++i) text += (i ? "," : "") + std::to_string(completedTasks[i]);
  text += "]";
  PlayerPrefsManager::SaveEncryptedString(STORAGE_COMPLETED_TASK, text);
}
