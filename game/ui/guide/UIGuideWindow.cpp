/*
 * Runs the hint as a set of coroutines over one finger area. SetUpGuide unpacks the request and
 * InitPanel places the area, fills the text and starts the finger and pulse loops, which run until
 * they are stopped. Either kind of tap ends in Close, which pops the window at most once; a tap on
 * the area also runs the stored callback, after the pop.
 */
#include "game/ui/guide/UIGuideWindow.h"

#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/ui/play/PropButtonGuide.h"

CROSSWAY_REGISTER_COMPONENT(UIGuideWindow);

namespace {
// The two ends of the finger's path, in its own anchored or local coordinates.
const engine::Vector2 kFingerNear{47.0f, -54.0f};
const engine::Vector2 kFingerFar{109.0f, -108.0f};

// A UI element is moved by its anchored position, which respects its anchors; a plain transform
// takes the point as its local position, with z set to 0.
void SetLocal(engine::Transform* t, engine::Vector2 p) {
  if (auto* rt = t->gameObject()->GetComponent<engine::ui::RectTransform>())
    rt->setAnchoredPosition(p);
  else
    t->setLocalPosition({p.x, p.y, 0.0f});
}
}  // namespace

void UIGuideWindow::DeclareHandlers(engine::Handlers<UIGuideWindow>& h) {
  h.Add("SetUpGuide", &UIGuideWindow::SetUpGuide);
}

void UIGuideWindow::SetUpGuide(PropButtonGuide setup) {
  // An empty sprite leaves mainGuideUI as it was, and also turns the main guide off in the call
  // below.
  if (!setup.sprite.empty()) mainGuideUI = setup.sprite;
  InitPanel(setup.fingerPosition, setup.useMask, setup.pulseArea, !setup.sprite.empty(), std::move(setup.onFingerTap),
            setup.text);
}

void UIGuideWindow::InitPanel(engine::Vector2 position, bool isShowMask, bool isShowAreaAnim, bool isUseMainGuide,
                              std::function<void()> callback, const std::string& tips) {
  if (fingerArea) SetLocal(fingerArea->transform(), position);
  fingerClickEvent = std::move(callback);
  // The click handlers are added on the first call only, so setting the hint up again does not
  // make one tap count twice.
  if (!bound_) {
    bound_ = true;
    if (BG) BG->onClick.Add(this, &UIGuideWindow::OnBGClick);
    if (fingerArea) fingerArea->onClick.Add(this, &UIGuideWindow::OnFingerAreaClick);
  }
  if (tipWordText) {
    tipWordText->setText(tips);
    // No text: the line goes, with the back it sits on.
    engine::Transform* line = tipWordText->transform();
    // The parent is hidden along with the text unless it is the window's own transform, since
    // hiding that would take the whole hint away.
    if (engine::Transform* back = line->parent(); back && back != transform()) line = back;
    line->gameObject()->SetActive(!tips.empty());
  }
  // Ends the loops of an earlier setup before new ones start; two finger loops would fight over
  // the same position.
  StopAllCoroutines();
  if (finger) StartCoroutine(FingerLoop());
  if (mask) {
    mask->SetActive(isShowMask);
    // Copied as a world position, after the area has been moved above, so the mask and the area
    // may hang under different parents.
    if (isShowMask && fingerArea) mask->transform()->setPosition(fingerArea->transform()->position());
  }
  if (isShowAreaAnim) StartCoroutine(PulseLoop(0.8f));
  if (isUseMainGuide && fingerArea && !mainGuideUI.empty()) {
    if (auto* img = fingerArea->gameObject()->GetComponent<engine::ui::Image>()) {
      img->setSprite(engine::Sprite::Load(mainGuideUI));
      img->SetNativeSize();
    }
    if (isShowAreaAnim) StartCoroutine(PulseLoop(1.2f));
  }
}

engine::Routine UIGuideWindow::FingerLoop() {
  engine::Transform* f = finger.get();
  engine::Vector2 from = kFingerNear;
  SetLocal(f, from);
  // The first pass goes from near to near, so the finger rests for one step before it moves. After
  // that it alternates: near to far, far to near, one second each.
  for (engine::Vector2 to = kFingerNear;; from = to, to = (to == kFingerFar ? kFingerNear : kFingerFar)) {
    for (float t = 0.0f; t < kFingerStepSeconds; t += engine::Time::unscaledDeltaTime()) {
      SetLocal(f, from + (to - from) * (t / kFingerStepSeconds));
      co_await engine::NextFrame{};
    }
    // The inner loop stops once t passes the step without drawing the end, so the finger is set
    // exactly on it here.
    SetLocal(f, to);
  }
}

engine::Routine UIGuideWindow::PulseLoop(float scale) {
  engine::Transform* area = fingerArea ? fingerArea->transform() : nullptr;
  if (!area) co_return;
  for (;;) {
    // One round is two legs: with scale 0.8 the area shrinks from 1 to 0.8 in a second, then grows
    // back to 1 in the next. Unscaled time keeps it moving while the game's time scale is 0.
    for (float from : {1.0f, scale}) {
      const float to = from == 1.0f ? scale : 1.0f;
      for (float t = 0.0f; t < kPulseSeconds; t += engine::Time::unscaledDeltaTime()) {
        const float s = from + (to - from) * (t / kPulseSeconds);
        area->setLocalScale({s, s, 1.0f});
        co_await engine::NextFrame{};
      }
    }
  }
}

void UIGuideWindow::Close() {
  if (closed_) return;
  // Set before the pop, because PopWindow is not told which window to remove: a second call could
  // take away another one.
  closed_ = true;
  UIManager::Instance()->PopWindow(true);
}

void UIGuideWindow::OnBGClick() { Close(); }

void UIGuideWindow::OnFingerAreaClick() {
  if (closed_) return;
  // The callback is copied and the hint closed before it runs. The callback may push a window of
  // its own, and popping afterwards could remove that one instead of the hint.
  auto callback = fingerClickEvent;
  Close();
  if (callback) callback();
}

void UIGuideWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("fingerArea", fingerArea);
  v.Field("finger", finger);
  v.Field("BG", BG);
  v.Field("mask", mask);
  v.Field("tipWordText", tipWordText);
  v.Field("mainGuideUI", mainGuideUI);
}
