#pragma once
// Position, rotation and scale of a game object, relative to its parent. World values are
// cached and recomputed when this transform or one above it changes.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform;

/// Told when a transform it watches has changed, so it can look at just those instead of all.
class TransformWatcher {
 public:
  virtual void TransformChanged(Transform& t) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  const std::string& TypeName() const override;
  std::unique_ptr<Component> Clone() const override;
  const HandlerTable& HandlerList() const override;

  // Local values.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void setLocalPosition(const Vector3& p);
  void setLocalRotation(const Quaternion& q);
  void setLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quat::Euler(e)); }

  // World values.
  Vector3 position() const;
  Quaternion rotation() const;
  void setPosition(const Vector3& p);
  void setRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
  void setEulerAngles(const Vector3& e) { setRotation(Quat::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * V3::forward; }
  Vector3 right() const { return rotation() * V3::right; }
  Vector3 up() const { return rotation() * V3::up; }
  void setForward(const Vector3& f) { setRotation(Quat::LookRotation(f)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  /// Directions ignore scale; vectors do not.
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = V3::up);
  void LookAt(const Transform* target, const Vector3& worldUp = V3::up) { LookAt(target->position(), worldUp); }

  // Hierarchy.
  Transform* parent() const;
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  void setParent(Transform* newParent) { SetParent(newParent, true); }
  int childCount() const;
  Transform* GetChild(int index) const;
  /// Child by name, or by a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  /// Set when this transform or one above it changes; whoever watches clears it.
  bool hasChanged = true;

  /// One watcher per transform (nullptr stops watching). It is told once when hasChanged becomes
  /// set, at once if it is set already, and again only after it calls Rewatch.
  void Watch(TransformWatcher* watcher);
  /// Ready to tell the watcher of the next change; also brings the world values up to date, so
  /// that a change above this transform reaches it.
  void Rewatch();
  TransformWatcher* watcher() const { return watcher_; }

 private:
  friend class GameObject;
  friend class World;
  void Invalidate();
  void UpdateWorld() const;

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};

  mutable bool worldDirty_ = true;
  mutable Matrix4x4 world_{1.0f};
  mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};

  TransformWatcher* watcher_ = nullptr;
  bool watcherTold_ = false;
};

}  // namespace engine
