#pragma once
// The hints on the road before the stop point: two pairs of pictures that flash in turn ("hold",
// then "release") while the car is there, in real time so that they flash on while time stands.

#include <vector>

#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"
#include "engine/ui/Graphic.h"

class TutorialSpot : public engine::Script<TutorialSpot> {
 public:
  static constexpr float kFirstSeconds = 0.25f;
  static constexpr float kSecondSeconds = 0.7f;

  std::vector<engine::Ref<engine::ui::Graphic>> imageList;
  bool isShow = false;

  void Awake() override;
  /// Out of sight until a run is under way: the title shows the road, not the lesson.
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  /// Greys the hints and leaves them for good.
  void Hide();
  /// Which images are lit now.
  bool IsLit(int index) const;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Show();
  void Tint(const engine::Color& c);
  void Light(bool firstPair);
  engine::Routine Flash();
  engine::RoutineHandle cor;
  bool onRoad = true;
};
