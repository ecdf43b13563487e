/*
 * Dresses the car in a model and moves it back onto the road after a crash, a sinking or a fall.
 * Prepare subscribes to the provider's events and fetches the chosen car, and UpdateModel swaps it
 * in with a fresh capsule. The crash, submerged and frame-out handlers store a point and heading
 * through SetRespawn, the latest call winning, and Reactivate later puts the car there. Nothing
 * here resets the body's speed; PlayerMover does that on the same reactivate event.
 */
#include "game/player/PlayerModel.h"

#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/economy/CarManager.h"
#include "game/player/PlayerCollider.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerProvider.h"
#include "game/player/effects/CarSkin.h"
#include "game/player/effects/PlayerTrace.h"
#include "game/player/effects/TailLight.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/presentation/camera/TargetTracker.h"
#include "game/presentation/camera/TargetTrackingCamera.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/MapObject.h"

using engine::Vector3;
using Korvane::SpawnerType;

void PlayerModel::Reflect(engine::FieldVisitor& v) {
  v.Field("dynamicFriction", physicMat.dynamicFriction);
  v.Field("staticFriction", physicMat.staticFriction);
  v.Field("bounciness", physicMat.bounciness);
}

void PlayerModel::Awake() { provider = GetComponent<PlayerProvider>(); }

// Inactive children are searched too. Parts found once are kept across model changes, while a list
// that came out empty is searched for again on the next call.
void PlayerModel::FindShowParts() {
  if (traceList.empty()) {
    std::vector<PlayerTrace*> found;
    gameObject()->GetComponentsInChildren<PlayerTrace>(found, true);
    traceList.assign(found.begin(), found.end());
  }
  if (!tailLight) tailLight = GetComponentInChildren<TailLight>(true);
}

void PlayerModel::Prepare() {
  FindShowParts();
  if (PlayerProvider* p = provider.get()) {
    p->onActivateAction.Add(this, &PlayerModel::Activate);
    p->onBrakeAction.Add(this, &PlayerModel::OnBrake);
    p->onEndBrakeAction.Add(this, &PlayerModel::OnEndBrake);
    p->onReactivateAction.Add(this, &PlayerModel::Reactivate);
    p->onSubmergedAction.Add(this, &PlayerModel::OnSubmerged);
    p->onCrashedWallAction.Add(this, &PlayerModel::OnSubmerged);
  }
  ChangeModel();
}

void PlayerModel::ChangeModel() {
  CarManager* cars = CarManager::Instance();
  UpdateModel(cars->GetCurCarObject(cars->CurCarID(), cars->CurCarSkinID()));
}

void PlayerModel::UpdateModel(engine::GameObject* newModel) {
  if (!newModel) return;
  // Needed before the skin is read below, since its trail width, tyre distance and lamp position
  // are passed on to these parts.
  FindShowParts();
  if (engine::GameObject* old = model.get()) {
    // Gone at once, so the new capsule is the only one the collider part finds.
    old->transform()->SetParent(nullptr, false);
    engine::Object::Destroy(old);
  }
  // The crash box sat on the old model, so the reference must not outlive it.
  boxCollider = nullptr;
  model = newModel;
  newModel->setName(Key);
  newModel->setTag("Player");
  newModel->setLayer(engine::LayerMask::NameToLayer("Player"));
  newModel->transform()->SetParent(transform(), false);
  // Clears whatever offset, turn or scale the model object brought along, so that it sits exactly
  // on the car's origin.
  newModel->transform()->setLocalScale(engine::V3::one);
  newModel->transform()->setLocalPosition(engine::V3::zero);
  newModel->transform()->setLocalRotation(engine::Quat::identity);
  auto* capsule = newModel->AddComponent<engine::CapsuleCollider>();
  // Direction 2 lays the capsule along z: 2.1 long, so it ends 1.05 in front of and behind the
  // centre. With radius 0.5 around height 0.47 it reaches from -0.03 to 0.97.
  capsule->setDirection(2);
  capsule->setHeight(2.1f);
  capsule->setCenter({0.0f, 0.47f, 0.0f});
  capsule->setRadius(0.5f);
  capsule->setMaterial(physicMat);
  currentCarSkin = newModel->GetComponent<CarSkin>();
  // A model without a CarSkin leaves the trails and lights as they were, and ShowsTailLights then
  // answers false.
  if (CarSkin* skin = currentCarSkin.get()) {
    for (auto& trace : traceList) {
      if (!trace) continue;
      trace->UpdateLineWidth(skin->TraceTrailWidth());
      trace->UpdateDistance(skin->DistanceOfTire());
    }
    if (TailLight* lights = tailLight.get()) {
      if (skin->IsShowTailLump())
        lights->UpdatePosition(skin->TailLumpPos());
      else
        lights->UpdateState(false);
    }
  }
  // A car changed during play keeps its shape switched by the collider part.
  if (auto* collider = GetComponent<PlayerCollider>()) collider->FindCollider();
}

