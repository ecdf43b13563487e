/*
 * Routes calls, contacts and hazards between the car's parts, largely by raising events.
 * PlayerState subscribes to them in Prepare, so Prepare has to run before Activate or a crash can
 * change the state. State and mode are not stored here but read back from PlayerState. The crash
 * paths meet in Deactivate, whose event moves PlayerState to Ignore; that blocks further hits and
 * ground probing until the car is driven again. Apart from this, Update probes the floor and turns
 * a lasting loss of contact into a jump, and the next contact into a landing.
 */
#include "game/player/PlayerProvider.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/audio/Config.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/core/KorvaneVibration.h"
#include "game/core/ObjectSearcher.h"
#include "game/core/flow/GameManager.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/TaskManager.h"
#include "game/player/PlayerCollider.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerMover.h"
#include "game/player/effects/PlayerEffect.h"
#include "game/player/effects/PlayerTail.h"
#include "game/player/input/AdaptRatio.h"
#include "game/player/input/PlayerOperationObserver.h"
#include "game/scoring/NearMissArea.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/MapModel.h"
#include "game/stage/MapObject.h"
#include "game/traffic/Obstacle.h"

namespace {
// Seconds without floor contact before it counts as a take-off; shorter gaps are taken as bumps.
constexpr float kJumpDelay = 0.2f;
constexpr float kProbeRadius = 0.5f;
constexpr float kProbeDistance = 0.72f;
constexpr float kProbeOffsetZ = 0.37f;
constexpr float kRespawnClearRadius = 5.0f;

// A model's own link to its map object wins over the search through the parents. The result is
// null when neither leads to one, so callers have to check it.
Korvane::MapObject* MapObjectOf(engine::GameObject* go) {
  if (!go) return nullptr;
  if (auto* model = go->GetComponent<Korvane::MapModel>(); model && model->MapObj()) return model->MapObj();
  return go->GetComponentInParent<Korvane::MapObject>();
}
}  // namespace

// Only the base is copied. The part references and the air flags also start at their defaults, and
// the parts stay unset until FindParts runs on the copy.
PlayerProvider::PlayerProvider(const PlayerProvider& other) : Script(other) {}

// The name has to match the one OnEnable and OnDisable hand to the event emitter.
void PlayerProvider::DeclareHandlers(engine::Handlers<PlayerProvider>& h) {
  h.Add("ChangedCar", &PlayerProvider::ChangedCar);
}

// Runs in Awake and again in Prepare, so parts added to the car in between are picked up. A part
// that is absent stays null, which is why its uses are guarded.
void PlayerProvider::FindParts() {
  playerState = GetComponent<PlayerStateComponent>();
  playerModel = GetComponent<PlayerModel>();
  playerMover = GetComponent<PlayerMover>();
  playerCollider = GetComponent<PlayerCollider>();
  playerEffect = GetComponent<PlayerEffect>();
  playerTail = GetComponent<PlayerTail>();
}

void PlayerProvider::Awake() { FindParts(); }

void PlayerProvider::OnEnable() {
  Korvane::Singleton<EventEmitter>::Instance()->AddListener(GMessage::CAR_CHANGED, this, "ChangedCar");
}

void PlayerProvider::OnDisable() {
  Korvane::Singleton<EventEmitter>::Instance()->RemoveListener(GMessage::CAR_CHANGED, this, "ChangedCar");
  jumpCor = {};
  afterActionCor = {};
}

void PlayerProvider::Prepare() {
  FindParts();
  if (auto* observer = GetComponent<Korvane::PlayerOperationObserver>())
    observer->Init(this, Korvane::AdaptRatio::Width);
  if (playerState) playerState->Prepare();
  if (playerModel) playerModel->Prepare();
  if (playerMover) playerMover->Prepare();
  if (playerEffect) playerEffect->Prepare();
  if (playerTail) playerTail->Prepare();
  if (playerCollider) playerCollider->Prepare();
  if (auto* game = engine::World::current().FindObjectOfType<GameManager>()) {
    // Removing first keeps a single subscription when Prepare runs again for another level;
    // otherwise one goal would be announced twice.
    game->OnGoal.Remove(this, &PlayerProvider::OnGoal);
    game->OnGoal.Add(this, &PlayerProvider::OnGoal);
  }
}

