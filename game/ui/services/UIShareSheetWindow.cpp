/*
 * Shows a link to share and passes the outcome to onDone. Copy, cancel and destruction all end in
 * Finish, which lets only the first of them report.
 */
#include "game/ui/services/UIShareSheetWindow.h"

#include "engine/render/Clipboard.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/UIManager.h"

CROSSWAY_REGISTER_COMPONENT(UIShareSheetWindow);

void UIShareSheetWindow::Start() {
  if (linkTxt) linkTxt->setText(link);
  if (copyBtn) copyBtn->onClick.Add(this, &UIShareSheetWindow::OnCopyButtonClicked);
  if (cancelBtn) cancelBtn->onClick.Add(this, &UIShareSheetWindow::OnCancelButtonClicked);
}

void UIShareSheetWindow::OnCopyButtonClicked() {
  // An empty error means the copy worked, so a refusal without a message gets a text of its own.
  std::string error;
  if (failCopy)
    error = "the clipboard refused the link";
  else if (!engine::Clipboard::SetText(link, &error) && error.empty())
    error = "the clipboard refused the link";
  Finish({false, error}, true);
}

void UIShareSheetWindow::OnCancelButtonClicked() { Finish({true, ""}, true); }

// A sheet taken away by a scene load counts as closed by the player.
void UIShareSheetWindow::OnDestroy() { Finish({true, ""}, false); }

void UIShareSheetWindow::Finish(const ShareResult& result, bool close) {
  // The callback is taken out before the pop, so the OnDestroy that follows finds none and stays
  // silent. The local copy also outlives the window.
  auto done = std::move(onDone);
  onDone = nullptr;
  if (!done) return;
  if (close) UIManager::Instance()->PopWindow(true);
  done(result);
}

void UIShareSheetWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("copyBtn", copyBtn);
  v.Field("cancelBtn", cancelBtn);
  v.Field("linkTxt", linkTxt);
}
