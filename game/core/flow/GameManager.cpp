/*
 * Steers a level through callbacks, named handlers and coroutines. Start leads through Fetch and
 * EnableToStartGame to PrepareGame, which opens the main window and builds the stage; StartGame
 * then sets isPlayingGame, the flag that gates prop timers and is read by the player through
 * hooks. A crash or the goal comes back through those hooks to GameOver or LevelClear. Leaving a
 * level ends in LoadScene, so whatever must outlast the reload is kept in statics, other managers
 * or saved preferences.
 */
#include "game/core/flow/GameManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManager.h"
#include "game/config/RemoteConfig.h"
#include "game/config/RemoteConfigKey.h"
#include "game/core/AppConst.h"
#include "game/core/EventEmitter.h"
#include "game/core/flow/StartFailure.h"
#include "game/core/GMessage.h"
#include "game/core/flow/RunTally.h"
#include "game/core/flow/StageScoreManager.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "game/economy/TaskManager.h"
#include "game/localization/Language.h"
#include "game/localization/Localization.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerCollider.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerProvider.h"
#include "game/scoring/ScoreManager.h"
#include "game/scoring/collectables/CollectableSpawners.h"
#include "game/scoring/collectables/Collectables.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/Goal.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITip.h"
#include "game/services/PlayGameManager.h"

CROSSWAY_REGISTER_COMPONENT(GameManager);

namespace {
int CurrentLevel() { return LevelManager::Instance()->CurrentLevel(); }
int CurrentCarId() { return CarManager::Instance()->CurCarID(); }
}  // namespace

PlayerProvider* GameManager::Player() const { return playerProvider.get(); }

void GameManager::Reflect(engine::FieldVisitor& v) { v.Field("countdown", countdown); }

// These strings are how the methods are found by name: LevelClear passes "ShowLevelClear" to
// Invoke, so a renamed entry must be changed there too.
void GameManager::DeclareHandlers(engine::Handlers<GameManager>& h) {
  h.Add("ShowLevelClear", &GameManager::ShowLevelClear);
  h.Add("StartGame", &GameManager::StartGame);
  h.Add("Retry", &GameManager::Retry);
  h.Add("TransNextLevel", &GameManager::TransNextLevel);
  h.Add("Continue", &GameManager::Continue);
}

void GameManager::OnAwake() {
  SingletonMono::OnAwake();
  Instance();  // held from now on, so that Peek() answers for the items on the road
  playerProvider = engine::World::current().FindObjectOfType<PlayerProvider>();
  engine::Time::setTargetFrameRate(60);
  continuedCount = 0;
  // The tick counters copy countdown because Reflect exposes it, and it may differ from the
  // default of 30.
  invincibleTime = coinMagnetTime = doubleCoinTime = countdown;
  InstallHooks();
  Init();
}

void GameManager::Init() {
  ScoreManager::Instance()->Init();
  Localization::Instance()->Init();
  Korvane::Singleton<ConfigManager>::Instance()->Load();
  TaskManager::Instance()->RecordLogin();
}

void GameManager::InstallHooks() {
  hooksInstalled_ = true;
  // The lambdas are stored in static hooks and events outside this object, so each holds a Ref and
  // tests it before use instead of capturing a bare this.
  engine::Ref<GameManager> self(this);
  PlayerHooks::isPlayingGame = [self] { return self && self->isPlayingGame; };
  PlayerHooks::isUseInvincible = [self] { return self && self->isUseInvincible; };
  PlayerHooks::gameOver = [self] {
    if (self) self->GameOver();
  };
  LevelManager::retryHandler = [self] {
    if (self) self->Retry();
  };
  goalHandler_ = Goal::OnGoal.Add([self] {
    if (self) self->LevelClear();
  });
}

void GameManager::RemoveHooks() {
  // An object that never installed the hooks must leave them alone; without this test its
  // destruction would clear those of the live controller.
  if (!hooksInstalled_) return;
  hooksInstalled_ = false;
  PlayerHooks::Clear();
  LevelManager::retryHandler = nullptr;
  // -1 means not subscribed, so 0 counts as a valid handler id.
  if (goalHandler_ >= 0) Goal::OnGoal.Remove(goalHandler_);
  goalHandler_ = -1;
}

