#pragma once
// One star of the rating row. Activating it shows its lit picture and, when it was not lit
// before, pops it: over 0.5 s its scale eases from 1.1 back to 1. Pointer events over it are
// passed on with its index, so the row can light the stars up to the finger.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "engine/scene/Script.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

class RateStar : public engine::Script<RateStar>,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerExitHandler,
                 public engine::ui::IPointerUpHandler {
 public:
  static constexpr float kPopSeconds = 0.5f;
  static constexpr float kPopGrowth = 0.1f;

  int index = 0;
  engine::Ref<engine::ui::Image> sprite;
  bool isActive = false;

  engine::Event<int> onPointerDown;
  engine::Event<int> onPointerEnter;
  engine::Event<int> onPointerExit;
  engine::Event<int> onPointerUp;

  void Awake() override;
  void Activate(std::shared_ptr<engine::Sprite> picture, const engine::Color& color, bool animate);
  void Deactivate(std::shared_ptr<engine::Sprite> picture, const engine::Color& color);
  /// The pop's scale t seconds after it started.
  static float PopScale(float t);

  void Update() override;
  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerEnter(engine::ui::PointerEventData& e) override;
  void OnPointerExit(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;

  void Reflect(engine::FieldVisitor& v) override;

  bool popping() const { return popping_; }

 private:
  void Show(std::shared_ptr<engine::Sprite> picture, const engine::Color& color);
  bool popping_ = false;
  float popTime_ = 0.0f;
};
