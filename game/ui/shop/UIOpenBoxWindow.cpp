/*
 * Puts up a window for a single prize and plays its entrance. Show pushes the window through
 * UIManager and hands it the prize, which SetPrize turns into an icon and a line of text. Start
 * sets off the light, the rise and the growth as three tweens, and OnDestroy ends them. Nothing
 * here credits anything.
 */
#include "game/ui/shop/UIOpenBoxWindow.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManager.h"
#include "game/localization/Localization.h"
#include "game/ui/UIManager.h"
#include "game/ui/result/WindowLight.h"
#include "game/ui/shop/RtlRows.h"

CROSSWAY_REGISTER_COMPONENT(UIOpenBoxWindow);

// Returns null both when the push fails and when the pushed object has no UIOpenBoxWindow. The
// prize is set after the push returns, so code that runs during the push still sees prop and num
// as 0.
UIOpenBoxWindow* UIOpenBoxWindow::Show(int prop, int num, const std::string& tex) {
  engine::GameObject* go = UIManager::Instance()->PushWindow(UI_OPEN_BOX, true, false);
  UIOpenBoxWindow* w = go ? go->GetComponent<UIOpenBoxWindow>() : nullptr;
  if (!w) {
    engine::Log::Error(std::string("UIOpenBoxWindow: no window \"") + UI_OPEN_BOX + "\"");
    return nullptr;
  }
  w->SetPrize(prop, num, tex);
  return w;
}

// A prize named Key with amount 3 gives "Key x3", or "x3 Key" right to left. An id with no config
// row gives an empty name, and the amount is still shown.
std::string UIOpenBoxWindow::PrizeText(int prop, int num) {
  auto item = Korvane::Singleton<ConfigManager>::Instance()->Prop().Query(prop);
  const std::string name = item ? Localization::Instance()->GetString(static_cast<Language>(item->Name())) : "";
  const std::string amount = "x" + std::to_string(num);
  // Arabic comes drawn in display order: the amount, read last, stands at the left.
  return shop_windows::RightToLeft() ? amount + " " + name : name + " " + amount;
}

void UIOpenBoxWindow::Awake() {
  if (backgroundBtn) backgroundBtn->onClick.Add(this, &UIOpenBoxWindow::OnBackgroundClicked);
}

void UIOpenBoxWindow::Start() {
  lightTween_ = result_windows::TurnLight(lightTrans.get());
  if (engine::Transform* t = prizeTrans.get()) {
    // The prize comes up out of the chest, growing as it rises.
    const engine::Vector3 rest = t->localPosition();
    // The rest position is read before this shift, so the tween ends where the template put the
    // prize: with a rest y of 100 it starts at -120 and climbs back to 100.
    t->setLocalPosition(rest + engine::Vector3(0.0f, -220.0f, 0.0f));
    t->setLocalScale({0.3f, 0.3f, 1.0f});
    riseTween_ = engine::Tweens::LocalMove(t, rest, kRiseSeconds);
    // OutBack runs a little past the target before settling, so the prize overshoots both its
    // place and its full size.
    riseTween_.SetEase(engine::Ease::OutBack);
    scaleTween_ = engine::Tweens::Scale(t, engine::Vector3(1.0f, 1.0f, 1.0f), kRiseSeconds);
    scaleTween_.SetEase(engine::Ease::OutBack);
  }
  if (!openSound.empty())
    if (auto clip = engine::AudioClip::Load(openSound))
      Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, clip, Korvane::SoundManager::Space::TwoD, 0,
                                              0.8f);
}

// The tweens act on transforms of this window and must not outlive it. Without prizeTrans the last
// two were never started, and Kill is called on them all the same.
void UIOpenBoxWindow::OnDestroy() {
  lightTween_.Kill();
  riseTween_.Kill();
  scaleTween_.Kill();
}

void UIOpenBoxWindow::SetPrize(int prop, int num, const std::string& tex) {
  prop_ = prop;
  num_ = num;
  // An empty path keeps the sprite already on the image.
  if (iconImg && !tex.empty()) iconImg->setSprite(engine::Sprite::Load(tex));
  if (nameTxt) nameTxt->setText(PrizeText(prop, num));
}

void UIOpenBoxWindow::OnBackgroundClicked() {
  UIManager* ui = UIManager::Instance();
  // Only this window leaves, and only once.
  if (closing_ || ui->topWindows().empty() || ui->topWindows().back().get() != this) return;
  // Set before the pop, so a second tap that comes while the window is still on its way out stops
  // at the check above.
  closing_ = true;
  ui->PopWindow(true);
}

void UIOpenBoxWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("backgroundBtn", backgroundBtn);
  v.Field("iconImg", iconImg);
  v.Field("nameTxt", nameTxt);
  v.Field("prizeTrans", prizeTrans);
  v.Field("lightTrans", lightTrans);
  v.Field("openSound", openSound);
}
