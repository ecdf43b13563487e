#pragma once
// The player's lifetime statistics, one line per counter, opened from the game window's record
// button on the top stack. The left-to-right and right-to-left layouts hold the same lines.

#include "engine/ui/Selectable.h"
#include "game/economy/TaskType.h"
#include "game/ui/UIWindow.h"

class UIRecordWindow : public engine::Script<UIRecordWindow, UIWindow> {
 public:
  static constexpr TaskType kCounters[] = {
      TaskType::LoginGame,          TaskType::HighestScore, TaskType::Smashup,
      TaskType::MagnetCoin,         TaskType::PassBy,       TaskType::OpenNormalTreasure,
      TaskType::OpenLuxuryTreasure, TaskType::Level,        TaskType::CarAmount,
  };

  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::GameObject> Ltr;
  engine::Ref<engine::GameObject> Rtl;

  void Awake() override;
  void Start() override;
  void OnCloseButtonClicked();

  /// The chosen layout.
  engine::GameObject* layout() const;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  bool rtl_ = false;
};
