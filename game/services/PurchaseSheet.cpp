/*
 * Wires the two buttons to a one-shot answer: whichever of Confirm and Cancel runs first sets
 * answered_, and later calls of either do nothing. Show fills in the texts, and ShowProcessing
 * swaps the buttons for the status line. A widget reference that is not set is skipped.
 */
#include "game/services/PurchaseSheet.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/localization/Localization.h"

CROSSWAY_REGISTER_COMPONENT(PurchaseSheet);

void PurchaseSheet::Start() {
  if (confirmBtn) confirmBtn->onClick.Add(this, &PurchaseSheet::Confirm);
  if (cancelBtn) cancelBtn->onClick.Add(this, &PurchaseSheet::Cancel);
  if (statusTxt) statusTxt->gameObject()->SetActive(false);
}

void PurchaseSheet::Show(const std::string& title, const std::string& price) {
  if (titleTxt) titleTxt->setText(title);
  if (priceTxt) priceTxt->setText(price);
}

void PurchaseSheet::ShowProcessing() {
  if (confirmBtn) confirmBtn->gameObject()->SetActive(false);
  if (cancelBtn) cancelBtn->gameObject()->SetActive(false);
  if (statusTxt) {
    statusTxt->gameObject()->SetActive(true);
    statusTxt->setText(Localization::Instance()->GetString(Language::PURCHASE_PROCESSING));
  }
}

void PurchaseSheet::Confirm() {
  if (answered_) return;
  // Set before the event goes out, so a handler that leads back here cannot report a second
  // answer.
  answered_ = true;
  onConfirm.Invoke();
}

void PurchaseSheet::Cancel() {
  if (answered_) return;
  answered_ = true;
  onCancel.Invoke();
}

void PurchaseSheet::Reflect(engine::FieldVisitor& v) {
  v.Field("confirmBtn", confirmBtn);
  v.Field("cancelBtn", cancelBtn);
  v.Field("titleTxt", titleTxt);
  v.Field("priceTxt", priceTxt);
  v.Field("statusTxt", statusTxt);
}