// PlayerState goes to Ignore here, so the car takes no hits and does not probe the ground until
// Activate.
void PlayerProvider::Init() {
  if (playerState) playerState->Init();
  if (playerModel) playerModel->Init();
  if (playerMover) playerMover->Init();
  if (playerEffect) playerEffect->Init();
  if (playerTail) playerTail->BecomeNormal();
  if (playerCollider) playerCollider->Init();
}

void PlayerProvider::Activate() {
  if (!onActivateAction.empty()) onActivateAction();
  // Cleared after the handlers, so a run does not begin with an airborne flag left from the
  // previous one.
  isAir = false;
}

void PlayerProvider::OnGoal() {
  if (!onGoalAction.empty()) onGoalAction();
}

void PlayerProvider::UpdateOperationState(TouchInfo touchInfo, engine::Vector2 normalizedDistanceToDrag,
                                          engine::Vector2 normalizedDistanceToPrevTapPos, float touchTime) {
  // The mover receives the whole gesture, while the state needs just the touch phase, to end the
  // grace period.
  if (playerMover)
    playerMover->UpdateOperationState(touchInfo, normalizedDistanceToDrag, normalizedDistanceToPrevTapPos, touchTime);
  if (playerState) playerState->UpdateOperationState(touchInfo);
}

void PlayerProvider::OnCollideEnter(engine::GameObject* coll) {
  // What touches the car is no near miss, whether it ends the run or is thrown off the road.
  if (auto* zone = coll ? GetComponentInChildren<NearMissArea>() : nullptr) zone->Touched(coll);
  // After a crash the state is Ignore, so further contacts from the same pile-up do not crash the
  // car twice.
  if (!coll || !PlayerHooks::IsPlayingGame() || MyState() == Korvane::ActorState::State::Ignore) return;
  if (!coll->CompareTag("Obstacle")) return;
  Korvane::MapObject* opp = MapObjectOf(coll);
  // Tested before OnCollide, so an invincible hit neither crashes the car nor uses up the
  // power-up.
  if (PlayerHooks::IsUseInvincible()) {
    // The invincible car throws the vehicle off the road rather than being shoved off it.
    if (opp) opp->Lanch();
    return;
  }
  if (opp) OnCollide(opp);
}

// A powered-up car pays for the hit with its power-up and drives on: no crash, vibration or task
// count. A normal car announces the crash, shuts down, lets the vehicle react and then adds one to
// the smash-up task and achievement.
void PlayerProvider::OnCollide(Korvane::MapObject* opp) {
  if (MyMode() == PlayerStateComponent::Mode::PowerUp) {
    if (!onBlowUpAction.empty()) onBlowUpAction();
    BecomeNormal();
    return;
  }
  if (Korvane::Config::Instance()->CanPlayVibration()) Korvane::KorvaneVibration::Instance()->PlainVibrate();
  if (!onCrashedObstacleAction.empty()) onCrashedObstacleAction();
  Deactivate(opp);
  // The vehicle plays its own side of the crash and ends the run.
  if (auto* vehicle = dynamic_cast<Obstacle*>(opp)) vehicle->OnCrashToPlayer(transform());
  TaskManager::Instance()->Collect(TaskType::Smashup, 1);
  AchievementManager::Instance()->Collect(CarManager::Instance()->CurCarID(), AchievementType::Smashup, 1);
}

void PlayerProvider::Deactivate() { Deactivate(nullptr); }

// Common end of the crash paths; opp is null when no map object was hit. The model is told
// directly, before the event handlers run.
void PlayerProvider::Deactivate(Korvane::MapObject* opp) {
  // Taken before any handler stops the car.
  const float speedRate = CurrentSpeedRate();
  if (playerModel) playerModel->Deactivate(opp, speedRate);
  if (!onDeactivateAction.empty()) onDeactivateAction(opp, speedRate);
  if (!deactivateNotice.empty()) deactivateNotice();
}

