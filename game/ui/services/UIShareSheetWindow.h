#pragma once
// The share sheet: the link to be shared, a button that copies it to the clipboard and one that
// closes the sheet. The sheet reports how it ended exactly once and then closes.

#include <functional>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/services/SocialPlatform.h"
#include "game/ui/UIWindow.h"

class UIShareSheetWindow : public engine::Script<UIShareSheetWindow, UIWindow> {
 public:
  engine::Ref<engine::ui::Button> copyBtn;
  engine::Ref<engine::ui::Button> cancelBtn;
  engine::Ref<engine::ui::Text> linkTxt;

  std::string link;
  /// Copying fails as if the clipboard refused it (the sharing layer's setting).
  bool failCopy = false;
  std::function<void(const ShareResult&)> onDone;

  void Start() override;
  void OnDestroy() override;
  void OnCopyButtonClicked();
  void OnCancelButtonClicked();

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Finish(const ShareResult& result, bool close);
};
