/*
 * Turns a button press or the back key into one bool on onClick, then pops the box from the top
 * stack. Start hooks the buttons and lays them out from the type held at that moment: a type set
 * later changes what back answers, but not which buttons show.
 */
#include "game/ui/UIMessageBox.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/UIManager.h"

CROSSWAY_REGISTER_COMPONENT(UIMessageBox);

void UIMessageBox::setTitle(const std::string& t) {
  if (titleTxt) titleTxt->setText(t);
}

void UIMessageBox::setContent(const std::string& t) {
  if (contentTxt) contentTxt->setText(t);
}

void UIMessageBox::Start() {
  if (okBtn) okBtn->onClick.Add(this, &UIMessageBox::OnOKButtonClicked);
  if (cancelBtn) cancelBtn->onClick.Add(this, &UIMessageBox::OnCancelButtonClicked);
  if (curType == Type::OK) {
    if (cancelBtn) cancelBtn->gameObject()->SetActive(false);
    if (okBtn)
      if (auto* rt = okBtn->GetComponent<engine::ui::RectTransform>())
        rt->setAnchoredPosition({0.0f, rt->anchoredPosition().y});
  }
}

void UIMessageBox::OnOKButtonClicked() {
  // Listeners run before the pop, which takes whatever is on top, so a listener must not leave a
  // window of its own there.
  onClick.Invoke(true);
  UIManager::Instance()->PopWindow(true);
}

void UIMessageBox::OnCancelButtonClicked() {
  onClick.Invoke(false);
  UIManager::Instance()->PopWindow(true);
}

void UIMessageBox::OnBack() {
  if (curType == Type::OK)
    OnOKButtonClicked();
  else
    OnCancelButtonClicked();
}

void UIMessageBox::Reflect(engine::FieldVisitor& v) {
  v.Field("okBtn", okBtn);
  v.Field("cancelBtn", cancelBtn);
  v.Field("contentTxt", contentTxt);
  v.Field("titleTxt", titleTxt);
  v.Field("curType", curType);
}
