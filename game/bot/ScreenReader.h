#pragma once
// What the autopilot can read off the screen: buttons a player could press (shown, pressable and
// not covered by anything) and the screen point to press them at.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIManager.h"

namespace bot {

struct Tappable {
  engine::GameObject* object = nullptr;
  engine::Vector2 screen{0.0f};  // pixels, origin bottom-left
};

class ScreenReader {
 public:
  /// Every shown component of type T on a canvas; the rest of the world is not looked at.
  template <class T>
  static std::vector<T*> OnCanvases();

  /// The last shown window of type T on the window stacks. Windows are few, where a walk over the
  /// canvases visits the whole interface, so this can be asked every frame.
  template <class T>
  static T* ShownWindow();

  /// The centre of a UI element in screen pixels, if it sits on a canvas.
  static std::optional<engine::Vector2> ScreenCenter(const engine::GameObject* element);
  /// Whether a tap at the element's centre would reach it (or one of its children).
  static std::optional<Tappable> Reachable(engine::GameObject* element);
  /// A shown, pressable button whose object's name contains `word` (case-insensitive) and that a tap
  /// would reach; none if there is no such button.
  static std::optional<Tappable> FindButton(std::string_view word);
  /// Whether nothing tappable covers the screen point.
  static bool IsOpenGround(engine::Vector2 screen);
};

template <class T>
std::vector<T*> ScreenReader::OnCanvases() {
  std::vector<T*> out;
  for (engine::ui::Canvas* canvas : engine::ui::Canvas::allCanvases()) {
    engine::GameObject* root = canvas->gameObject();
    if (root->transform()->parent() && root->transform()->parent()->gameObject()->GetComponentInParent<engine::ui::Canvas>())
      continue;  // nested canvases are walked with their root
    root->GetComponentsInChildren<T>(out);
  }
  return out;
}

template <class T>
T* ScreenReader::ShownWindow() {
  UIManager* ui = UIManager::Peek();
  if (!ui) return nullptr;
  T* last = nullptr;
  for (const auto* stack : {&ui->windows(), &ui->topWindows()})
    for (const engine::Ref<UIWindow>& w : *stack)
      if (T* t = dynamic_cast<T*>(w.get()); t && t->gameObject()->activeInHierarchy()) last = t;
  return last;
}

}  // namespace bot
