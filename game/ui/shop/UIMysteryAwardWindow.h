#pragma once
// Every fifth cleared level: a board of six gifts drawn one after another. The first draw is
// free, each further one costs a rewarded video; a light runs over the board, slowing pass by
// pass, and stops on the gift won. The board and its weights are MysteryBoard's; the board lives
// only while the window is open. A share to the social network pays for a draw as a video does,
// once the rewarded-share cool-down allows it.

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "game/economy/MysteryBoard.h"
#include "game/ui/UIWindow.h"
#include "game/ui/shop/UIMysteryAwardItem.h"

class UIMysteryAwardWindow : public engine::Script<UIMysteryAwardWindow, UIWindow> {
 public:
  /// Between the video button and the share button beside it.
  static constexpr float kShareGap = 24.0f;

  engine::Ref<engine::Transform> itemRoot;
  engine::Ref<engine::ui::Button> freeDrawBtn;
  engine::Ref<engine::ui::Button> videoDrawBtn;
  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::ui::Button> skipBtn;
  engine::Ref<engine::ui::Button> shareBtn;
  engine::Ref<engine::Transform> lightTrans;
  std::string drawSound;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnFreeDrawClicked();
  void OnVideoDrawClicked();
  void OnCloseClicked();
  void OnShareClicked();
  /// Starts a draw unless one is running; with no gift left it changes nothing.
  void StartDraw();

  bool isPlaying() const { return isPlaying_; }
  int lotteryCount() const { return board_.lotteryCount(); }
  const MysteryBoard& board() const { return board_; }
  const std::vector<UIMysteryAwardItem*>& items() const { return items_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void RefreshButtons();
  void Highlight(int gift);
  void Award(int gift);
  void FinishDraw();
  void PlayDrawSound();

  MysteryBoard board_;
  std::vector<UIMysteryAwardItem*> items_;
  std::vector<MysteryBoard::Move> moves_;
  size_t move_ = 0;
  float waited_ = 0.0f;
  int highlighted_ = -1;
  bool isPlaying_ = false;
  /// The video button's place when it stands alone; it moves aside while a share is offered.
  float videoDrawX_ = 0.0f;
  engine::TweenRef lightTween_;
};
