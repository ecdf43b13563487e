/*
 * Lists the scores LocalGameService holds for this leaderboard in the rows the window already has.
 * Start fills them and then, for Arabic, mirrors each one; Fill shows, hides and labels rows
 * without creating any.
 */
#include "game/ui/services/UILeaderboardWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/localization/CompositeFormat.h"
#include "game/localization/Localization.h"
#include "game/services/LocalGameService.h"
#include "game/ui/UIManager.h"
#include "game/ui/services/RtlMirror.h"
#include "game/ui/services/ServiceTexts.h"

CROSSWAY_REGISTER_COMPONENT(UILeaderboardWindow);

void UILeaderboardWindow::Start() {
  if (closeBtn) closeBtn->onClick.Add(this, &UILeaderboardWindow::OnCloseButtonClicked);
  Fill(LocalGameService::Scores(leaderboard));
  // Done here and not in Fill, since mirroring a row twice would put it back. Hidden rows are
  // mirrored too.
  if (rows && Localization::Instance()->localeCode() == LocaleCode::ar_SA)
    for (int i = 0; i < rows->childCount(); ++i) rtl_layout::MirrorChildren(rows->GetChild(i));
}

void UILeaderboardWindow::Fill(const std::vector<long long>& scores) {
  Localization* loc = Localization::Instance();
  if (emptyTxt) emptyTxt->gameObject()->SetActive(scores.empty());
  if (!rows) return;
  for (int i = 0; i < rows->childCount(); ++i) {
    engine::Transform* row = rows->GetChild(i);
    // With 10 rows and 3 scores, rows 3 to 9 are hidden; scores beyond the last row are left out.
    const bool shown = static_cast<size_t>(i) < scores.size();
    row->gameObject()->SetActive(shown);
    if (!shown) continue;
    // A row lacking the named child or its text is skipped quietly.
    auto set = [row](const char* child, const std::string& text) {
      // Ranks follow the order of the list, which is not sorted here.
      if (engine::Transform* t = row->Find(child))
        if (auto* label = t->GetComponent<engine::ui::Text>()) label->setText(text);
    };
    set("Rank", std::to_string(i + 1));
    set("Name", loc->GetString(service_texts::YOU));
    set("Score", Tessaly::FormatArg(scores[static_cast<size_t>(i)]).ToString("N0"));
  }
}

void UILeaderboardWindow::OnCloseButtonClicked() { UIManager::Instance()->PopWindow(true); }

void UILeaderboardWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("closeBtn", closeBtn);
  v.Field("rows", rows);
  v.Field("emptyTxt", emptyTxt);
}
