/*
 * Draws one task into a row and reports a press of its claim button. Show has Bind choose the
 * layout and cache its widgets, then writes the task's config, progress and state into them. A
 * press only passes taskId_ to onReceive; the row itself changes at the next Show.
 */
#include "game/ui/task/TaskItemCell.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/economy/PropType.h"
#include "game/economy/TaskManager.h"
#include "game/localization/Language.h"
#include "game/localization/Localization.h"

CROSSWAY_REGISTER_COMPONENT(TaskItemCell);

namespace {

constexpr const char* kReceivableSprite = "UI/Sprites/button_green";
constexpr const char* kUnreceivableSprite = "UI/Task/Sprites/button_grey";
constexpr const char* kReceivedSprite = "UI/Task/Sprites/button_done";

// A missing root or path gives an empty Ref. Show and Bind test each Ref before use, so a layout
// lacking one child loses just that element.
template <class T>
engine::Ref<T> Child(engine::GameObject* root, const char* path) {
  if (!root) return nullptr;
  engine::Transform* t = root->transform()->Find(path);
  return t ? engine::Ref<T>(t->GetComponent<T>()) : nullptr;
}

}  // namespace

// A kind without a sprite gives an empty string, never null.
const char* TaskItemCell::RewardSprite(int kind) {
  switch (static_cast<PropType>(kind)) {
    case PropType::Coin: return "UI/Play/Sprites/icon_gold";
    case PropType::Oil: return "UI/Play/Sprites/icon_oil";
    case PropType::Chip: return "UI/Play/Sprites/icon_chip";
    case PropType::Key: return "UI/Result/Sprites/icon_key";
    case PropType::CoinMagnet: return "UI/Play/Sprites/prop_magnet";
    case PropType::DoubleCoin: return "UI/Play/Sprites/prop_double";
    case PropType::Invincible: return "UI/Play/Sprites/prop_invincible";
    default: return "";
  }
}

void TaskItemCell::Bind(bool rtl) {
  // bound_ is needed because rtl_ starts as false: without it the first left-to-right call would
  // return here with no widget cached.
  if (bound_ && rtl == rtl_) return;
  bound_ = true;
  rtl_ = rtl;
  if (Ltr) Ltr->SetActive(!rtl);
  if (Rtl) Rtl->SetActive(rtl);
  // layout() reads rtl_, so rtl_ has to be set before this.
  engine::GameObject* root = layout();
  // Detaches from the old layout's button before its Ref is replaced. Otherwise switching there
  // and back would add a second handler, and one press would report twice.
  if (receiveBtn_) receiveBtn_->onClick.RemoveAll(this);
  receiveBtn_ = Child<engine::ui::Button>(root, "ReceiveBtn");
  receiveImage_ = Child<engine::ui::Image>(root, "ReceiveBtn");
  receiveTxt_ = Child<engine::ui::Text>(root, "ReceiveBtn/Text");
  icon_ = Child<engine::ui::Image>(root, "Icon");
  rewardIcon_ = Child<engine::ui::Image>(root, "Icon/Tag/Kind");
  title_ = Child<engine::ui::Text>(root, "TitlePanel/Title");
  progress_ = Child<engine::ui::Text>(root, "TitlePanel/Progress");
  desc_ = Child<engine::ui::Text>(root, "Desc");
  reward_ = Child<engine::ui::Text>(root, "Icon/Tag/Text");
  if (receiveBtn_) receiveBtn_->onClick.Add(this, &TaskItemCell::OnReceiveButtonClicked);
}

void TaskItemCell::Show(const TaskData& data, bool rtl) {
  Bind(rtl);
  // Without a config item only the layout is chosen; texts, taskId_ and state_ keep their former
  // values.
  if (!data.configItem) return;
  const ConfigTaskItem& item = *data.configItem;
  Localization* loc = Localization::Instance();
  taskId_ = item.Id();
  state_ = data.state();

  if (icon_) icon_->setSpritePath(item.Tex());
  if (rewardIcon_) rewardIcon_->setSpritePath(RewardSprite(item.ItemId()));
  if (reward_) reward_->setText(std::to_string(item.Num()));
  if (title_) title_->setText(loc->GetString(item.Title()));
  if (desc_) desc_->setText(loc->GetString(item.Desc(), {item.Value()}));
  if (progress_) {
    // Caps progress at the target: 130 of 100 is shown as 100 of 100.
    const int shown = std::min(data.cur, item.Value());
    progress_->setText("(" + TaskManager::ShortNumber(shown) + "/" + TaskManager::ShortNumber(item.Value()) + ")");
  }

  // Both arrays are indexed by the numeric value of the state, so their order must follow
  // TaskData::State. A new state needs an entry in each, or the lookup reads past the end.
  static constexpr Language kLabels[] = {Language::UNDONE, Language::RECEIVABLE, Language::RECEIVED};
  static constexpr const char* kSprites[] = {kUnreceivableSprite, kReceivableSprite, kReceivedSprite};
  const int s = static_cast<int>(state_);
  if (receiveTxt_) receiveTxt_->setText(loc->GetString(kLabels[s]));
  if (receiveImage_) receiveImage_->setSpritePath(kSprites[s]);
  if (receiveBtn_) receiveBtn_->setInteractable(state_ == TaskData::State::Receivable);
}

void TaskItemCell::OnReceiveButtonClicked() {
  // Calling an empty std::function throws, hence the test.
  if (onReceive) onReceive(taskId_);
}

void TaskItemCell::Reflect(engine::FieldVisitor& v) {
  v.Field("Ltr", Ltr);
  v.Field("Rtl", Rtl);
}
