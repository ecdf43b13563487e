#pragma once
// Windows on two stacks: the ordinary one under "UICanvas" and the top one under "UITopCanvas".
// Pushing instantiates a window template under the stack's canvas and calls its OnEnter and
// OnShow; popping calls OnExit on the top window (which destroys it) and OnShow on the one below.

#include <string>
#include <vector>

#include "game/core/SingletonMono.h"
#include "game/ui/UIWindow.h"

class UIManager : public Korvane::SingletonMono<UIManager> {
 public:
  engine::GameObject* PushWindow(const std::string& path, bool inTop = false, bool hidePrev = false);
  void PopWindow(bool inTop = false);

  /// A canvas by name, made (with that camera depth) when the scene has none.
  static engine::GameObject* FindOrCreateCanvas(const std::string& name, float cameraDepth);

  engine::GameObject* masterCanvas() const { return m_MasterCanvas.get(); }
  engine::GameObject* topCanvas() const { return m_TopCanvas.get(); }
  const std::vector<engine::Ref<UIWindow>>& windows() const { return m_Windows; }
  const std::vector<engine::Ref<UIWindow>>& topWindows() const { return m_TopWindows; }

  static constexpr const char* kMasterCanvasName = "UICanvas";
  static constexpr const char* kTopCanvasName = "UITopCanvas";

 protected:
  void OnAwake() override;

 private:
  void EnsureCanvases();
  engine::Ref<engine::GameObject> m_MasterCanvas;
  engine::Ref<engine::GameObject> m_TopCanvas;
  std::vector<engine::Ref<UIWindow>> m_Windows;
  std::vector<engine::Ref<UIWindow>> m_TopWindows;
};