void GameManager::OnDestroy() { RemoveHooks(); }

void GameManager::Start() {
  Fetch();
  StartCoroutine(AfterFirstFrame());
}

void GameManager::Fetch() {
  StageManager* stage = StageManager::Instance();
  // The tutorial switch and the stage table must be chosen before EnableToStartGame, since that
  // call ends in building the stage from them.
  stage->UpdateUseTutorial(true);
  // Both lists share the level counter, so a switch keeps the player's place.
  stage->UpdateUseStageTable(Korvane::Singleton<RemoteConfig>::Instance()->GetInt32(RemoteConfigKey::StageType, 0));
  EnableToStartGame();
}

void GameManager::EnableToStartGame() {
  // Prepare comes before the magnet lookup and Init after it. The collector is added only when the
  // trigger lacks one, so a repeated call cannot attach a second.
  if (PlayerProvider* p = playerProvider.get()) {
    p->Prepare();
    // The magnet trigger the car made pulls coins.
    if (PlayerCollider* c = p->Collider())
      if (engine::GameObject* magnet = c->AutoCollectObj(); magnet && !magnet->GetComponent<AutoCollectCoin>())
        magnet->AddComponent<AutoCollectCoin>();
    p->Init();
  }
  PrepareGame();
}

void GameManager::PrepareGame() {
  // Without its main window the game has no way to start a run: say so and stop, never idle.
  const bool present = !engine::Assets::Resolve(UI_MAIN, {".prefab.json"}).empty();
  // A missing template skips the push altogether. The message separates that case from a template
  // that is there but whose window could not be pushed.
  if (!present || !UIManager::Instance()->PushWindow(UI_MAIN, true)) {
    engine::Log::Error(std::string("GameManager: the main window \"") + UI_MAIN + "\" is " +
                       (present ? "broken" : "missing") + "; the game cannot start");
    StartFailure::Current() = true;
  }
  // Made with the stage: made at their first use in play, they stalled that frame with a search of
  // the whole scene and the tip's template.
  UITip::Instance();
  PropManager::Instance();
  // Floors find their gimmicks by path while the stage is built.
  BaseGimmick::LoadAll();
  StageManager::Instance()->CreateStage();
}

engine::Routine GameManager::AfterFirstFrame() {
  // Holding the failure event back to the end of the frame lets listeners that subscribe earlier
  // in that frame receive it.
  co_await engine::WaitForEndOfFrame();
  DealLevelFailData();
}

void GameManager::PushWindowIfPresent(const char* path) {
  if (engine::Assets::Resolve(path, {".prefab.json"}).empty()) {
    engine::Log::Info(std::string("GameManager: window \"") + path + "\" is not there yet; not shown");
    return;
  }
  // The main, continue and level-clear windows all live on the top stack.
  UIManager::Instance()->PushWindow(path, true);
}

void GameManager::StartGame() {
  ResManager* res = ResManager::Instance();
  // The oil test comes before any change, so a refused start leaves the player, the records and
  // the oil as they were and only shows a tip and counts the refusal.
  if (!res->IsOilEnough(AppConst::CONSUME_OIL_LEVEL)) {
    UITip::Instance()->Show(Localization::Instance()->GetString(Language::OIL_ISNOT_ENOUGH));
    ++RunTally::Current().startsRefused;
    return;
  }
  if (PlayerProvider* p = playerProvider.get()) p->Activate();
  Tessaly::StageScoreManager::Default().StartStage(CurrentLevel());
  res->ClearnEarnResAtLevel();
  res->SpendOil(AppConst::CONSUME_OIL_LEVEL);
  ++RunTally::Current().runsStarted;
  RunTally::Current().Stint(CurrentLevel(), engine::Time::frameCount());
  RunTally::Current().oilSpent += AppConst::CONSUME_OIL_LEVEL;
  Korvane::SoundManager::Instance()->PlayBGM("bgm" + std::to_string(engine::Random::Range(1, 4)), true);
  AchievementManager::Instance()->Collect(CurrentCarId(), AchievementType::PlayLevel, 1);
  Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::GAME_START);
  // Must be set before StartGameUseProp, because UseProp returns at once while no run is under
  // way. Listeners of GAME_START are called before it is set.
  isPlayingGame = true;
  StartGameUseProp();
}

