/*
 * Ties a button's visibility to the run and its click to the pause window. The start event reaches
 * OnStartGame by its registered name, so the string in OnEnable must match the one in
 * DeclareHandlers. Listening lasts from OnEnable to OnDisable, which keeps the emitter from
 * holding a disabled component.
 */
#include "game/ui/desktop/PauseButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/core/Singleton.h"
#include "game/core/flow/GameManager.h"
#include "game/ui/desktop/UIPauseWindow.h"

CROSSWAY_REGISTER_COMPONENT(PauseButton);

void PauseButton::DeclareHandlers(engine::Handlers<PauseButton>& h) { h.Add("OnStartGame", &PauseButton::OnStartGame); }

void PauseButton::Start() {
  if (!button) return;
  button->onClick.Add(this, &PauseButton::OnClick);
  // On the title there is nothing to pause.
  GameManager* game = GameManager::Peek();
  // Covers a display created while a run is already going, when the start event may have passed.
  button->gameObject()->SetActive(game && game->IsPlayingGame());
}

void PauseButton::OnEnable() {
  Korvane::Singleton<EventEmitter>::Instance()->AddListener(GMessage::GAME_START, this, "OnStartGame");
}

void PauseButton::OnDisable() {
  Korvane::Singleton<EventEmitter>::Instance()->RemoveListener(GMessage::GAME_START, this);
}

void PauseButton::OnStartGame() {
  if (button) button->gameObject()->SetActive(true);
}

void PauseButton::OnClick() { UIPauseWindow::Open(); }

void PauseButton::Reflect(engine::FieldVisitor& v) { v.Field("button", button); }
