/*
 * Holds a body's settings and motion and passes changes on to the world's PhysicsWorld while the
 * component is enabled. OnEnable finds that system and joins it, and OnDisable leaves it. While
 * slot_ is set the simulation owns the velocities and the getters read them from there; otherwise
 * the fields here hold them, so motion set outside the world is kept. Continuous forces and move
 * targets are only stored here, for the physics step to pick up.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

CROSSWAY_REGISTER_COMPONENT(Rigidbody);

namespace {
// The flags of the three axes sit on neighbouring bits, so shifting the X flag by the axis index
// gives Y and Z: FreezePositionX is 2, then 4 and 8.
Vector3 Masked(const Vector3& v, RigidbodyConstraints c, int firstFlag) {
  Vector3 out = v;
  for (int axis = 0; axis < 3; ++axis)
    if (static_cast<int>(c) & (firstFlag << axis)) out[axis] = 0.0f;
  return out;
}
}  // namespace

// Only the settings are copied. Velocities, pending forces, slot_ and physics_ start at their
// defaults, so the copy is in no simulation until its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Script<Rigidbody>(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_),
      maxAngularVelocity_(other.maxAngularVelocity_) {}

Rigidbody::~Rigidbody() {
  if (physics_) physics_->RemoveRigidbody(this);
}

void Rigidbody::SettingsChanged(bool rebuild) {
  if (physics_) physics_->RigidbodyChanged(this, rebuild);
}

void Rigidbody::setMass(float value) {
  // The floor keeps the mass above zero, since AddForce divides by it; zero, negative and NaN
  // input end at 1e-7.
  mass_ = value > 1e-7f ? value : 1e-7f;
  SettingsChanged(false);
}

void Rigidbody::setDrag(float value) {
  drag_ = value > 0.0f ? value : 0.0f;
  SettingsChanged(false);
}

void Rigidbody::setAngularDrag(float value) {
  angularDrag_ = value > 0.0f ? value : 0.0f;
  SettingsChanged(false);
}

void Rigidbody::setUseGravity(bool value) {
  useGravity_ = value;
  SettingsChanged(false);
}

void Rigidbody::setIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  // The body keeps its motion across the switch.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  isKinematic_ = value;
  SettingsChanged(true);
}

void Rigidbody::setConstraints(RigidbodyConstraints value) {
  constraints_ = value;
  // Setting the velocities again runs them through the new mask, so motion along an axis just
  // frozen stops at once.
  setVelocity(velocity());
  setAngularVelocity(angularVelocity());
  SettingsChanged(false);
}

void Rigidbody::setFreezeRotation(bool value) {
  // Drops the three rotation bits first and keeps the position bits: 18 (position X and rotation
  // X) becomes 2 for false and 114 for true.
  int c = static_cast<int>(constraints_) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
  if (value) c |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
  setConstraints(static_cast<RigidbodyConstraints>(c));
}

void Rigidbody::setMaxAngularVelocity(float value) {
  maxAngularVelocity_ = value > 0.0f ? value : 0.0f;
  setAngularVelocity(angularVelocity());
}

bool Rigidbody::IsSleeping() const { return physics_ && slot_ && physics_->BodySleeping(this); }

Vector3 Rigidbody::velocity() const { return physics_ && slot_ ? physics_->BodyVelocity(this) : velocity_; }

void Rigidbody::setVelocity(const Vector3& value) {
  velocity_ = Masked(value, constraints_, static_cast<int>(RigidbodyConstraints::FreezePositionX));
  if (physics_ && slot_) physics_->SetBodyVelocity(this, velocity_);
}

Vector3 Rigidbody::angularVelocity() const {
  return physics_ && slot_ ? physics_->BodyAngularVelocity(this) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& value) {
  Vector3 w = Masked(value, constraints_, static_cast<int>(RigidbodyConstraints::FreezeRotationX));
  float len = glm::length(w);
  // Scales the whole vector so the axis of spin stays the same: length 14 with a limit of 7 is
  // halved. With a limit of 0, a zero spin does not reach the division.
  if (len > maxAngularVelocity_) w *= maxAngularVelocity_ / len;
  angularVelocity_ = w;
  if (physics_ && slot_) physics_->SetBodyAngularVelocity(this, w);
}

Vector3 Rigidbody::position() const { return transform() ? transform()->position() : V3::zero; }

void Rigidbody::setPosition(const Vector3& value) {
  if (!transform()) return;
  transform()->setPosition(value);
  if (physics_ && slot_) physics_->TeleportBody(this);
}

Quaternion Rigidbody::rotation() const { return transform() ? transform()->rotation() : Quat::identity; }

void Rigidbody::setRotation(const Quaternion& value) {
  if (!transform()) return;
  transform()->setRotation(value);
  if (physics_ && slot_) physics_->TeleportBody(this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Turned into a force so both continuous modes share one sum: 3 with mass 2 adds 6.
    case ForceMode::Acceleration: pendingForce_ += force * mass_; break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      if (physics_ && slot_) {
        physics_->ApplyImpulse(this, force, mode == ForceMode::Impulse);
      } else {
        setVelocity(velocity_ + (mode == ForceMode::Impulse ? force / mass_ : force));
      }
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: pendingTorque_ += torque; break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      if (physics_ && slot_) {
        physics_->ApplyTorqueImpulse(this, torque, mode == ForceMode::Impulse);
      } else {
        setAngularVelocity(angularVelocity_ + torque);
      }
      break;
  }
}

void Rigidbody::MovePosition(const Vector3& position) {
  hasMovePosition_ = true;
  movePosition_ = position;
  if (physics_ && slot_) physics_->BodyMoved(this);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  hasMoveRotation_ = true;
  moveRotation_ = glm::normalize(rotation);
  if (physics_ && slot_) physics_->BodyMoved(this);
}

void Rigidbody::OnEnable() {
  World* w = gameObject() ? gameObject()->world() : nullptr;
  if (!w) return;
  physics_ = &w->system<PhysicsWorld>();
  physics_->AddRigidbody(this);
}

void Rigidbody::OnDisable() {
  if (physics_) {
    // Has to come before RemoveRigidbody, while the getters can still read the live body. A second
    // call, as from OnDestroy, finds physics_ null and leaves the saved velocities alone.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    physics_->RemoveRigidbody(this);
  }
  physics_ = nullptr;
  hasMovePosition_ = hasMoveRotation_ = false;
  pendingForce_ = pendingTorque_ = V3::zero;
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::Reflect(FieldVisitor& v) {
  v.Field("mass", mass_);
  v.Field("drag", drag_);
  v.Field("angularDrag", angularDrag_);
  v.Field("useGravity", useGravity_);
  v.Field("isKinematic", isKinematic_);
  int c = static_cast<int>(constraints_);
  v.Field("constraints", c);
  // Copied back because the visitor works on the int; a value it writes would otherwise be lost.
  constraints_ = static_cast<RigidbodyConstraints>(c);
  v.Field("maxAngularVelocity", maxAngularVelocity_);
}

}  // namespace engine
