#pragma once
// A group of UI parts shown and hidden together, with a message text whose " ¥n " separators
// become line breaks.

#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "engine/ui/Text.h"
#include "game/ui/uGUIParts.h"

namespace Korvane {

class Dialog : public engine::Script<Dialog> {
 public:
  static constexpr const char* kLineSeparator = " \xC2\xA5n ";

  engine::Ref<engine::ui::Text> messageText;
  bool isShow = false;

  void Awake() override;
  void Show();
  void Show(const std::string& message);
  void Hide();
  /// The message with every separator turned into a line break.
  static std::string FormatMessage(const std::string& message);
  const std::vector<engine::Ref<uGUIParts>>& parts() const { return parts_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  std::vector<engine::Ref<uGUIParts>> parts_;
};

}  // namespace Korvane
