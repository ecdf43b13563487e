#pragma once
// The transient tip line over everything (canvas "UITipCanvas"): Show puts a text up for two
// seconds; a second Show within that time replaces the text and starts the two seconds again.

#include <string>

#include "engine/ui/Text.h"
#include "game/core/SingletonMono.h"

class UITip : public Korvane::SingletonMono<UITip> {
 public:
  static constexpr float kIntervalTime = 2.0f;
  static constexpr const char* kCanvasName = "UITipCanvas";
  static constexpr float kCanvasDepth = 4.0f;

  void Show(const std::string& tip);
  void Close();

  engine::GameObject* tipObject() const { return tip_.get(); }
  engine::ui::Text* tipText() const { return text_.get(); }

  static void DeclareHandlers(engine::Handlers<UITip>& h) { h.Add("Close", &UITip::Close); }

 protected:
  void OnAwake() override;

 private:
  engine::Ref<engine::GameObject> tip_;
  engine::Ref<engine::ui::Text> text_;
};
