/*
 * Turns presses on screen areas into calls on GameManager: a click retries the level, while the
 * start area reacts as soon as the pointer goes down. The start area does not hide itself on the
 * press; it waits for GAME_START, which it hears only while enabled, so it goes away whoever
 * starts the run.
 */
#include "game/core/flow/Transfer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/core/flow/GameManager.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(Transfer);
CROSSWAY_REGISTER_COMPONENT(TitleTransfer);
CROSSWAY_REGISTER_COMPONENT(GameTransfer);

void Transfer::OnActivate() {
  uGUIParts::OnActivate();
  // Pointer events reach a graphic only when it is a raycast target; a part without one is left as
  // it is.
  if (auto* g = GetComponent<engine::ui::Graphic>()) g->setRaycastTarget(true);
}

void Transfer::OnPointerClick(engine::ui::PointerEventData& /*e*/) { OnClick(); }

void TitleTransfer::OnClick() { GameManager::Instance()->Retry(); }

void GameTransfer::DeclareHandlers(engine::Handlers<GameTransfer>& h) { h.Add("OnStartGame", &GameTransfer::OnStartGame); }

void GameTransfer::OnEnable() { Singleton<EventEmitter>::Instance()->AddListener(GMessage::GAME_START, this, "OnStartGame"); }

void GameTransfer::OnDisable() { Singleton<EventEmitter>::Instance()->RemoveListener(GMessage::GAME_START, this); }

void GameTransfer::OnPointerDown(engine::ui::PointerEventData& /*e*/) { OnDown(); }

void GameTransfer::OnDown() { GameManager::Instance()->StartGame(); }

void GameTransfer::OnStartGame() { gameObject()->SetActive(false); }

}  // namespace Korvane
