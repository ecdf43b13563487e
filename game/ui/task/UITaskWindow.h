#pragma once
// The ACHIEVEMENT tab: the open tasks in a scrolling table, those ready to claim first, and the
// chains already finished at the bottom as claimed. Claiming pays through the task manager and
// rebuilds the rows in place, so the list keeps its scroll position.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/ui/ScrollRect.h"
#include "game/economy/TaskData.h"
#include "game/ui/UIWindow.h"

class TaskItemCell;

class UITaskWindow : public engine::Script<UITaskWindow, UIWindow> {
 public:
  static constexpr float kRewardVolume = 0.8f;

  engine::Ref<engine::ui::TableView> tableView;
  std::string rewardSound;

  /// The open tasks as the task manager lists them, then the last claimed task of every
  /// finished chain, shown as claimed.
  static std::vector<TaskData> BuildRows();

  void Start() override;
  void OnDestroy() override;

  /// Rebuilds the rows and shows them again where the list stands.
  void ReloadTasks();
  void OnReceiveButtonClicked(int taskId);

  const std::vector<TaskData>& taskList() const { return taskList_; }
  /// The live row showing a task, or none while it is out of view.
  TaskItemCell* CellOf(int taskId) const;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void OnCellUpdate(engine::GameObject* cell, int index);

  std::vector<TaskData> taskList_;
  std::shared_ptr<engine::AudioClip> rewardClip_;
  bool rtl_ = false;
  bool listening_ = false;
};