// Picks up props switched on before the run: the Use methods only raise their flags then, and the
// widget and the timer start here.
void GameManager::StartGameUseProp() {
  for (PropType prop : {PropType::CoinMagnet, PropType::DoubleCoin, PropType::Invincible}) {
    if (!EffectFlag(prop)) continue;
    UseProp(prop);
    StartCountdown(prop);
  }
}

// Shows only the countdown widget. The effect itself comes from Use, and its timer from
// StartCountdown.
void GameManager::UseProp(PropType type) {
  if (!isPlayingGame) return;
  // The path is resolved first, so that LoadTemplate is not called for a template that is not
  // there.
  const engine::GameObject* asset =
      engine::Assets::Resolve(UI_PROP_COUNTDOWN, {".prefab.json"}).empty() ? nullptr
                                                                           : engine::Assets::LoadTemplate(UI_PROP_COUNTDOWN);
  if (!asset) {
    engine::Log::Info(std::string("GameManager: no countdown widget \"") + UI_PROP_COUNTDOWN + "\"");
    return;
  }
  engine::GameObject* widget = engine::Object::Instantiate(asset);
  widget->SendMessage("InitUI", std::any(type));
  if (engine::GameObject* holder = engine::GameObject::Find("Prop")) {
    widget->transform()->SetParent(holder->transform(), false);
    // Puts the widget at the holder's origin at normal size, whatever its template carried.
    // Without a "Prop" object it stays where it was instantiated.
    widget->transform()->setLocalPosition({0.0f, 0.0f, 0.0f});
    widget->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  }
}

// Two flags are raised: the isUse one drops when the timer runs out, while the isUsed one stays
// until ClearPropFlags, so IsUsed still answers true after the effect has ended. Outside a run the
// timer waits for StartGameUseProp.
void GameManager::UseCoinMagnet() {
  isUseCoinMagnet = isUsedCoinMagnetProp = true;
  if (PlayerProvider* p = playerProvider.get()) p->RunCoinMagnet();
  if (isPlayingGame) StartCountdown(PropType::CoinMagnet);
}

void GameManager::UseDoubleCoin() {
  isUseDoubleCoin = isUsedDoubleCoinProp = true;
  if (isPlayingGame) StartCountdown(PropType::DoubleCoin);
}

void GameManager::UseInvincible() {
  // Raising the flag is the whole effect on this side, as the player reads it through
  // PlayerHooks::isUseInvincible.
  isUseInvincible = isUsedInvincibleProp = true;
  if (isPlayingGame) StartCountdown(PropType::Invincible);
}

// Returns a reference so that the countdown can read and clear the flag through one path. Pass
// only the three timed props: any other value falls through to the invincible flag.
bool& GameManager::EffectFlag(PropType prop) {
  switch (prop) {
    case PropType::CoinMagnet: return isUseCoinMagnet;
    case PropType::DoubleCoin: return isUseDoubleCoin;
    default: return isUseInvincible;
  }
}

// Has the same precondition as EffectFlag, and the two must map each prop alike, or a timer would
// end the wrong effect.
int& GameManager::RemainTicks(PropType prop) {
  switch (prop) {
    case PropType::CoinMagnet: return coinMagnetTime;
    case PropType::DoubleCoin: return doubleCoinTime;
    default: return invincibleTime;
  }
}

// Unlike EffectFlag, this accepts any prop type and answers false for those without a timer.
bool GameManager::IsUse(PropType prop) const {
  switch (prop) {
    case PropType::CoinMagnet: return isUseCoinMagnet;
    case PropType::DoubleCoin: return isUseDoubleCoin;
    case PropType::Invincible: return isUseInvincible;
    default: return false;
  }
}

bool GameManager::IsUsed(PropType prop) const {
  switch (prop) {
    case PropType::CoinMagnet: return isUsedCoinMagnetProp;
    case PropType::DoubleCoin: return isUsedDoubleCoinProp;
    case PropType::Invincible: return isUsedInvincibleProp;
    default: return false;
  }
}

