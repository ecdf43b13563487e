#pragma once
// The local purchase service's confirmation sheet: what is bought and for how much, a buy and a
// cancel button, and a line that says the purchase is under way once confirmed. The layer drives
// it; the sheet only shows what it is told and reports the two buttons, once.

#include "engine/core/Event.h"
#include "engine/scene/Script.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class PurchaseSheet : public engine::Script<PurchaseSheet> {
 public:
  engine::Ref<engine::ui::Button> confirmBtn;
  engine::Ref<engine::ui::Button> cancelBtn;
  engine::Ref<engine::ui::Text> titleTxt;
  engine::Ref<engine::ui::Text> priceTxt;
  engine::Ref<engine::ui::Text> statusTxt;

  engine::Event<> onConfirm;
  engine::Event<> onCancel;

  void Start() override;
  void Show(const std::string& title, const std::string& price);
  /// Confirmed: the buttons go and the status line says so.
  void ShowProcessing();
  void Confirm();
  void Cancel();
  bool answered() const { return answered_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  bool answered_ = false;
};
