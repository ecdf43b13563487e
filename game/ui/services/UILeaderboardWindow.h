#pragma once
// The game service's leaderboard: the player's best recorded scores, best first, or a line saying
// there are none yet. Opened over everything from the rank button; the close button pops it.

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"

class UILeaderboardWindow : public engine::Script<UILeaderboardWindow, UIWindow> {
 public:
  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::Transform> rows;
  engine::Ref<engine::ui::Text> emptyTxt;
  /// The leaderboard shown; set by the service when it opens the window.
  std::string leaderboard;

  void Start() override;
  void OnCloseButtonClicked();
  /// Fills one row per recorded score and hides the rest.
  void Fill(const std::vector<long long>& scores);

  void Reflect(engine::FieldVisitor& v) override;
};
