/*
 * Answers sign-in, score and achievement calls from entries in the encrypted player preferences.
 * These calls go through After, which queues them in steps_ until Update finds them due, so the
 * work itself happens late and not just the callback. A report succeeds only if signedIn_ is set
 * by the time its step runs. Scores and Achievements read the saved entries afresh on every call,
 * while ShowLeaderboard opens its window at once.
 */
#include "game/services/LocalGameService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/services/ServiceOptions.h"
#include "game/ui/UIManager.h"
#include "game/ui/services/UIAchievementToast.h"
#include "game/ui/services/UILeaderboardWindow.h"

CROSSWAY_REGISTER_COMPONENT(LocalGameService);

namespace {

constexpr const char* kCanvasName = "UIServiceCanvas";
constexpr float kCanvasDepth = 4.5f;

/// A stored JSON object, or an empty one (and one log line) when the entry cannot be read.
nlohmann::json LoadObject(const char* key) {
  const std::string text = PlayerPrefsManager::LoadEncryptedString(key, "{}");
  // With exceptions off, damaged text parses to a discarded value, which fails is_object just as a
  // valid array or number does, so one check covers both cases.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object()) return doc;
  engine::Log::Error(std::string("local game service: the saved entry ") + key +
                     " is not a JSON object; starting empty");
  return nlohmann::json::object();
}

}  // namespace

LocalGameServiceOptions LocalGameServiceOptions::FromSettings() {
  using namespace service_options;
  LocalGameServiceOptions o;
  o.enabled = Flag("gameServices.enabled", o.enabled);
  o.unavailable = Flag("gameServices.unavailable", o.unavailable);
  o.failSignIn = Flag("gameServices.failSignIn", o.failSignIn);
  o.failReports = Flag("gameServices.failReports", o.failReports);
  o.delay = Seconds("gameServices.delay", o.delay);
  return o;
}

LocalGameService* LocalGameService::Instance() {
  if (LocalGameService* held = instance_.get()) return held;
  engine::GameObject* go = engine::GameObject::Create("LocalGameService");
  engine::Object::DontDestroyOnLoad(go);
  LocalGameService* service = go->AddComponent<LocalGameService>();
  // Settings are read once, here; a later change to them does not reach this instance unless
  // options is assigned again.
  service->options = LocalGameServiceOptions::FromSettings();
  instance_ = service;
  return service;
}

void LocalGameService::OnDestroy() {
  // Only the held instance clears the pointer, so destroying another one does not make Instance
  // create a replacement.
  if (instance_.get() == this) instance_ = nullptr;
}

void LocalGameService::After(std::function<void()> run) {
  // A switched-off or silent service takes the call and never answers.
  if (!options.enabled || options.unavailable) return;
  // The delay is fixed at the moment of queueing. With an unchanged delay the steps keep their
  // call order, so a report made right after Authenticate runs after the sign-in it depends on.
  steps_.After(options.delay, std::move(run));
}

void LocalGameService::Update() { steps_.RunDue(); }

void LocalGameService::Activate() {
  if (!options.enabled) {
    engine::Log::Info("local game service: switched off by the setting gameServices.enabled");
    return;
  }
  activated_ = true;
}

void LocalGameService::Authenticate(Done done) {
  // Attempts are counted when asked for, including those a disabled or unavailable service never
  // answers.
  ++signInAttempts_;
  After([this, done = std::move(done)] {
    // The outcome is decided when the step runs, so failSignIn can still be switched during the
    // delay. A failed attempt also ends an earlier sign-in.
    signedIn_ = !options.failSignIn;
    if (debugLog_)
      engine::Log::Info(std::string("local game service: sign-in ") + (signedIn_ ? "succeeded" : "failed"));
    if (done) done(signedIn_);
  });
}

void LocalGameService::ReportScore(long long score, const std::string& leaderboard, Done done) {
  After([this, score, leaderboard, done = std::move(done)] {
    const bool ok = signedIn_ && !options.failReports;
    if (ok) {
      nlohmann::json boards = LoadObject(SCORES_KEY);
      std::vector<long long> scores = Scores(leaderboard);
      scores.push_back(score);
      // Best first, so the cut below drops the lowest. With 100, 90 and so on down to 10 stored, a
      // report of 55 makes eleven entries and the 10 goes. A score too low to be kept is still
      // answered as a success.
      std::sort(scores.begin(), scores.end(), std::greater<>());
      if (scores.size() > kScoresKept) scores.resize(kScoresKept);
      boards[leaderboard] = scores;
      PlayerPrefsManager::SaveEncryptedString(SCORES_KEY, boards.dump());
    }
    if (done) done(ok);
  });
}

void LocalGameService::ReportProgress(const std::string& achievement, double percent, Done done) {
  After([this, achievement, percent, done = std::move(done)] {
    const bool ok = signedIn_ && !options.failReports;
    if (ok) {
      nlohmann::json unlocked = LoadObject(ACHIEVEMENTS_KEY);
      // Must be worked out before the assignment below, which adds the key and would make contains
      // true.
      const bool fresh = !unlocked.contains(achievement) && percent >= 100.0;
      // Stored progress never goes down: a report of 40 after one of 100 leaves 100.
      unlocked[achievement] = std::max(percent, unlocked.value(achievement, 0.0));
      PlayerPrefsManager::SaveEncryptedString(ACHIEVEMENTS_KEY, unlocked.dump());
      if (fresh) ShowToast(achievement);
    }
    if (done) done(ok);
  });
}

void LocalGameService::ShowLeaderboard(const std::string& leaderboard) {
  if (!options.enabled || options.unavailable) return;
  engine::GameObject* go = UIManager::Instance()->PushWindow(UI_LEADERBOARD, true, false);
  if (auto* window = go ? go->GetComponent<UILeaderboardWindow>() : nullptr) window->leaderboard = leaderboard;
}

std::vector<long long> LocalGameService::Scores(const std::string& leaderboard) {
  std::vector<long long> scores;
  const nlohmann::json boards = LoadObject(SCORES_KEY);
  auto it = boards.find(leaderboard);
  if (it == boards.end() || !it->is_array()) return scores;
  for (const auto& s : *it)
    if (s.is_number_integer()) scores.push_back(s.get<long long>());
  return scores;
}

std::map<std::string, double> LocalGameService::Achievements() {
  std::map<std::string, double> out;
  const nlohmann::json unlocked = LoadObject(ACHIEVEMENTS_KEY);
  for (auto it = unlocked.begin(); it != unlocked.end(); ++it)
    if (it->is_number()) out[it.key()] = it->get<double>();
  return out;
}

void LocalGameService::ShowToast(const std::string& achievement) {
  const engine::GameObject* asset = engine::Assets::LoadTemplate(UI_TOAST);
  // The progress is already saved at this point, so a missing template costs only the toast.
  if (!asset) return;
  engine::GameObject* canvas = UIManager::FindOrCreateCanvas(kCanvasName, kCanvasDepth);
  // Keeps the canvas across scene loads, so a toast is not cut off by a scene change.
  engine::Object::DontDestroyOnLoad(canvas);
  engine::GameObject* go = engine::Object::Instantiate(asset, canvas->transform(), false);
  if (auto* toast = go->GetComponent<UIAchievementToast>()) toast->Show(achievement);
}
