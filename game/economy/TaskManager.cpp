/*
 * Keeps a counter per task type and a list of claimed task ids in memory, loads both in Awake and
 * hands each back to its stored text after a change. The Record methods and Collect raise counters
 * and end in SaveTasks, which notifies listeners and saves. GetTaskList and ReceivableTaskCount
 * hold the counters against the rows of the config table. GetReward pays a row and adds its id to
 * the claimed list, which opens the rows chained to it.
 */
#include "game/economy/TaskManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/ComponentRegistry.h"
#include "game/config/ConfigManager.h"
#include "game/core/EnumUtil.h"
#include "game/core/Utility.h"
#include "game/economy/JsonInt.h"
#include "game/economy/RewardDispatcher.h"
#include "game/persistence/PlayerPrefsManager.h"

CROSSWAY_REGISTER_COMPONENT(TaskManager);

namespace {

// Relies on the counted types being numbered without a gap from first to last. Unknown and numbers
// outside that range fail, so loading and Collect both ignore them.
bool IsCounted(TaskType type) { return type >= TaskType::LoginGame && type <= TaskType::CarAmount; }

const ConfigTable<ConfigTaskItem>& TaskTable() { return Korvane::Singleton<ConfigManager>::Instance()->Task(); }

}  // namespace

void TaskManager::Awake() {
  SingletonMono::Awake();
  LoadTasks();
  LoadCompletedTasks();
}

void TaskManager::LoadTasks() {
  tasks.clear();
  auto doc = economy_json::Parse(tasksText.Load());
  if (!doc || !doc->is_object()) {
    tasksText.MarkUnreadable(doc ? "the stored counters are not a JSON object" : "the stored counters are not JSON");
    return;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    TaskType type;
    // A key that names no counted type is dropped, and a type already loaded is skipped, so each
    // type has at most one pair, as Find assumes. Dropped entries disappear from the stored text
    // with the next save that writes.
    if (!EnumUtil::TryGetEnum<TaskType>(it.key(), type) || !IsCounted(type) || Find(type)) continue;
    if (auto value = economy_json::Int(it.value())) tasks.emplace_back(type, *value);
  }
}

void TaskManager::LoadCompletedTasks() {
  completedTasks.clear();
  auto doc = economy_json::Parse(completedText.Load());
  if (!doc || !doc->is_array()) {
    completedText.MarkUnreadable(doc ? "the stored claimed tasks are not a JSON array"
                                     : "the stored claimed tasks are not JSON");
    return;
  }
  for (const auto& element : *doc)
    if (auto id = economy_json::Int(element)) completedTasks.push_back(*id);
}

// The pointer leads into the vector, so it must not be used after an emplace_back, which may move
// the elements. Null means the type was never counted.
int* TaskManager::Find(TaskType type) {
  for (auto& [t, value] : tasks)
    if (t == type) return &value;
  return nullptr;
}

const int* TaskManager::Find(TaskType type) const { return const_cast<TaskManager*>(this)->Find(type); }

// The result refers to the member buffer, which the next call overwrites; a caller that keeps the
// text has to copy it.
const std::string& TaskManager::TasksJson() const {
  std::string& out = tasksJson;
  out.assign("{");
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (i) out += ',';
    out += '"';
    EnumUtil::AppendString(out, tasks[i].first);
    out += "\":";
    economy_json::AppendInt(out, tasks[i].second);
  }
  out += '}';
  return out;
}

std::string TaskManager::CompletedTasksJson() const {
  std::string out = "[";
  for (size_t i = 0; i < completedTasks.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(completedTasks[i]);
  }
  return out + "]";
}

void TaskManager::SaveTasks(bool gain) {
  if (!onTaskAwardGetChanged.empty()) onTaskAwardGetChanged();
  // The text is built after the listeners have run, so a counter changed by one of them is still
  // part of this save.
  tasksText.Save(TasksJson(), gain);
}

std::string TaskManager::Today() {
  DateTime now = Utility::GetDateTime(Utility::GetCurrentTimeStamp());
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", now.year % 10000, now.month, now.day);
  return buf;
}

void TaskManager::RecordLogin() {
  std::string today = Today();
  std::string stored = PlayerPrefsManager::LoadEncryptedString(STORAGE_LOGIN_DATE, "");
  if (!stored.empty()) {
    // Dates compare correctly as whole numbers because the year leads and month and day keep two
    // digits each. A stored text that is not a number does not return here and is replaced by
    // today.
    auto last = PlayerPrefsManager::ParseInt(stored);
    if (last && *last >= *PlayerPrefsManager::ParseInt(today)) return;
  }
  PlayerPrefsManager::SaveEncryptedString(STORAGE_LOGIN_DATE, today);
  if (int* count = Find(TaskType::LoginGame))
    ++*count;
  else
    tasks.emplace_back(TaskType::LoginGame, 1);
  // Counting a start is no gain: it alone does not replace an unreadable stored text.
  SaveTasks(false);
}