void GameManager::Use(PropType prop) {
  switch (prop) {
    case PropType::CoinMagnet: UseCoinMagnet(); break;
    case PropType::DoubleCoin: UseDoubleCoin(); break;
    case PropType::Invincible: UseInvincible(); break;
    default: break;
  }
}

void GameManager::StartCountdown(PropType prop) {
  engine::RoutineHandle& slot = prop == PropType::CoinMagnet   ? coinMagnetCor_
                                : prop == PropType::DoubleCoin ? doubleCoinCor_
                                                               : invincibleCor_;
  // The old routine is stopped first, otherwise two of them would take ticks from the same counter
  // and the effect would end early. The counter is not refilled here: with 20 ticks left, a second
  // use goes on from 20.
  StopCoroutine(slot);
  if (!gameObject()->activeInHierarchy()) return;
  slot = StartCoroutine(CountdownRoutine(prop));
}

// Takes one tick per second of waiting. The wait that finds the counter already at zero ends the
// effect: from 2 ticks, the first two waits leave 1 and 0, and the third refills the counter and
// clears the flag.
engine::Routine GameManager::CountdownRoutine(PropType prop) {
  while (EffectFlag(prop)) {
    co_await engine::WaitForSeconds(1.0);
    // A crash during the wait ends the timer, leaving its ticks as they are.
    if (!EffectFlag(prop)) break;
    int& ticks = RemainTicks(prop);
    if (ticks > 0) {
      --ticks;
      continue;
    }
    // Refilled at the end so that the next use starts with a full counter.
    ticks = countdown;
    EffectFlag(prop) = false;
    // The magnet also has a part running on the player, started by UseCoinMagnet, which clearing
    // the flag here does not stop.
    if (prop == PropType::CoinMagnet)
      if (PlayerProvider* p = playerProvider.get()) p->StopCoinMagnet();
  }
}

// Ends the run as well as the props. Running countdowns are not stopped here; one that wakes to a
// cleared flag leaves its loop by itself.
void GameManager::ClearPropFlags() {
  isUseCoinMagnet = isUseDoubleCoin = isUseInvincible = false;
  isUsedCoinMagnetProp = isUsedDoubleCoinProp = isUsedInvincibleProp = false;
  isPlayingGame = false;
}

void GameManager::GameOver() {
  ++RunTally::Current().crashes;
  LevelStint& stint = RunTally::Current().Stint(CurrentLevel(), engine::Time::frameCount());
  ++stint.crashes;
  // The floor is recorded only if the player, its mover and a current floor all exist, so
  // crashFloors can hold fewer entries than the stint has crashes.
  if (PlayerProvider* p = playerProvider.get())
    if (BaseFloor* floor = p->Mover() ? p->Mover()->CurrentFloor() : nullptr)
      stint.crashFloors.emplace_back(floor->FloorId(), static_cast<int>(floor->MyFloorInfo().lineType));
  ClearPropFlags();
  Tessaly::StageScoreManager::Default().Fail(CurrentLevel());
  SetLevelFailTimes();
  // Drops a window still waiting from an earlier crash, so that two crashes within half a second
  // do not ask for it twice.
  StopCoroutine(continueCor_);
  if (gameObject()->activeInHierarchy()) continueCor_ = StartCoroutine(ShowContinueLater());
}

engine::Routine GameManager::ShowContinueLater() {
  co_await engine::WaitForSeconds(0.5);
  // The state may have changed during the wait: nothing is shown if a continue window is already
  // open or play has resumed.
  if (engine::GameObject::Find("UIContinue(Clone)") || isPlayingGame) co_return;
  PushWindowIfPresent(UI_CONTINUE);
}

// Counts in a static map, which survives the reload after a failure. The first failure on a level
// without an entry drops the others: {7: 2} becomes {8: 1} when level 8 fails.
void GameManager::SetLevelFailTimes() {
  const int level = CurrentLevel();
  if (auto it = levelFailTimes.find(level); it != levelFailTimes.end()) {
    ++it->second;
    return;
  }
  levelFailTimes.clear();
  levelFailTimes[level] = 1;
}

