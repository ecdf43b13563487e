#pragma once
// The player's lifetime statistics, one counter per task type, and the task rewards claimed.
// Tasks ask for a counter to reach a target; a chained task is listed only once its predecessor
// has been claimed. Nothing ever resets.
//
// Stored texts, written without spaces: the counters {"LoginGame":3,"Level":12} in the order they
// were first counted, the claimed ids [201001,205001] in claiming order.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/SingletonMono.h"
#include "game/economy/StoredJsonText.h"
#include "game/economy/TaskData.h"
#include "game/economy/TaskType.h"

class TaskManager : public Korvane::SingletonMono<TaskManager> {
 public:
  static constexpr const char* STORAGE_TASK = "TASKMANAGER.STORAGE_TASK";
  static constexpr const char* STORAGE_COMPLETED_TASK = "TASKMANAGER.STORAGE_COMPLETED_TASK";
  static constexpr const char* STORAGE_LOGIN_DATE = "login_date";

  void Awake() override;

  /// Counts the day once: the local date is stored, and a date not after the stored one counts
  /// nothing (so a clock moved back does not count either).
  void RecordLogin();
  void RecordHighestScore(int highestScore);
  void RecordLevel(int newLevel);
  /// Adds `num` to the counter; a counter seen for the first time starts at 1.
  void Collect(TaskType type, int num);

  int GetTaskValue(TaskType type) const;
  bool HasCompleted(int taskID) const;
  /// The open tasks in table order, those ready to claim first.
  std::vector<TaskData> GetTaskList() const;
  /// How many rows of GetTaskList could be received now, without building the list.
  int ReceivableTaskCount() const;
  /// Claims a finished task and pays its reward; false, changing nothing, when it cannot be claimed.
  bool GetReward(int taskID);

  /// Progress numbers in short form: 999, 1K, 2M, 1,234B.
  static std::string ShortNumber(int64_t number);
  /// Today's local date as yyyyMMdd.
  static std::string Today();

  /// The counters as stored, built in a kept buffer (a coin saves them in play).
  const std::string& TasksJson() const;
  std::string CompletedTasksJson() const;

  /// Raised before the counters are saved and after every claim.
  engine::Event<> onTaskAwardGetChanged;
  /// A new highest score for the game service's leaderboard.
  static inline engine::Event<int> onReportHighScore;

 private:
  int* Find(TaskType type);
  const int* Find(TaskType type) const;
  void LoadTasks();
  void LoadCompletedTasks();
  /// `gain`: the change is something the player earned (see StoredJsonText).
  void SaveTasks(bool gain);

  std::vector<std::pair<TaskType, int>> tasks;
  std::vector<int> completedTasks;
  StoredJsonText tasksText{STORAGE_TASK, "{}"};
  mutable std::string tasksJson;
  StoredJsonText completedText{STORAGE_COMPLETED_TASK, "[]"};
};
