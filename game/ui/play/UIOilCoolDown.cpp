/*
 * Once a second while enabled, compares the oil in ResManager with the refill threshold and either
 * hides the label or writes the remaining time and shows it. The first tick is asked for without
 * delay on enabling, and disabling cancels the repetition.
 */
#include "game/ui/play/UIOilCoolDown.h"

#include <cstdio>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/AppConst.h"
#include "game/economy/ResManager.h"

CROSSWAY_REGISTER_COMPONENT(UIOilCoolDown);

void UIOilCoolDown::Awake() {
  if (!text) text = GetComponent<engine::ui::Text>();
  // Hidden until a tick has decided, so the template's own text is not seen.
  SetShown(false);
}

void UIOilCoolDown::OnEnable() { InvokeRepeating("Tick", 0.0f, 1.0f); }

void UIOilCoolDown::OnDisable() { CancelInvoke("Tick"); }

void UIOilCoolDown::Tick() {
  ResManager* res = ResManager::Instance();
  if (res->Oil() >= AppConst::AUTO_RECOVERY_THRESHOLD) {
    SetShown(false);
    return;
  }
  // 125 seconds become "02:05"; minutes do not roll over into hours, so 3600 gives "60:00".
  const int remain = res->GetOilRecoveryRemainTime();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", remain / 60, remain % 60);
  if (text) text->setText(buf);
  SetShown(true);
}

bool UIOilCoolDown::shown() const {
  if (content) return content->activeSelf();
  return text && text->enabled();
}

void UIOilCoolDown::SetShown(bool shown) {
  if (content && content.get() != gameObject()) {
    content->SetActive(shown);
    return;
  }
  // Without a separate content object only the text can go: switching this object off would
  // stop the tick that brings it back.
  if (text) text->setEnabled(shown);
}

void UIOilCoolDown::Reflect(engine::FieldVisitor& v) {
  v.Field("text", text);
  v.Field("content", content);
}
