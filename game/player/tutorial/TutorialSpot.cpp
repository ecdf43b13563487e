/*
 * Shows, flashes and retires a row of hint images as the player's collider enters, stays in and
 * leaves the trigger. Entering starts the endless Flash routine through Show; leaving ends it
 * through Hide, which also closes the trigger so that the hints cannot start again.
 */
#include "game/player/tutorial/TutorialSpot.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerHooks.h"

CROSSWAY_REGISTER_COMPONENT(TutorialSpot);

namespace {
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
bool IsCar(engine::Collider* other) { return other && other->gameObject()->CompareTag("Player"); }
}  // namespace

void TutorialSpot::Awake() { Tint(kGrey); }

void TutorialSpot::Update() {
  const bool wanted = isShow || PlayerHooks::IsPlayingGame();
  // Acts on a change only; setting the images each frame would undo the on and off pattern of
  // Flash.
  if (wanted == onRoad) return;
  onRoad = wanted;
  for (auto& image : imageList)
    if (image) image->gameObject()->SetActive(wanted);
}

void TutorialSpot::Tint(const engine::Color& c) {
  for (auto& image : imageList)
    if (image) image->setColor(c);
}

void TutorialSpot::OnTriggerEnter(engine::Collider* other) {
  if (IsCar(other)) Show();
}

void TutorialSpot::OnTriggerStay(engine::Collider* other) {
  // Covers a car that is already inside without Show having run; isShow keeps the flash from
  // restarting at each call.
  if (IsCar(other) && !isShow) Show();
}

void TutorialSpot::OnTriggerExit(engine::Collider* other) {
  if (IsCar(other)) Hide();
}

void TutorialSpot::Show() {
  isShow = true;
  Tint(engine::Color::white());
  StopCoroutine(cor);
  cor = StartCoroutine(Flash());
}

void TutorialSpot::Hide() {
  if (!isShow) return;
  isShow = false;
  StopCoroutine(cor);
  cor = {};
  Tint(kGrey);
  // The flash may have stopped with one group dark, so the whole row is switched back on, now
  // grey.
  for (auto& image : imageList)
    if (image) image->gameObject()->SetActive(true);
  if (auto* trigger = GetComponent<engine::Collider>()) trigger->setEnabled(false);
}

void TutorialSpot::Light(bool firstPair) {
  // Groups go by index parity: with four images, true lights 0 and 2, false lights 1 and 3.
  for (size_t i = 0; i < imageList.size(); ++i)
    if (auto* image = imageList[i].get()) image->gameObject()->SetActive((i % 2 == 0) == firstPair);
}

bool TutorialSpot::IsLit(int index) const {
  const auto* image = index >= 0 && index < static_cast<int>(imageList.size()) ? imageList[index].get() : nullptr;
  return image && image->gameObject()->activeSelf();
}

engine::Routine TutorialSpot::Flash() {
  // Because s flips each round, the group lit for the last 0.7 s stays lit for the next 0.25 s, so
  // after the first step the groups swap every 0.95 s.
  for (bool s = false;; s = !s) {
    Light(s);
    co_await engine::WaitForSecondsRealtime(kFirstSeconds);
    Light(!s);
    co_await engine::WaitForSecondsRealtime(kSecondSeconds);
  }
}

void TutorialSpot::Reflect(engine::FieldVisitor& v) { v.Field("imageList", imageList); }
