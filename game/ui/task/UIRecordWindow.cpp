/*
 * Shows the counters listed in kCounters in the layout that suits the locale. Awake chooses the
 * layout before Start searches it for the text widgets. The values are read once, in Start, so an
 * open window does not follow later changes.
 */
#include "game/ui/task/UIRecordWindow.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/EnumUtil.h"
#include "game/economy/TaskManager.h"
#include "game/localization/Localization.h"
#include "game/ui/UIManager.h"

CROSSWAY_REGISTER_COMPONENT(UIRecordWindow);

void UIRecordWindow::Awake() {
  rtl_ = Localization::Instance()->localeCode() == LocaleCode::ar_SA;
  if (Ltr) Ltr->SetActive(!rtl_);
  if (Rtl) Rtl->SetActive(rtl_);
}

engine::GameObject* UIRecordWindow::layout() const { return rtl_ ? Rtl.get() : Ltr.get(); }

void UIRecordWindow::Start() {
  if (closeBtn) closeBtn->onClick.Add(this, &UIRecordWindow::OnCloseButtonClicked);
  engine::GameObject* root = layout();
  if (!root) return;
  TaskManager* tasks = TaskManager::Instance();
  for (TaskType type : kCounters) {
    // The enum's name is part of the child path, so renaming either side alone breaks the match,
    // and that counter silently keeps its template text.
    const std::string path = "Contents/" + EnumUtil::GetString(type) + "/Value";
    engine::Transform* t = root->transform()->Find(path);
    if (auto* value = t ? t->GetComponent<engine::ui::Text>() : nullptr)
      value->setText(std::to_string(tasks->GetTaskValue(type)));
  }
}

void UIRecordWindow::OnCloseButtonClicked() { UIManager::Instance()->PopWindow(true); }

void UIRecordWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("closeBtn", closeBtn);
  v.Field("Ltr", Ltr);
  v.Field("Rtl", Rtl);
}