engine::GameObject* PlayerModel::Model() const { return model.get(); }

CarSkin* PlayerModel::MyCarSkin() const { return currentCarSkin.get(); }

TailLight* PlayerModel::MyTailLight() const { return tailLight.get(); }

engine::BoxCollider* PlayerModel::CrashBox() const { return boxCollider.get(); }

engine::Transform* PlayerModel::MyModelTrans() const { return model ? model->transform() : nullptr; }

Vector3 PlayerModel::MyLocalPos() const { return model ? model->transform()->localPosition() : engine::V3::zero; }

void PlayerModel::setMyLocalPos(const Vector3& p) {
  if (model) model->transform()->setLocalPosition(p);
}

void PlayerModel::Activate() {
  OnEndBrake(true);
  if (CarSkin* skin = currentCarSkin.get()) skin->Activate();
}

bool PlayerModel::ShowsTailLights() const { return tailLight && currentCarSkin && currentCarSkin->IsShowTailLump(); }

void PlayerModel::OnBrake(float /*speedRate*/) {
  if (ShowsTailLights()) tailLight->UpdateState(true);
}

void PlayerModel::OnEndBrake(bool isMove) {
  if (isMove && ShowsTailLights()) tailLight->UpdateState(false);
}

float PlayerModel::PitchOf(const engine::Quaternion& q) { return engine::Quat::EulerAngles(q).x; }

// Judges by the spawner type alone; OnSubmerged and OnFrameOut test the floor's pitch themselves.
bool PlayerModel::IsUnsafeFloor(const BaseFloor* floor) {
  switch (floor->MySpawnerType()) {
    case SpawnerType::Cliff:
    case SpawnerType::MovableBridge:
    case SpawnerType::Waterway:
    case SpawnerType::River: return true;
    default: return false;
  }
}

void PlayerModel::SetRespawn(const Vector3& pos, const Vector3& forward) {
  prevPos = pos;
  prevForward = forward;
}

void PlayerModel::Deactivate(Korvane::MapObject* opp, float speedRate) {
  if (CarSkin* skin = currentCarSkin.get()) skin->Deactivate();
  engine::GameObject* m = model.get();
  if (!m) return;
  // A second crash without a Reactivate in between replaces the box instead of stacking another
  // one.
  if (engine::BoxCollider* old = boxCollider.get()) engine::Object::Destroy(old);
  // PlayerCollider disables the capsule on deactivation, so this low box, from 0.15 to 0.65 high,
  // takes over as the wreck's solid shape.
  auto* box = m->AddComponent<engine::BoxCollider>();
  box->setSize({1.0f, 0.5f, 1.0f});
  box->setCenter({0.0f, 0.4f, 0.0f});
  boxCollider = box;
  // Without an opponent there is no direction to turn the wreck in, and the stored respawn point
  // stays as it was.
  if (!opp) return;

  auto* rb = GetComponent<engine::Rigidbody>();
  // The crash place itself becomes the respawn point. Only the model is turned below, so the
  // heading saved here is the car's own.
  SetRespawn(rb ? rb->position() : transform()->position(), transform()->forward());

  const Vector3 d = opp->MyWorldPos() - transform()->position();
  // Angle of the opponent seen from the car in world axes: 0 is towards +x, 90 towards +z, 180
  // towards -x. Within 60 degrees of either side the model is turned; an opponent more in front or
  // behind leaves it straight. Example for the +x side: opponent ahead (f = -1) heading along -x
  // (k = -1) at speedRate 0.5 gives -5 degrees.
  const float e = std::atan2(d.z, d.x) * engine::Mathf::Rad2Deg;
  const float f = d.z >= 0.0f ? -1.0f : 1.0f;
  const float k = opp->Forward().x;
  if (e > -60.0f && e < 60.0f)
    m->transform()->Rotate(engine::V3::up, -k * 10.0f * (1.0f - speedRate) * f, engine::Space::Self);
  else if (e > 120.0f || e < -120.0f)
    m->transform()->Rotate(engine::V3::up, k * 10.0f * (1.0f - f * speedRate), engine::Space::Self);
}

