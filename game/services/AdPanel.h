#pragma once
// The full-screen advert of the local ad layer (a rewarded video or an interstitial): a close
// button, and for videos a countdown with a progress bar. The layer drives it; the panel only
// shows what it is told and reports the close button.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class AdPanel : public engine::Script<AdPanel> {
 public:
  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::ui::Text> countdownTxt;
  engine::Ref<engine::ui::Text> statusTxt;
  engine::Ref<engine::ui::Image> progressImg;
  /// The ring around the countdown; it empties as the video plays.
  engine::Ref<engine::ui::Image> countdownRing;
  /// The countdown as a whole, put away once the reward is earned.
  engine::Ref<engine::GameObject> countdown;
  /// Raised once, when the close button is pressed.
  engine::Event<> onClose;

  void Start() override;
  /// A video still playing: whole seconds left (rounded up) and the share already watched.
  void ShowRemaining(float secondsLeft, float totalSeconds);
  /// The video has played to its end.
  void ShowRewarded();
  /// Presses the close button from code.
  void Close();
  bool closed() const { return closed_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void OnCloseClicked();
  bool closed_ = false;
  /// The countdown's text is formatted again only when its second changes.
  int shownSeconds_ = -1;
};
