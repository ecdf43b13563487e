/*
 * Keeps a snapshot of task rows and feeds a scrolling table from it. ReloadTasks replaces the
 * snapshot and gives the table its new length; the table asks for cells by index, and OnCellUpdate
 * answers from that same snapshot. A press comes back with a task id instead of an index, and a
 * paid claim rebuilds the rows.
 */
#include "game/ui/task/UITaskWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManager.h"
#include "game/economy/TaskManager.h"
#include "game/localization/Localization.h"
#include "game/ui/UITip.h"
#include "game/ui/task/TaskItemCell.h"

CROSSWAY_REGISTER_COMPONENT(UITaskWindow);

std::vector<TaskData> UITaskWindow::BuildRows() {
  TaskManager* tasks = TaskManager::Instance();
  std::vector<TaskData> rows = tasks->GetTaskList();
  const auto& table = Korvane::Singleton<ConfigManager>::Instance()->Task();
  // A chain whose last task is claimed would otherwise vanish from the window without a trace.
  for (const auto& item : table.All()) {
    if (!tasks->HasCompleted(item->Id())) continue;
    // A next id the table does not hold ends a chain just as zero does. With 1 leading to 2 and 2
    // to 3, all completed, only 3 gets a row.
    if (item->NextTaskId() > 0 && table.Query(item->NextTaskId())) continue;
    rows.push_back({item, tasks->GetTaskValue(static_cast<TaskType>(item->Type())), true});
  }
  return rows;
}

void UITaskWindow::Start() {
  rtl_ = Localization::Instance()->localeCode() == LocaleCode::ar_SA;
  if (!rewardSound.empty()) rewardClip_ = engine::AudioClip::Load(rewardSound);
  // Connected before the first ReloadTasks, so that no cell request it causes goes unanswered.
  if (tableView) tableView->onCellUpdate.Add(this, &UITaskWindow::OnCellUpdate);
  // Counters can move while the tab is open (a box opened, a day begun).
  TaskManager::Instance()->onTaskAwardGetChanged.Add(this, &UITaskWindow::ReloadTasks);
  listening_ = true;
  ReloadTasks();
}

void UITaskWindow::OnDestroy() {
  // Start may not have run, in which case there is nothing to disconnect.
  if (!listening_) return;
  listening_ = false;
  if (TaskManager* t = TaskManager::Peek()) t->onTaskAwardGetChanged.RemoveAll(this);
}

void UITaskWindow::ReloadTasks() {
  taskList_ = BuildRows();
  if (tableView) tableView->ReloadData(static_cast<int>(taskList_.size()));
}

void UITaskWindow::OnCellUpdate(engine::GameObject* cell, int index) {
  auto* row = cell ? cell->GetComponent<TaskItemCell>() : nullptr;
  if (!row || index < 0 || index >= static_cast<int>(taskList_.size())) return;
  // Bound once per cell: the handler captures the window but no row, and the id arrives with the
  // press, so it still fits when the cell shows another task.
  if (!row->onReceive) {
    engine::Ref<UITaskWindow> self(this);
    row->onReceive = [self](int taskId) {
      if (self) self->OnReceiveButtonClicked(taskId);
    };
  }
  row->Show(taskList_[index], rtl_);
}

void UITaskWindow::OnReceiveButtonClicked(int taskId) {
  if (rewardClip_)
    Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, rewardClip_, Korvane::SoundManager::Space::TwoD, 0,
                                            kRewardVolume);
  if (TaskManager::Instance()->GetReward(taskId))
    ReloadTasks();
  else
    UITip::Instance()->Show(Localization::Instance()->GetString(Language::GET_TASK_REWARD_ERR));
}

TaskItemCell* UITaskWindow::CellOf(int taskId) const {
  if (!tableView) return nullptr;
  for (size_t i = 0; i < taskList_.size(); ++i) {
    // Rows and cells share their order, so the position found here is also the cell's index.
    if (!taskList_[i].configItem || taskList_[i].configItem->Id() != taskId) continue;
    engine::GameObject* cell = tableView->CellAt(static_cast<int>(i));
    return cell ? cell->GetComponent<TaskItemCell>() : nullptr;
  }
  return nullptr;
}

void UITaskWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("tableView", tableView);
  v.Field("rewardSound", rewardSound);
}