// Also handles a crash into a wall. Takes the first usable floor, starting with the current one,
// and uses its own position and heading rather than the car's. If the chain has none, the earlier
// respawn point remains.
void PlayerModel::OnSubmerged() {
  PlayerProvider* p = provider.get();
  for (BaseFloor* floor = p ? p->CurrentFloor() : nullptr; floor; floor = floor->NextFloor) {
    if (IsUnsafeFloor(floor) || PitchOf(floor->MyTrans()->rotation()) > 60.0f) continue;
    SetRespawn(floor->MyWorldPos(), floor->Forward());
    return;
  }
}

// Looks ahead from the floor after the current one. If that floor is usable, the car returns to
// where it was; if floors had to be skipped, it goes to the first usable one beyond them. With no
// usable floor ahead it also keeps its own place.
void PlayerModel::OnFrameOut() {
  PlayerProvider* p = provider.get();
  BaseFloor* current = p ? p->CurrentFloor() : nullptr;
  auto* rb = GetComponent<engine::Rigidbody>();
  const Vector3 ownPos = rb ? rb->position() : transform()->position();
  const Vector3 ownForward = transform()->forward();
  bool skipped = false;
  for (BaseFloor* floor = current ? current->NextFloor : nullptr; floor; floor = floor->NextFloor) {
    const float pitch = PitchOf(floor->MyTrans()->rotation());
    // The upper limit matters because PitchOf has no negative values: a floor tilted by -10
    // degrees reads 350 and must not count as steep.
    if (IsUnsafeFloor(floor) || (pitch > 60.0f && pitch < 180.0f)) {
      skipped = true;
      continue;
    }
    if (skipped) {
      SetRespawn(floor->MyWorldPos(), floor->Forward());
    } else {
      // A car thrown out nose-up over a ramp goes back onto the ramp's floor.
      const float ownPitch = PitchOf(transform()->rotation());
      // 270 to 320 is a pitch of -90 to -40 degrees. current is not null here, since the loop runs
      // only when there is a current floor.
      if (ownPitch >= 270.0f && ownPitch <= 320.0f)
        SetRespawn(current->MyWorldPos(), current->Forward());
      else
        SetRespawn(ownPos, ownForward);
    }
    return;
  }
  SetRespawn(ownPos, ownForward);
}

void PlayerModel::Reactivate() {
  if (engine::BoxCollider* old = boxCollider.get()) engine::Object::Destroy(old);
  boxCollider = nullptr;
  // Lifts the car slightly off the floor. The raise is stored, so PrevPos() returns the lifted
  // point afterwards.
  prevPos.y += 0.1f;
  auto* rb = GetComponent<engine::Rigidbody>();
  transform()->setPosition(prevPos);
  // Clears roll and pitch left from the crash before the stored heading is applied.
  transform()->setLocalRotation(engine::Quat::identity);
  transform()->setForward(prevForward);
  if (rb) {
    // The body gets the same pose as the transform, so the next physics step does not start from
    // the crash place.
    rb->setPosition(prevPos);
    rb->setRotation(transform()->rotation());
  }
  if (engine::GameObject* m = model.get()) {
    m->transform()->setLocalPosition(engine::V3::zero);
    // Undoes the turn that Deactivate gave the wreck.
    m->transform()->setLocalRotation(engine::Quat::identity);
  }
  if (auto* camera = Korvane::CameraProvider::Instance())
    if (auto* tracking = dynamic_cast<Korvane::TargetTrackingCamera*>(camera->Tracker())) tracking->Reactivate();
}

CROSSWAY_REGISTER_COMPONENT(PlayerModel);