void TaskManager::RecordHighestScore(int highestScore) {
  int* score = Find(TaskType::HighestScore);
  // The counter is a maximum, not a sum: with 500 stored, 400 and 500 return here without a save
  // or a report, and 501 replaces it.
  if (score && *score >= highestScore) return;
  if (score)
    *score = highestScore;
  else
    tasks.emplace_back(TaskType::HighestScore, highestScore);
  SaveTasks(true);
  if (!onReportHighScore.empty()) onReportHighScore(highestScore);
}

void TaskManager::RecordLevel(int newLevel) {
  int* level = Find(TaskType::Level);
  if (level && *level >= newLevel) return;
  if (level)
    *level = newLevel;
  else
    tasks.emplace_back(TaskType::Level, newLevel);
  SaveTasks(true);
}

void TaskManager::Collect(TaskType type, int num) {
  if (!IsCounted(type)) return;
  // The sum is made in 64 bits and then clamped, so it cannot wrap: 2147483640 plus 10 stays at
  // 2147483647.
  if (int* count = Find(type))
    *count = static_cast<int>(std::clamp<int64_t>(int64_t{*count} + num, INT32_MIN, INT32_MAX));
  else
    tasks.emplace_back(type, 1);
  SaveTasks(true);
}

int TaskManager::GetTaskValue(TaskType type) const {
  const int* count = Find(type);
  return count ? *count : 0;
}

bool TaskManager::HasCompleted(int taskID) const {
  return std::find(completedTasks.begin(), completedTasks.end(), taskID) != completedTasks.end();
}

// Uses the same filters and comparison as GetTaskList; a rule changed in one has to change in the
// other, or the count and the list disagree.
int TaskManager::ReceivableTaskCount() const {
  int ready = 0;
  for (const auto& item : TaskTable().All()) {
    if (HasCompleted(item->Id())) continue;
    if (item->PrevTaskId() > 0 && !HasCompleted(item->PrevTaskId())) continue;
    if (GetTaskValue(static_cast<TaskType>(item->Type())) >= item->Value()) ++ready;
  }
  return ready;
}

std::vector<TaskData> TaskManager::GetTaskList() const {
  std::vector<TaskData> ready;
  std::vector<TaskData> open;
  for (const auto& item : TaskTable().All()) {
    if (HasCompleted(item->Id())) continue;
    // A predecessor id of 0 or less means the task stands on its own.
    if (item->PrevTaskId() > 0 && !HasCompleted(item->PrevTaskId())) continue;
    TaskData row{item, GetTaskValue(static_cast<TaskType>(item->Type())), false};
    (row.cur >= item->Value() ? ready : open).push_back(std::move(row));
  }
  ready.insert(ready.end(), open.begin(), open.end());
  return ready;
}

bool TaskManager::GetReward(int taskID) {
  if (HasCompleted(taskID)) return false;
  auto item = TaskTable().Query(taskID);
  if (!item) return false;
  if (item->PrevTaskId() > 0 && !HasCompleted(item->PrevTaskId())) return false;
  const int* count = Find(static_cast<TaskType>(item->Type()));
  if (!count || *count < item->Value()) return false;
  // Payment comes after all the checks and before the claim is recorded: a refused payment leaves
  // the task claimable, and a paid one is stopped by the first check of the next call.
  if (!RewardDispatcher::Give(item->ItemId(), item->Num())) return false;
  completedTasks.push_back(taskID);
  completedText.Save(CompletedTasksJson(), true);
  if (!onTaskAwardGetChanged.empty()) onTaskAwardGetChanged();
  return true;
}

// The number of digits picks the unit, and the division cuts instead of rounding: 1999 gives 1K,
// 9999999 gives 9M and 1234567890123 gives 1,234B.
std::string TaskManager::ShortNumber(int64_t number) {
  std::string text = std::to_string(number);
  size_t d = text.size();
  auto grouped = [](int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
      // A comma goes in where the digits still to come are a multiple of three: in 1234 that is
      // before the 2, with three left.
      if (i && (digits.size() - i) % 3 == 0) out += ',';
      out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
  };
  if (d >= 10) return grouped(number / 1000000000) + "B";
  if (d >= 7) return std::to_string(number / 1000000) + "M";
  if (d >= 4) return std::to_string(number / 1000) + "K";
  return text;
}