// Runs once per scene start. A level without an entry gets one with zero failures, which also
// forgets the level before it; a count of exactly 3 announces the event.
void GameManager::DealLevelFailData() {
  const int level = CurrentLevel();
  auto it = levelFailTimes.find(level);
  if (it == levelFailTimes.end()) {
    levelFailTimes.clear();
    levelFailTimes[level] = 0;
    return;
  }
  if (it->second == 3) Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::GAME_FAIL_THREE_TIMES);
}

bool GameManager::isNeedGuide() {
  auto it = levelFailTimes.find(CurrentLevel());
  if (it == levelFailTimes.end() || it->second != 3) return false;
  // Moving the count from 3 to 4 uses up the offer: later calls fail the test above, and a reload
  // no longer emits GAME_FAIL_THREE_TIMES. From here the count runs one ahead of the real
  // failures.
  it->second = 4;
  return true;
}

void GameManager::Continue() {
  isPlayingGame = true;
  // Adds up over the whole run, since LevelClear hands the total to the stage record; OnAwake sets
  // it back to zero. Props stay off, because GameOver cleared their flags.
  ++continuedCount;
  ++RunTally::Current().continues;
  ++RunTally::Current().Stint(CurrentLevel(), engine::Time::frameCount()).continues;
  if (PlayerProvider* p = playerProvider.get()) p->Reactivate();
}

void GameManager::LevelClear() {
  ++RunTally::Current().levelsCleared;
  // Setting endFrame closes the stint, so a later Stint call for this level opens a new entry
  // instead of adding to the cleared one.
  RunTally::Current().Stint(CurrentLevel(), engine::Time::frameCount()).endFrame = engine::Time::frameCount();
  // Listeners run before the scores are read below, so points they add are included in the
  // records.
  if (!OnGoal.empty()) OnGoal.Invoke();
  ScoreManager* score = ScoreManager::Instance();
  LevelManager* level = LevelManager::Instance();
  Tessaly::StageScoreManager::Default().Success(level->CurrentLevel(), score->CurrentScore, continuedCount);
  AchievementManager* achievements = AchievementManager::Instance();
  const int car = CurrentCarId();
  achievements->Collect(car, AchievementType::PassLevel, 1);
  PlayerProvider* p = playerProvider.get();
  // This achievement needs a player to ask; without one it is not granted.
  if (p && !p->HasBraked()) achievements->Collect(car, AchievementType::NoBraking, 1);
  ResManager::Instance()->EarnOil(AppConst::CLEAR_LEVEL_EARN_OIL_COUNT);
  TaskManager* tasks = TaskManager::Instance();
  tasks->RecordLevel(level->ShownCurrentLevel());
  tasks->RecordHighestScore(score->CurrentBestScore);
  PlayGameManager* services = PlayGameManager::Instance();
  services->LevelClear(level->ShownCurrentLevel());
  services->HighScore(score->CurrentBestScore);
  achievements->RecordHighestScore(car, score->CurrentBestScore);
  // The window follows half a second later through the handler name. isPlayingGame is left set
  // here and is cleared by LoadScene.
  Invoke("ShowLevelClear", 0.5f);
}

void GameManager::ShowLevelClear() { PushWindowIfPresent(UI_LEVEL_CLEAR); }

// Both restart counts are taken before the reload, and the score is reset explicitly;
// TransNextLevel reloads without that reset.
void GameManager::Retry() {
  ++RunTally::Current().restarts;
  ++RunTally::Current().Stint(CurrentLevel(), engine::Time::frameCount()).restarts;
  ScoreManager::Instance()->ResetCurrentScore();
  LoadScene();
}

void GameManager::TransNextLevel() { LoadScene(); }

void GameManager::TransGarageNow(bool isUnlockNewColor) {
  // The request is saved because this object's members do not carry over the reload. The colour
  // flag is written only when true, so passing false leaves an earlier value in place.
  PlayerPrefsManager::SaveEncryptedBool(IS_SHOW_GARAGE, true);
  if (isUnlockNewColor) PlayerPrefsManager::SaveEncryptedBool(IS_SHOW_GARAGE_COLOR, true);
  LoadScene();
}

// Loads the active scene again, whether for a retry, the next level or the garage. The flags are
// cleared first, so hooks called before the old scene is gone report no run.
void GameManager::LoadScene() {
  ClearPropFlags();
  engine::World& world = engine::World::current();
  world.LoadScene(world.activeSceneName());
}
