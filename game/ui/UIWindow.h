#pragma once
// The base of every window. The window manager calls the four hooks by name, so the most
// derived override runs; an override that still wants the base behaviour calls it.

#include "engine/scene/Script.h"

namespace engine::ui {
class RectTransform;
}

class UIWindow : public engine::Script<UIWindow> {
 public:
  virtual void OnEnter() {}
  virtual void OnExit();
  /// Back on screen.
  virtual void OnShow();
  /// Off screen, still alive and active.
  virtual void OnHide();
  /// The back key (Escape, Android's back): the window's own way out. Base: closed, as its close
  /// button would.
  virtual void OnBack();

  static void DeclareHandlers(engine::Handlers<UIWindow>& h);

  static constexpr float kHiddenY = 10000.0f;

 protected:
  engine::ui::RectTransform* rectTransform() const;
};
