/*
 * While the player stays in the trigger, gathers the touch phases seen into two lasting flags,
 * then switches itself off and calls off the time stop.
 */
#include "game/player/tutorial/PrevCover.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/player/input/TapUtility.h"
#include "game/player/tutorial/TutorialTimeStop.h"

CROSSWAY_REGISTER_COMPONENT(PrevCover);

void PrevCover::OnTriggerStay(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  const TouchInfo touch = Korvane::TapUtility::GetTouchInfo();
  if (touch == TouchInfo::Moved || touch == TouchInfo::Stationary) isMove = true;
  if (touch == TouchInfo::None) isStop = true;
  // Ended is enough alone; the flag pair catches a lift whose Ended frame fell between two physics
  // calls.
  if (touch == TouchInfo::Ended || (isMove && isStop)) MakeNeedless();
}

void PrevCover::MakeNeedless() {
  if (auto* trigger = GetComponent<engine::Collider>()) trigger->setEnabled(false);
  if (timerStop) timerStop->MakeNeedless();
}

void PrevCover::Reflect(engine::FieldVisitor& v) {
  v.Field("isMove", isMove);
  v.Field("isStop", isStop);
  v.Field("timerStop", timerStop);
}