// Unlike an obstacle hit, a wall ends the run even when powered up; the mode is dropped first so
// that the power-up does not outlast the crash. Game over follows half a second later.
void PlayerProvider::OnCrashedWall() {
  if (MyState() == Korvane::ActorState::State::Ignore) return;
  if (!onCrashedWallAction.empty()) onCrashedWallAction();
  if (MyMode() == PlayerStateComponent::Mode::PowerUp) BecomeNormal();
  Deactivate();
  DoAfterAction(0.5f, [] { PlayerHooks::GameOver(); });
}

void PlayerProvider::OnSubmerged() {
  if (MyState() == Korvane::ActorState::State::Ignore) return;
  if (!onSubmergedAction.empty()) onSubmergedAction();
  if (MyMode() == PlayerStateComponent::Mode::PowerUp) BecomeNormal();
  Deactivate();
  DoAfterAction(0.5f, [] { PlayerHooks::GameOver(); });
}

// Shuts the car down like a wall or water crash, but schedules no game over here.
void PlayerProvider::OnFrameOut() {
  if (MyState() == Korvane::ActorState::State::Ignore) return;
  if (MyMode() == PlayerStateComponent::Mode::PowerUp) BecomeNormal();
  if (playerModel) playerModel->OnFrameOut();
  Deactivate();
}

// Continues a run after a crash. Obstacles within 5 units of the model's previous position are
// removed first, so the car does not come back into the traffic that stopped it.
void PlayerProvider::Reactivate() {
  if (playerModel) {
    const uint32_t mask = engine::LayerMask::GetMask({"Obstacle"});
    for (engine::Collider* c :
         Korvane::ObjectSearcher::OverlapSphere(playerModel->PrevPos(), kRespawnClearRadius, mask))
      if (Korvane::MapObject* obj = MapObjectOf(c->gameObject())) obj->Deactivate();
  }
  if (MyMode() == PlayerStateComponent::Mode::PowerUp) BecomeNormal();
  if (!onReactivateAction.empty()) {
    onReactivateAction();
    // PlayerState is not subscribed to the event, so it is called directly, once the handlers have
    // run, to start the grace period.
    if (playerState) playerState->Reactivate();
  }
}

void PlayerProvider::OnBrake(float speedRate) {
  if (!onBrakeAction.empty()) onBrakeAction(speedRate);
}

void PlayerProvider::OnEndBrake(bool isMove) {
  if (!onEndBrakeAction.empty()) onEndBrakeAction(isMove);
}

// Ignored while already powered up, so handlers see one start per power-up. The mode itself
// changes in PlayerState's handler, not here.
void PlayerProvider::PowerUp() {
  if (MyMode() != PlayerStateComponent::Mode::PowerUp && !onPowerUpAction.empty()) onPowerUpAction();
}

void PlayerProvider::BecomeNormal() {
  if (MyMode() != ::PlayerState::Mode::Normal && !onBecomeNormalAction.empty()) onBecomeNormalAction();
}

bool PlayerProvider::IsPlayerInReactiveState() const { return playerState && playerState->IsInReactiveTime(); }

// Holds one pending action at a time: a new call cancels the one still waiting. On an inactive
// object the old action is cancelled and the new one is dropped.
void PlayerProvider::DoAfterAction(float duration, std::function<void()> onAction) {
  StopCoroutine(afterActionCor);
  if (!gameObject()->activeInHierarchy()) return;
  afterActionCor = StartCoroutine(AfterActionRoutine(duration, std::move(onAction)));
}

engine::Routine PlayerProvider::AfterActionRoutine(float duration, std::function<void()> onAction) {
  co_await engine::WaitForSeconds(duration);
  if (onAction) onAction();
}

void PlayerProvider::RunCoinMagnet() {
  if (playerCollider) playerCollider->RunAutoCollect();
}

void PlayerProvider::StopCoinMagnet() {
  if (playerCollider) playerCollider->StopAutoCollect();
}

void PlayerProvider::ChangedCar() {
  if (playerModel) playerModel->ChangeModel();
}

// Without a state part the car reads as Ignore, which keeps contacts and hazards from acting on
// it.
Korvane::ActorState::State PlayerProvider::MyState() const {
  return playerState ? playerState->MyState() : Korvane::ActorState::State::Ignore;
}

