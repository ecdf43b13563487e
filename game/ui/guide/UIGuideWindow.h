#pragma once
// A hint laid over another window: a pulsing area with a pointing finger over one control and a
// line of text. A tap on the area closes the hint and passes the tap on to the control; a tap
// anywhere else only closes it.

#include <functional>
#include <string>

#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"

struct PropButtonGuide;

class UIGuideWindow : public engine::Script<UIGuideWindow, UIWindow> {
 public:
  static constexpr float kFingerStepSeconds = 1.0f;
  static constexpr float kPulseSeconds = 1.0f;

  engine::Ref<engine::ui::Button> fingerArea;
  engine::Ref<engine::Transform> finger;
  engine::Ref<engine::ui::Button> BG;
  engine::Ref<engine::GameObject> mask;
  engine::Ref<engine::ui::Text> tipWordText;
  std::string mainGuideUI;
  std::function<void()> fingerClickEvent;

  void InitPanel(engine::Vector2 position, bool isShowMask, bool isShowAreaAnim, bool isUseMainGuide,
                 std::function<void()> callback, const std::string& tips);
  /// The same, as the windows that open a hint hand it over.
  void SetUpGuide(PropButtonGuide setup);

  void OnBGClick();
  void OnFingerAreaClick();

  static void DeclareHandlers(engine::Handlers<UIGuideWindow>& h);
  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine FingerLoop();
  engine::Routine PulseLoop(float scale);
  void Close();
  bool bound_ = false;
  bool closed_ = false;
};
