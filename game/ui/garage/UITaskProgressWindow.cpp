/*
 * Fills the window once, when it starts, by joining three sources: the current car's config row
 * gives the task ids, each id gives an achievement record, and the achievement manager gives the
 * car's counter for that record's type. The results go into children that are looked up by name,
 * so the prefab's names and the strings built in Refresh have to agree. A missing row, record or
 * child is skipped without stopping the rest.
 */
#include "game/ui/garage/UITaskProgressWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConfigManager.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/AchievementType.h"
#include "game/economy/CarManager.h"
#include "game/localization/Localization.h"
#include "game/ui/UIManager.h"
#include "game/ui/garage/UIMirrorLayout.h"

CROSSWAY_REGISTER_COMPONENT(UITaskProgressWindow);

// Searches below the layout object when one is set, otherwise below the window itself. Gives null
// when either the path or the component is absent, which is why each caller tests the result.
template <class T>
T* UITaskProgressWindow::Part(const std::string& path) const {
  engine::Transform* root = layout ? layout->transform() : transform();
  engine::Transform* t = root->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

void UITaskProgressWindow::Start() {
  if (closeBtn) closeBtn->onClick.Add(this, &UITaskProgressWindow::OnCloseButtonClicked);
  Refresh();
}

void UITaskProgressWindow::Refresh() {
  Localization* loc = Localization::Instance();
  UIMirrorLayout::Apply(layout.get(), loc->localeCode() == LocaleCode::ar_SA);
  ConfigManager* config = Korvane::Singleton<ConfigManager>::Instance();
  const int carID = CarManager::Instance()->CurCarID();
  auto car = config->VehicleSort().Query(carID);
  if (!car) return;
  static const char* const cups[kLines] = {"TopCupImage", "MiddleCupImage", "BottomCupImage"};
  const auto& ids = car->TaskId();
  // Bounded by both counts: a car with two tasks leaves the third line as the prefab has it.
  for (int i = 0; i < kLines && i < static_cast<int>(ids.size()); ++i) {
    auto record = config->Achievement().Query(ids[i]);
    if (!record) continue;
    // Child names count from one: i = 0 looks for Task1, Progress1 and Task1Triangle.
    const std::string n = std::to_string(i + 1);
    const int counter =
        AchievementManager::Instance()->SearchAchievementProgress(carID, static_cast<AchievementType>(record->Type()));
    // Meeting the target exactly is enough: 3 of 3 is reached, 2 of 3 is not.
    const bool reached = counter >= record->Value();
    if (auto* task = Part<engine::ui::Text>("Task" + n))
      task->setText(loc->GetString(record->Desc(), {record->Value()}));
    if (auto* progress = Part<engine::ui::Text>("Progress" + n)) {
      progress->setText("(" + std::to_string(counter) + "/" + std::to_string(record->Value()) + ")");
      if (reached) progress->setColor(engine::Color(kReachedR, kReachedG, kReachedB, 1.0f));
    }
    if (auto* marker = Part<engine::ui::Image>("Task" + n + "Triangle"))
      marker->setSpritePath(reached ? inCompleteImage : completeImage);
    if (auto* cup = Part<engine::ui::Image>(cups[i]); cup && reached) cup->setSpritePath(completeCup);
  }
}

void UITaskProgressWindow::OnCloseButtonClicked() { UIManager::Instance()->PopWindow(true); }

void UITaskProgressWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("closeBtn", closeBtn);
  v.Field("layout", layout);
  v.Field("completeImage", completeImage);
  v.Field("inCompleteImage", inCompleteImage);
  v.Field("completeCup", completeCup);
}
