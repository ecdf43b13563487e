/*
 * Plays a looping two-pose hint, then fades it out and deactivates itself. Awake fills in parts
 * not set in the scene, CanActivate may refuse, and OnActivate starts the Hint routine that
 * OnDeactivate stops. The handle cor marks a running hint and is cleared on both ways out.
 */
#include "game/player/input/TapAndHoldOperationViewer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageManager.h"

CROSSWAY_REGISTER_COMPONENT(TapAndHoldOperationViewer);

namespace {
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

template <class T>
T* Child(engine::Transform* self, const char* name) {
  // Gives null when the child or its component is missing; Hint checks each part before using it.
  engine::Transform* t = self->Find(name);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void TapAndHoldOperationViewer::Awake() {
  engine::Transform* self = transform();
  if (!finger) finger = Child<Korvane::ImageParts>(self, "Finger");
  if (!tapArea) tapArea = Child<Korvane::ImageParts>(self, "Circle");
  // Order matters: Hint lights entry 0 while pressing and entry 1 while releasing. A missing child
  // still adds a null entry, so the indices hold.
  if (messageList.empty()) {
    messageList.push_back(Child<Korvane::BaseTextParts>(self, "TapAndHoldText"));
    messageList.push_back(Child<Korvane::BaseTextParts>(self, "ReleaseText"));
  }
  uGUIParts::Awake();
}

bool TapAndHoldOperationViewer::CanActivate() {
  LevelManager* level = LevelManager::Instance();
  StageManager* stage = StageManager::Instance();
  // If either manager is missing, the hint is allowed.
  if (level && stage && level->CurrentLevel() == 0 && stage->IsUseTutorial()) {
    Deactivate();
    return false;
  }
  return true;
}

void TapAndHoldOperationViewer::OnActivate() {
  uGUIParts::OnActivate();
  // A hint still running is stopped first, or two routines would pose the same parts.
  StopHint();
  cor = StartCoroutine(Hint());
}

void TapAndHoldOperationViewer::OnDeactivate() {
  uGUIParts::OnDeactivate();
  StopHint();
}

void TapAndHoldOperationViewer::StopHint() {
  StopCoroutine(cor);
  cor = {};
}

engine::Routine TapAndHoldOperationViewer::Hint() {
  const engine::Color dim{1.0f, 1.0f, 1.0f, kDimAlpha};
  auto text = [this](size_t i) -> Korvane::BaseTextParts* {
    return i < messageList.size() ? messageList[i].get() : nullptr;
  };
  auto light = [&](size_t i, const engine::Color& c) {
    if (auto* t = text(i)) t->setTextColor(c);
  };
  if (tapArea && !tapArea->gameObject()->activeSelf()) tapArea->gameObject()->SetActive(true);
  // A round is two poses of 1.5 s, so the default 100 rounds last 300 s before the fade. With a
  // count of 0 it fades straight away.
  for (int n = 0; n < repeatCount; ++n) {
    if (tapArea) {
      // Back to zero before it is shown, so the circle grows afresh in each round.
      tapArea->SetLocalScale(engine::Vector3(0.0f));
      tapArea->Show();
      tapArea->ChangeScale(engine::Vector3(1.0f), kPoseSeconds);
    }
    if (finger) finger->transform()->setLocalEulerAngles({kPressAngle, 0.0f, 0.0f});
    light(0, kWhite);
    light(1, dim);
    co_await engine::WaitForSeconds(kPoseSeconds);

    if (tapArea) tapArea->Hide();
    if (finger) finger->transform()->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
    light(0, dim);
    light(1, kWhite);
    co_await engine::WaitForSeconds(kPoseSeconds);
  }
  const engine::AnimationCurve linear;
  if (finger) finger->ChangeColor(kClear, kFadeSeconds, linear);
  if (tapArea) tapArea->ChangeColor(kClear, kFadeSeconds, linear);
  for (size_t i = 0; i < messageList.size(); ++i)
    if (auto* t = text(i)) t->ChangeTextColor(kClear, kFadeSeconds);
  // Waits as long as the fades take, so they can finish before the hint is deactivated.
  co_await engine::WaitForSeconds(kFadeSeconds);
  // Cleared before Deactivate, so that a StopHint reached from there finds an empty handle and not
  // the routine that is still executing.
  cor = {};
  Deactivate();
}

void TapAndHoldOperationViewer::Reflect(engine::FieldVisitor& v) {
  uGUIParts::Reflect(v);
  v.Field("repeatCount", repeatCount);
  v.Field("finger", finger);
  v.Field("tapArea", tapArea);
  v.Field("messageList", messageList);
}
