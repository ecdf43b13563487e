#pragma once
// Runs one play of one level: prepares the scene, starts the run (paying its oil), ends it on a
// crash, resumes it after a continue, closes it at the goal and moves on by reloading the scene.
// Keeps the in-run timers of the three props and counts the current level's failures across
// reloads, so that a guide can be offered after the third one.

#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Routine.h"
#include "game/core/SingletonMono.h"
#include "game/economy/PropRun.h"
#include "game/economy/PropType.h"

class PlayerProvider;

class GameManager : public Korvane::SingletonMono<GameManager>, public PropRun {
 public:
  static constexpr const char* UI_MAIN = "UI/UIMain";
  static constexpr const char* UI_CONTINUE = "UI/UIContinue";
  static constexpr const char* UI_LEVEL_CLEAR = "UI/UILevelClear";
  static constexpr const char* UI_PROP_COUNTDOWN = "UI/PropCountdown";
  static constexpr const char* IS_SHOW_GARAGE = "IsShowGarage";
  static constexpr const char* IS_SHOW_GARAGE_COLOR = "IsShowGarage_color";

  GameManager() = default;
  // Timers, hooks and subscriptions belong to the live controller; a copy starts clean.
  GameManager(const GameManager& other) : SingletonMono<GameManager>(other), countdown(other.countdown) {}

  void OnAwake() override;
  void Start() override;
  void OnDestroy() override;

  void StartGame();
  void GameOver();
  void Continue();
  void LevelClear();
  void Retry();
  void TransNextLevel();
  void LoadScene();
  void TransGarageNow(bool isUnlockNewColor);
  void UseCoinMagnet();
  void UseDoubleCoin();
  void UseInvincible();
  /// True once per level, when it has failed exactly three times.
  bool isNeedGuide();
  void PrepareGame();

  // PropRun.
  bool IsUse(PropType prop) const override;
  bool IsUsed(PropType prop) const override;
  void Use(PropType prop) override;
  void UseProp(PropType prop) override;

  PlayerProvider* Player() const;
  bool IsPlayingGame() const { return isPlayingGame; }
  bool IsContinued() const { return continuedCount > 0; }
  int ContinuedCount() const { return continuedCount; }
  bool IsUseCoinMagnet() const { return isUseCoinMagnet; }
  bool IsUseDoubleCoin() const { return isUseDoubleCoin; }
  bool IsUseInvincible() const { return isUseInvincible; }
  bool IsUsedCoinMagnetProp() const { return isUsedCoinMagnetProp; }
  bool IsUsedDoubleCoinProp() const { return isUsedDoubleCoinProp; }
  bool IsUsedInvincibleProp() const { return isUsedInvincibleProp; }
  /// Seconds a prop works in a run.
  int PropDuration() const { return countdown; }
  int CoinMagnetTime() const { return coinMagnetTime; }
  int DoubleCoinTime() const { return doubleCoinTime; }
  int InvincibleTime() const { return invincibleTime; }

  /// Failures per level; holds the current level only.
  static std::map<int, int>& LevelFailTimes() { return levelFailTimes; }

  engine::Event<> OnGoal;

  void Reflect(engine::FieldVisitor& v) override;
  static void DeclareHandlers(engine::Handlers<GameManager>& h);

 private:
  void Init();
  void Fetch();
  void EnableToStartGame();
  void StartGameUseProp();
  void ClearPropFlags();
  void SetLevelFailTimes();
  void DealLevelFailData();
  void ShowLevelClear();
  /// Pushes a window whose template exists; a missing one is one log line.
  void PushWindowIfPresent(const char* path);
  void StartCountdown(PropType prop);
  engine::Routine CountdownRoutine(PropType prop);
  engine::Routine AfterFirstFrame();
  engine::Routine ShowContinueLater();
  bool& EffectFlag(PropType prop);
  int& RemainTicks(PropType prop);
  void InstallHooks();
  void RemoveHooks();

  static inline std::map<int, int> levelFailTimes;

  engine::Ref<PlayerProvider> playerProvider;
  int continuedCount = 0;
  bool isUseCoinMagnet = false;
  bool isUseDoubleCoin = false;
  bool isUseInvincible = false;
  bool isUsedCoinMagnetProp = false;
  bool isUsedDoubleCoinProp = false;
  bool isUsedInvincibleProp = false;
  bool isPlayingGame = false;
  int countdown = 30;
  int invincibleTime = 30;
  int coinMagnetTime = 30;
  int doubleCoinTime = 30;
  int goalHandler_ = -1;
  bool hooksInstalled_ = false;
  engine::RoutineHandle coinMagnetCor_;
  engine::RoutineHandle doubleCoinCor_;
  engine::RoutineHandle invincibleCor_;
  engine::RoutineHandle continueCor_;
};
