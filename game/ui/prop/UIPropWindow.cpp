/*
 * Sells props and switches them on for the coming run, one row per entry of kProps. The row number
 * is the shared key: it indexes kProps, the widget lists, toggleBg_ and wasOnWhenOpened_.
 * Purchases and switch-ons are decided by PropManager, and the returned Outcome determines whether
 * the row is redrawn or a tip appears. What is in use or used up in this run comes from
 * GameManager, seen through PropRun.
 */
#include "game/ui/prop/UIPropWindow.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/flow/GameManager.h"
#include "game/economy/PropManager.h"
#include "game/localization/Language.h"
#include "game/localization/Localization.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITip.h"
#include "game/ui/play/LayOut.h"
#include "game/ui/play/PropButtonGuide.h"
#include "game/ui/play/Templates.h"
#include "game/ui/play/UIGameWindow.h"

CROSSWAY_REGISTER_COMPONENT(UIPropWindow);

namespace {
void ShowTip(Language id) { UITip::Instance()->Show(Localization::Instance()->GetString(id)); }

// Corners 0 and 2 are diagonal, so their midpoint is the centre wherever the pivot lies: (0,0) and
// (100,40) give (50,20). Without a RectTransform the plain position has to do.
engine::Vector2 WorldCentre(const engine::Transform* t) {
  if (const auto* rt = t->gameObject()->GetComponent<engine::ui::RectTransform>()) {
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
  const engine::Vector3 p = t->position();
  return {p.x, p.y};
}
}  // namespace

// Null while no GameManager exists, so callers test the result.
PropRun* UIPropWindow::Run() { return GameManager::Peek(); }

// Gives -1 for a prop that has no row in this window.
int UIPropWindow::RowOf(PropType prop) {
  for (int i = 0; i < static_cast<int>(kProps.size()); ++i)
    if (kProps[i] == prop) return i;
  return -1;
}

void UIPropWindow::Start() {
  for (int row = 0; row < static_cast<int>(kProps.size()); ++row) {
    // The handlers hold this reference, not a bare pointer, and test it, so a callback arriving
    // after the window is destroyed does nothing. The row is captured by value, giving each
    // handler its own.
    engine::Ref<UIPropWindow> self(this);
    if (auto* b = At(buyBtnList, row))
      b->onClick.Add([self, row] {
        if (self) self->OnBuy(row);
      });
    if (auto* t = At(useToggleList, row)) {
      t->SetIsOnWithoutNotify(false);
      t->onValueChanged.Add([self, row](bool on) {
        if (self) self->OnToggle(row, on);
      });
      // Found by child name; if it is missing, the entry stays null and the background swaps are
      // skipped.
      if (engine::Transform* bg = t->transform()->Find("Background"))
        toggleBg_[row] = bg->gameObject()->GetComponent<engine::ui::Image>();
    }
    if (auto* m = At(maskList, row))
      m->onClick.Add([self, row] {
        if (self) self->OnMaskClick(row);
      });
    if (auto* mark = At(selectedList, row)) mark->SetActive(false);
  }
  if (closeBtn) closeBtn->onClick.Add(this, &UIPropWindow::OnCloseClicked);
  if (autoShowToggle) {
    autoShowToggle->SetIsOnWithoutNotify(UIGameWindow::AUTO_APPEAR_PROP_PANEL);
    autoShowToggle->onValueChanged.Add(this, &UIPropWindow::OnAutoShowChanged);
  }
  // Mirroring negates positions, so it must run only once; a second pass would undo it.
  if (Localization::Instance()->localeCode() == LocaleCode::ar_SA) MirrorForRightToLeft();
  WriteTexts();
  // Comes before the marking below, which forces the mask on for props in use; run afterwards, it
  // could overwrite those masks.
  Refresh();
  // Props already on when the window opens show as on and cost nothing again.
  if (PropRun* run = Run())
    for (int row = 0; row < static_cast<int>(kProps.size()); ++row)
      if (run->IsUse(kProps[row])) {
        // Kept for OnToggle, which hands it to SwitchOn. The toggle is set without notifying, as
        // an event would send the prop through SwitchOn again.
        wasOnWhenOpened_[row] = true;
        if (auto* t = At(useToggleList, row)) t->SetIsOnWithoutNotify(true);
        ShowSwitchedOn(row);
      }
  // Last, because the guide points at a stock label whose text is written by then.
  if (GameManager* game = GameManager::Peek(); game && game->isNeedGuide()) ShowInvincibleGuide();
}

// A prop without a record shows "-" as its price and leaves a warning in the log.
void UIPropWindow::WriteTexts() {
  for (int row = 0; row < static_cast<int>(kProps.size()); ++row) {
    auto record = PropManager::FindRecord(kProps[row]);
    if (auto* price = At(priceTxtList, row)) price->setText(record ? std::to_string(record->Cost()) : "-");
    if (!record) engine::Log::Warning("UIPropWindow: no prop record for row " + std::to_string(row));
  }
}

// Stock is shown with or without a run; masks depend on the run and are left untouched when there
// is none.
void UIPropWindow::Refresh() {
  PropManager* props = PropManager::Instance();
  PropRun* run = Run();
  for (int row = 0; row < static_cast<int>(kProps.size()); ++row) {
    if (auto* stock = At(stockTxtList, row)) stock->setText(std::to_string(props->Count(kProps[row])));
    if (run) SetMask(row, props->IsMasked(kProps[row], *run));
  }
}

void UIPropWindow::SetMask(int row, bool shown) {
  if (auto* m = At(maskList, row)) m->gameObject()->SetActive(shown);
}

bool UIPropWindow::IsMaskShown(int row) const {
  const auto* m = At(maskList, row);
  return m && m->gameObject()->activeSelf();
}

bool UIPropWindow::IsOn(int row) const {
  const auto* t = At(useToggleList, row);
  return t && t->isOn();
}

// Shared by Start and OnToggle. The mask now takes the taps on this row and answers them with a
// tip, and the stock is read again because switching on may have changed it.
void UIPropWindow::ShowSwitchedOn(int row) {
  if (auto* mark = At(selectedList, row)) mark->SetActive(true);
  if (auto* bg = toggleBg_[row].get(); bg && !chooseBg.empty()) bg->setSprite(engine::Sprite::Load(chooseBg));
  SetMask(row, true);
  if (PropManager* props = PropManager::Instance())
    if (auto* stock = At(stockTxtList, row)) stock->setText(std::to_string(props->Count(kProps[row])));
}

// Switching off only restores the plain background and returns nothing to the stock. Switching on
// asks PropManager first and marks the row only when the outcome is Done.
void UIPropWindow::OnToggle(int row, bool isOn) {
  if (!isOn) {
    if (auto* bg = toggleBg_[row].get(); bg && !normalBg.empty()) bg->setSprite(engine::Sprite::Load(normalBg));
    return;
  }
  PropRun* run = Run();
  if (!run) return;
  const PropManager::Outcome outcome = PropManager::Instance()->SwitchOn(kProps[row], wasOnWhenOpened_[row], *run);
  if (outcome != PropManager::Outcome::Done) {
    // Refused (out of stock, or already taken up): the toggle goes back off and the tip says why.
    if (auto* t = At(useToggleList, row)) t->SetIsOnWithoutNotify(false);
    // PropIsUsing has its own tip; every other refusal is reported as a lack of the prop.
    ShowTip(outcome == PropManager::Outcome::PropIsUsing ? Language::PROP_IS_USING : Language::LACK_OF_PROP);
    return;
  }
  ShowSwitchedOn(row);
}

// Too few coins brings a tip, while any other failure ends quietly. After a purchase only this row
// is redrawn.
void UIPropWindow::OnBuy(int row) {
  PropManager* props = PropManager::Instance();
  const PropManager::Outcome outcome = props->Buy(kProps[row]);
  if (outcome == PropManager::Outcome::LackOfCoin) {
    ShowTip(Language::LACK_OF_COIN);
    return;
  }
  if (outcome != PropManager::Outcome::Done) return;
  if (auto* stock = At(stockTxtList, row)) stock->setText(std::to_string(props->Count(kProps[row])));
  // With stock in hand, only a prop in use or already used in this run stays masked: a row masked
  // at stock 0 opens again when a purchase brings it to 1.
  if (PropRun* run = Run()) SetMask(row, run->IsUse(kProps[row]) || run->IsUsed(kProps[row]));
}

void UIPropWindow::OnMaskClick(int row) {
  PropRun* run = Run();
  if (!run) return;
  ShowTip(PropManager::MaskTip(kProps[row], *run) == PropManager::Outcome::PropIsUsing ? Language::PROP_IS_USING
                                                                                       : Language::LACK_OF_PROP);
}

void UIPropWindow::OnAutoShowChanged(bool isOn) { UIGameWindow::AUTO_APPEAR_PROP_PANEL = isOn; }

void UIPropWindow::OnCloseClicked() { UIManager::Instance()->PopWindow(true); }

// Opens the guide over this window with its finger beside the stock label of the invincible prop.
// If the template is missing or the push yields no object, the window carries on without it.
void UIPropWindow::ShowInvincibleGuide() {
  if (!play_windows::TemplateExists(UI_GUIDE)) {
    engine::Log::Info(std::string("UIPropWindow: no guide window \"") + UI_GUIDE + "\"; the hint is skipped");
    return;
  }
  engine::GameObject* guide = UIManager::Instance()->PushWindow(UI_GUIDE, true);
  if (!guide) return;
  PropButtonGuide setup;
  const int row = RowOf(PropType::Invincible);
  if (auto* stock = At(stockTxtList, row)) {
    // The label's corners are read in the next statement, so its layout has to be current first.
    play_windows::LayOutDownTo(stock->transform());
    // The guide fills the canvas and is not laid out yet: canvas units are its own.
    setup.fingerPosition = WorldCentre(stock->transform()) + engine::Vector2(kGuideOffsetX, kGuideOffsetY);
  }
  setup.useMask = false;
  setup.pulseArea = true;
  engine::Ref<UIPropWindow> self(this);
  setup.onFingerTap = [self, row] {
    if (!self) return;
    // Notifies on purpose, unlike the other places that set this toggle: OnToggle must run so that
    // the finger tap switches the prop on just as a tap on the toggle would.
    if (auto* t = At(self->useToggleList, row)) t->setIsOn(true);
  };
  // The receiver is found by name and the argument travels in a std::any, so it has to be unpacked
  // as exactly PropButtonGuide.
  guide->SendMessage("SetUpGuide", std::any(setup));
}

// Flips each direct child of a row about its anchor, x = 120 becoming -120 with y unchanged;
// deeper objects move along with their parents. Texts aligned middle-left and middle-right change
// places, and other alignments stay.
void UIPropWindow::MirrorForRightToLeft() {
  for (const auto& row : rowList) {
    if (!row) continue;
    for (int i = 0; i < row->childCount(); ++i) {
      auto* rt = row->GetChild(i)->gameObject()->GetComponent<engine::ui::RectTransform>();
      if (!rt) continue;
      const engine::Vector2 p = rt->anchoredPosition();
      rt->setAnchoredPosition({-p.x, p.y});
      std::vector<engine::ui::Text*> texts;
      row->GetChild(i)->gameObject()->GetComponentsInChildren<engine::ui::Text>(texts, true);
      for (engine::ui::Text* text : texts) {
        using A = engine::ui::TextAnchor;
        if (text->alignment == A::MiddleLeft)
          text->alignment = A::MiddleRight;
        else if (text->alignment == A::MiddleRight)
          text->alignment = A::MiddleLeft;
      }
    }
  }
}

// Entries in the per-row lists must follow the order of kProps, since only the index ties a widget
// to its prop.
void UIPropWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("stockTxtList", stockTxtList);
  v.Field("priceTxtList", priceTxtList);
  v.Field("buyBtnList", buyBtnList);
  v.Field("useToggleList", useToggleList);
  v.Field("selectedList", selectedList);
  v.Field("maskList", maskList);
  v.Field("closeBtn", closeBtn);
  v.Field("autoShowToggle", autoShowToggle);
  v.Field("rowList", rowList);
  v.Field("normalBg", normalBg);
  v.Field("chooseBg", chooseBg);
}
