#pragma once
// The task and record windows over the real main window on a save prepared through the game's
// own store: counters and claimed tasks written before the task manager reads them.

#include <string>
#include <vector>

#include "game/economy/ResManager.h"
#include "game/economy/TaskManager.h"
#include "game/ui/UITip.h"
#include "game/ui/task/TaskItemCell.h"
#include "game/ui/task/UIRecordWindow.h"
#include "game/ui/task/UITaskWindow.h"
#include "tests/playwindows/PlayFixture.h"

namespace task_test {

class TaskTest : public play_test::PlayTest {
 protected:
  TaskTest() { InLocale(LocaleCode::en_US); }

  /// A save with these counters ({"PassBy":20,...}) and claimed ids ([205001,...]).
  static void Saved(const std::string& counters, const std::string& claimed = "[]") {
    PlayerPrefsManager::SaveEncryptedString(TaskManager::STORAGE_TASK, counters);
    PlayerPrefsManager::SaveEncryptedString(TaskManager::STORAGE_COMPLETED_TASK, claimed);
  }

  /// The program started again on the same save: the store reopened, every manager made anew.
  void Restart() {
    world.reset();
    PlayerPrefsManager::FlushIfModified();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(data / "prefs.sqlite3");
    PlayerPrefsManager::UseCipher(play_test::kPass, play_test::kSalt);
    world = std::make_unique<engine::World>();
  }

  void InLocale(LocaleCode code) {
    Localization::Instance()->SetLocale(code);
    Localization::Instance()->ClearDic();
    Localization::Instance()->Init();
    UIText::ClearFont();
  }

  /// The title screen with the ACHIEVEMENT tab tapped, through its first frames.
  UITaskWindow* OpenTasks() {
    main = PushMain();
    if (!main) return nullptr;
    Tap(TabPoint());
    Frames(2);
    UIWindow* top = TopOrdinary();
    return top ? top->GetComponent<UITaskWindow>() : nullptr;
  }
  static engine::Vector2 TabPoint() { return FromBottom(-216.0f, 112.0f); }

  static std::vector<int> ListedIds(const UITaskWindow* w) {
    std::vector<int> ids;
    for (const TaskData& row : w->taskList()) ids.push_back(row.configItem->Id());
    return ids;
  }
  /// The middle of an element, as a canvas point.
  static engine::Vector2 Centre(engine::Component* c) {
    auto* rt = c->GetComponent<engine::ui::RectTransform>();
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    engine::Transform* canvas = rt->transform()->root();
    const engine::Vector3 mid = canvas->InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    return {mid.x, mid.y};
  }
  static std::string TextAt(TaskItemCell* cell, const char* path) {
    engine::Transform* t = cell && cell->layout() ? cell->layout()->transform()->Find(path) : nullptr;
    auto* text = t ? t->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
  std::string Loc(Language key) { return Localization::Instance()->GetString(key); }
  std::string TipText() {
    UITip* tip = UITip::Instance();
    return tip->tipObject() && tip->tipObject()->activeSelf() && tip->tipText() ? tip->tipText()->text() : "";
  }
  static std::string TopStackName() {
    const auto& top = UIManager::Instance()->topWindows();
    return top.empty() ? "none" : top.back()->gameObject()->name();
  }
  engine::GameObject* Badge() { return main->taskTipTxt->transform()->parent()->gameObject(); }

  UIMainWindow* main = nullptr;
};

}  // namespace task_test
