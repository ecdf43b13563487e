#pragma once
// A confirmation window with a title, a text and OK / cancel buttons (only a centred OK for type
// OK). Either button reports through onClick (true for OK) and closes the box.

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"

class UIMessageBox : public engine::Script<UIMessageBox, UIWindow> {
 public:
  enum class Type { YesNo = 0, OK = 1 };

  engine::Ref<engine::ui::Button> okBtn;
  engine::Ref<engine::ui::Button> cancelBtn;
  engine::Ref<engine::ui::Text> contentTxt;
  engine::Ref<engine::ui::Text> titleTxt;
  engine::Event<bool> onClick;

  void setTitle(const std::string& t);
  void setContent(const std::string& t);
  std::string Title() const { return titleTxt ? titleTxt->text() : std::string(); }
  std::string Content() const { return contentTxt ? contentTxt->text() : std::string(); }
  Type CurType() const { return curType; }
  void setCurType(Type t) { curType = t; }

  void Start() override;
  void OnOKButtonClicked();
  void OnCancelButtonClicked();
  /// Back answers no, or OK when OK is the only answer.
  void OnBack() override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  Type curType = Type::YesNo;
};

template <>
struct engine::EnumNames<UIMessageBox::Type> {
  static constexpr EnumName<UIMessageBox::Type> values[] = {{"YesNo", UIMessageBox::Type::YesNo},
                                                            {"OK", UIMessageBox::Type::OK}};
};
