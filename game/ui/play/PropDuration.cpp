/*
 * Reads the countdown through the manager's own Reflect: a visitor passes over the fields and
 * copies out the one int whose name matches. The manager is not changed, as the other overrides
 * are empty and the matching one only reads.
 */
#include "game/ui/play/PropDuration.h"

#include <cstring>

#include "engine/scene/Fields.h"
#include "game/core/flow/GameManager.h"

namespace play_windows {
namespace {

// Reads one int field by name and leaves every other field alone.
class IntFieldReader final : public engine::FieldVisitor {
 public:
  // Keeps the pointer, not a copy, so the name must outlive the reader; a string literal does.
  explicit IntFieldReader(const char* wanted) : wanted_(wanted) {}
  int value = 0;
  bool found = false;

  void Field(const char* name, int& v) override {
    if (name && std::strcmp(name, wanted_) == 0) value = v, found = true;
  }
  void Field(const char*, bool&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, engine::Vector2&) override {}
  void Field(const char*, engine::Vector3&) override {}
  void Field(const char*, engine::Vector4&) override {}
  void Field(const char*, engine::Quaternion&) override {}
  void Field(const char*, engine::Color&) override {}
  void Field(const char*, engine::AnimationCurve&) override {}
  void RefField(const char*, engine::RefBase&, engine::RefMatcher) override {}
  void EnumField(const char*, long long&, const engine::EnumNameView*, size_t) override {}
  // Answers with the size the list already has, so visiting it asks for no resize.
  size_t BeginList(const char*, size_t currentSize) override { return currentSize; }
  void EndList() override {}
  using engine::FieldVisitor::Field;

 private:
  const char* wanted_;
};

}  // namespace

int PropDuration(GameManager& gm) {
  IntFieldReader reader("countdown");
  gm.Reflect(reader);
  // 30 applies only when no int field has that name; a countdown of 0 that was found is returned
  // as 0.
  return reader.found ? reader.value : 30;
}

}  // namespace play_windows
