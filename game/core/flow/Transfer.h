#pragma once
// Press areas that start and restart runs: Transfer is a clickable part, GameTransfer the area
// over the title screen that starts the run, TitleTransfer the one that restarts the level.

#include "engine/ui/EventSystem.h"
#include "game/ui/uGUIParts.h"

namespace Korvane {

class Transfer : public engine::Script<Transfer, uGUIParts>, public engine::ui::IPointerClickHandler {
 public:
  void OnActivate() override;
  void OnPointerClick(engine::ui::PointerEventData& e) override;
  virtual void OnClick() {}
};

class TitleTransfer : public engine::Script<TitleTransfer, Transfer> {
 public:
  void OnClick() override;
};

class GameTransfer : public engine::Script<GameTransfer>, public engine::ui::IPointerDownHandler {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnDown();
  void OnStartGame();

  static void DeclareHandlers(engine::Handlers<GameTransfer>& h);
};

}  // namespace Korvane
