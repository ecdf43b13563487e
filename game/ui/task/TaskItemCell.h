#pragma once
// One row of the task window: the icon with the reward on its tag, the title with the progress,
// the description with the target, and the claim button in its three states. The row holds a
// left-to-right and a right-to-left layout with the same children; only the chosen one is shown.

#include <functional>

#include "engine/scene/Script.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/economy/TaskData.h"

class TaskItemCell : public engine::Script<TaskItemCell> {
 public:
  engine::Ref<engine::GameObject> Ltr;
  engine::Ref<engine::GameObject> Rtl;

  /// Told the task id when the shown row's claim button is pressed.
  std::function<void(int)> onReceive;

  /// Shows a row in the chosen layout.
  void Show(const TaskData& data, bool rtl);
  int taskId() const { return taskId_; }
  TaskData::State state() const { return state_; }
  engine::ui::Button* receiveBtn() const { return receiveBtn_.get(); }
  engine::GameObject* layout() const { return rtl_ ? Rtl.get() : Ltr.get(); }

  /// The sprite of a reward kind, for the tag beside its amount.
  static const char* RewardSprite(int kind);

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Bind(bool rtl);
  void OnReceiveButtonClicked();

  bool rtl_ = false;
  bool bound_ = false;
  int taskId_ = 0;
  TaskData::State state_ = TaskData::State::Unreceivable;
  engine::Ref<engine::ui::Button> receiveBtn_;
  engine::Ref<engine::ui::Image> receiveImage_;
  engine::Ref<engine::ui::Text> receiveTxt_;
  engine::Ref<engine::ui::Image> icon_;
  engine::Ref<engine::ui::Image> rewardIcon_;
  engine::Ref<engine::ui::Text> title_;
  engine::Ref<engine::ui::Text> progress_;
  engine::Ref<engine::ui::Text> desc_;
  engine::Ref<engine::ui::Text> reward_;
};