::PlayerState::Mode PlayerProvider::MyMode() const {
  return playerState ? playerState->MyMode() : ::PlayerState::Mode::Normal;
}

engine::Vector3 PlayerProvider::MyWorldPos() const { return transform()->position(); }

float PlayerProvider::CurrentSpeedRate() const { return playerMover ? playerMover->CurrentSpeedRate() : 0.0f; }

BaseFloor* PlayerProvider::CurrentFloor() const { return playerMover ? playerMover->CurrentFloor() : nullptr; }

PlayerModel* PlayerProvider::Model() const { return playerModel.get(); }
CarSkin* PlayerProvider::MyCarSkin() const { return playerModel ? playerModel->MyCarSkin() : nullptr; }
PlayerMover* PlayerProvider::Mover() const { return playerMover.get(); }

void PlayerProvider::SkipFloor(BaseFloor* targetFloor) {
  if (PlayerMover* m = playerMover.get()) m->SkipFloor(targetFloor);
}

// A path switches the mover to way-point steering, and null switches it back to the floor. The
// points are loaded before the flag changes, so the mover does not steer by an older path.
void PlayerProvider::FollowPath(const std::vector<engine::Vector3>* wayPoints) {
  PlayerMover* m = playerMover.get();
  if (!m) return;
  if (wayPoints) m->wayPointMover.Init(*wayPoints);
  m->IsKinematic = wayPoints == nullptr;
}
PlayerCollider* PlayerProvider::Collider() const { return playerCollider.get(); }

bool PlayerProvider::HasBraked() const { return playerMover && playerMover->HasBraked(); }

void PlayerProvider::Update() {
  if (MyState() != Korvane::ActorState::State::Ignore) ProbeGround();
}

// Casts two spheres down, 0.37 behind and 0.37 ahead along world Z, and one hit is enough. A gap
// under just one end of the car therefore does not count as leaving the ground.
bool PlayerProvider::IsGrounded() const {
  const uint32_t mask = engine::LayerMask::GetMask({"Floor"});
  const engine::Vector3 p = transform()->position() + engine::V3::up;
  engine::RaycastHit hit;
  if (engine::Physics::SphereCast(p + engine::Vector3(0, 0, -kProbeOffsetZ), kProbeRadius, engine::V3::down, hit,
                                  kProbeDistance, mask, engine::QueryTriggerInteraction::Ignore))
    return true;
  return engine::Physics::SphereCast(p + engine::Vector3(0, 0, kProbeOffsetZ), kProbeRadius, engine::V3::down, hit,
                                     kProbeDistance, mask, engine::QueryTriggerInteraction::Ignore);
}

// Acts only when contact or the air flag differs from the last probe. The flag is compared too
// because JumpRoutine and Activate change it between probes: a car still off the floor when
// Activate clears it starts a new take-off wait.
void PlayerProvider::ProbeGround() {
  const bool grounded = IsGrounded();
  if (grounded == prevState && isAir == prevIsAir) return;
  prevState = grounded;
  prevIsAir = isAir;
  if (isAir && grounded) {
    isAir = false;
    StopCoroutine(jumpCor);
    if (!onLandAction.empty()) onLandAction();
  } else if (!grounded && !isAir) {
    // Stopping the old wait first restarts the delay from zero and keeps two take-offs from
    // running together.
    StopCoroutine(jumpCor);
    jumpCor = StartCoroutine(JumpRoutine());
  } else if (grounded) {
    // Contact came back before the take-off counted: a bump, not a jump.
    StopCoroutine(jumpCor);
  }
}

// Waits out the delay in whole frames: at 0.03 seconds a frame, six frames give 0.18 and the
// seventh, at 0.21, ends the wait.
engine::Routine PlayerProvider::JumpRoutine() {
  float elapsed = 0.0f;
  while (elapsed < kJumpDelay) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  // Probing stops in the Ignore state, so nothing there would cancel this wait; the check keeps a
  // car that crashed meanwhile from jumping.
  if (MyState() == Korvane::ActorState::State::Ignore) co_return;
  isAir = true;
  if (!onJumpAction.empty()) onJumpAction();
}

CROSSWAY_REGISTER_COMPONENT(PlayerProvider);
