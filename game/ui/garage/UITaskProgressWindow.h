#pragma once
// The selected car's three achievements: what each asks, how far the car has got, and a cup for
// each one reached.

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"

class UITaskProgressWindow : public engine::Script<UITaskProgressWindow, UIWindow> {
 public:
  static constexpr int kLines = 3;
  /// The progress text of a reached line.
  static constexpr float kReachedR = 0.33f, kReachedG = 0.7f, kReachedB = 0.43f;

  engine::Ref<engine::ui::Button> closeBtn;
  engine::Ref<engine::GameObject> layout;
  /// The marker of a line still below its target.
  std::string completeImage;
  /// The marker of a line that reached its target.
  std::string inCompleteImage;
  std::string completeCup;

  void Start() override;
  void Refresh();
  void OnCloseButtonClicked();
  void Reflect(engine::FieldVisitor& v) override;

 private:
  template <class T>
  T* Part(const std::string& path) const;
};
