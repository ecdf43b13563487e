#pragma once
// The rating dialog: a row of five stars lit up to the finger, a line that asks for a rating (or,
// for three stars or fewer, what the player did not like), and submit and later buttons. A
// submitted rating is kept in the save; nothing leaves the machine.

#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"
#include "game/ui/services/RateStar.h"

class UIRateWindow : public engine::Script<UIRateWindow, UIWindow> {
 public:
  static constexpr const char* RATE_STARS_KEY = "RATE.STARS";
  /// Ratings up to this many stars ask what could be better.
  static constexpr int kLowRating = 3;

  engine::Ref<engine::Transform> stars;
  engine::Ref<engine::ui::Text> questionTxt;
  engine::Ref<engine::ui::Text> askTxt;
  engine::Ref<engine::ui::Button> submitBtn;
  engine::Ref<engine::ui::Button> laterBtn;
  engine::Color activeColor{1.0f, 0.773f, 0.192f, 1.0f};
  engine::Color inactiveColor{0.72f, 0.75f, 0.82f, 1.0f};

  /// Stars chosen (0 until the finger lifts over one).
  int rating = 0;

  void Start() override;
  void OnDestroy() override;
  /// Lights the stars up to `index` (0-based) and darkens the rest.
  void Light(int index);
  void Choose(int index);
  void OnSubmitButtonClicked();
  void OnLaterButtonClicked();

  const std::vector<engine::Ref<RateStar>>& starList() const { return starList_; }
  void Reflect(engine::FieldVisitor& v) override;

 private:
  void OnStarDown(int index) { Light(index); }
  void OnStarEnter(int index);
  void OnStarUp(int index) { Choose(index); }

  std::vector<engine::Ref<RateStar>> starList_;
  std::shared_ptr<engine::Sprite> lit_, unlit_;
  bool pressing_ = false;
};
