/*
 * Counts down one working prop in whole seconds and destroys its own object at the end. InitUI
 * chooses the prop and its icon, Start takes a place among the siblings and the duration from
 * GameManager, and the coroutine then updates the fill. InitUI has to come before the first second
 * is over, because the coroutine asks whether `type` is still in use.
 */
#include "game/ui/play/UIPropCountdown.h"

#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/flow/GameManager.h"

CROSSWAY_REGISTER_COMPONENT(UIPropCountdown);

void UIPropCountdown::InitUI(PropType propType) {
  type = propType;
  // Any type other than the first two gets the magnet sprite.
  const std::string& sprite = propType == PropType::Invincible   ? invincible
                              : propType == PropType::DoubleCoin ? doubleCoin
                                                                 : coinMagnet;
  if (icon && !sprite.empty()) icon->setSprite(engine::Sprite::Load(sprite));
}

void UIPropCountdown::Start() {
  // Props working at the same time line up beside the first instead of covering it.
  if (engine::Transform* holder = transform()->parent()) {
    int before = 0;
    for (int i = 0; i < holder->childCount(); ++i) {
      engine::Transform* sibling = holder->GetChild(i);
      // Only widgets earlier in child order count: with two before it, this one moves to x = 300.
      if (sibling == transform()) break;
      if (sibling->gameObject()->GetComponent<UIPropCountdown>()) ++before;
    }
    if (before > 0) transform()->setLocalPosition({kSpacing * static_cast<float>(before), 0.0f, 0.0f});
  }
  // Without a GameManager the countdown keeps its field value, 30 by default.
  if (GameManager* gm = GameManager::Peek()) countdown = gm->PropDuration();
  duration_ = countdown;
  if (countdownImage) countdownImage->setFillAmount(1.0f);
  StartCoroutine(Countdown());
}

engine::Routine UIPropCountdown::Countdown() {
  while (countdown > 0) {
    co_await engine::WaitForSeconds(1.0);
    GameManager* gm = GameManager::Peek();
    // Tested after each wait, so the icon can outlast its prop by up to a second.
    if (!gm || !gm->IsUse(type)) {
      engine::Object::Destroy(gameObject());
      co_return;
    }
    --countdown;
    // The cast avoids integer division: 29 of 30 seconds left gives about 0.97, not 0.
    if (countdownImage) countdownImage->setFillAmount(duration_ > 0 ? static_cast<float>(countdown) / duration_ : 0.0f);
    if (countdown <= 0) {
      engine::Object::Destroy(gameObject());
      co_return;
    }
  }
}

void UIPropCountdown::Reflect(engine::FieldVisitor& v) {
  v.Field("icon", icon);
  v.Field("countdownImage", countdownImage);
  v.Field("coinMagnet", coinMagnet);
  v.Field("doubleCoin", doubleCoin);
  v.Field("invincible", invincible);
  v.Field("countdown", countdown);
  v.Field("propType", type);  // "type" names the component in templates
}
