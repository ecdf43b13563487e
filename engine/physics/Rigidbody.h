#pragma once
// A body moved by the simulation (dynamic) or by game code (kinematic). Its colliders are those on
// its object and below it, down to any other Rigidbody.

#include "engine/core/Math.h"
#include "engine/scene/Script.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct RigidSlot;
}

enum class ForceMode {
  Force,           // continuous, uses mass
  Acceleration,    // continuous, ignores mass
  Impulse,         // instant, uses mass
  VelocityChange,  // instant, ignores mass
};

enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

class Rigidbody : public Script<Rigidbody> {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float value);
  float drag() const { return drag_; }
  void setDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints value);
  bool freezeRotation() const { return HasAny(constraints_, RigidbodyConstraints::FreezeRotation); }
  void setFreezeRotation(bool value);
  /// Angular speed limit in radians per second.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float value);

  Vector3 velocity() const;
  void setVelocity(const Vector3& value);
  /// Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void setAngularVelocity(const Vector3& value);

  /// The body's pose; setting it teleports the body and its object.
  Vector3 position() const;
  void setPosition(const Vector3& value);
  Quaternion rotation() const;
  void setRotation(const Quaternion& value);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  /// Moves the body there in the next physics step; a kinematic body sweeps and pushes what it meets.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);
  /// Still for a while on static ground, and left out of the simulation until something wakes it.
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged(bool rebuild);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float maxAngularVelocity_ = 7.0f;

  // Kept while the body is out of the world; the live values are the body's.
  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  Vector3 pendingForce_{0.0f};
  Vector3 pendingTorque_{0.0f};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_{0.0f};
  Quaternion moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};

  physics_detail::RigidSlot* slot_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
