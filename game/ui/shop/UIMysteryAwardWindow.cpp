/*
 * Runs the mystery award board, where a light hops over the gifts and stops on the one won. Start
 * builds the board and fills the cells. A free, video or share draw enters StartDraw, which asks
 * the board for a list of moves; Update plays them by time until one awards its gift, and
 * FinishDraw counts the draw. isPlaying_ guards the whole run, and RefreshButtons derives the
 * visible buttons from it and the board's state.
 */
#include "game/ui/shop/UIMysteryAwardWindow.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManager.h"
#include "game/localization/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"
#include "game/services/ShareManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITip.h"
#include "game/ui/result/WindowLight.h"
#include "game/ui/shop/RtlRows.h"
#include "game/ui/shop/UIOpenBoxWindow.h"

CROSSWAY_REGISTER_COMPONENT(UIMysteryAwardWindow);

void UIMysteryAwardWindow::Awake() {
  if (freeDrawBtn) freeDrawBtn->onClick.Add(this, &UIMysteryAwardWindow::OnFreeDrawClicked);
  if (videoDrawBtn) videoDrawBtn->onClick.Add(this, &UIMysteryAwardWindow::OnVideoDrawClicked);
  if (closeBtn) closeBtn->onClick.Add(this, &UIMysteryAwardWindow::OnCloseClicked);
  if (skipBtn) skipBtn->onClick.Add(this, &UIMysteryAwardWindow::OnCloseClicked);
  if (shareBtn) shareBtn->onClick.Add(this, &UIMysteryAwardWindow::OnShareClicked);
  // The designed x is kept because RefreshButtons moves the button; measuring from the current
  // place would make it drift with each refresh.
  if (auto* rt = videoDrawBtn ? videoDrawBtn->GetComponent<engine::ui::RectTransform>() : nullptr)
    videoDrawX_ = rt->anchoredPosition().x;
}

void UIMysteryAwardWindow::Start() {
  // One number of the game's sequence seeds the board: runs repeat, boards differ.
  board_ = MysteryBoard(static_cast<uint32_t>(engine::Random::Range(0, 0x7fffffff)));
  if (itemRoot) itemRoot->gameObject()->GetComponentsInChildren<UIMysteryAwardItem>(items_, true);
  // Only the places on screen are mirrored. Item i still shows gift i, which Highlight and Award
  // rely on.
  if (shop_windows::RightToLeft()) shop_windows::MirrorRow(itemRoot.get());
  board_.Build(Korvane::Singleton<ConfigManager>::Instance()->BonusPool().All());
  const auto& gifts = board_.giftDatas();
  for (size_t i = 0; i < items_.size(); ++i) {
    // Cells beyond the gift list, or whose gift has no config entry, are hidden.
    const bool used = i < gifts.size() && gifts[i].ConfigItem;
    items_[i]->gameObject()->SetActive(used);
    if (used) items_[i]->Fill(*gifts[i].ConfigItem);
  }
  lightTween_ = result_windows::TurnLight(lightTrans.get());
  RefreshButtons();
}

void UIMysteryAwardWindow::OnDestroy() { lightTween_.Kill(); }

void UIMysteryAwardWindow::RefreshButtons() {
  const int count = board_.lotteryCount();
  const bool left = board_.Remaining() > 0;
  // No button while the light runs: leaving mid-draw would lose the gift being drawn. With
  // nothing left on the board only the close button stays, so no video is watched for nothing.
  if (freeDrawBtn) freeDrawBtn->gameObject()->SetActive(!isPlaying_ && left && count == 0);
  if (videoDrawBtn) videoDrawBtn->gameObject()->SetActive(!isPlaying_ && left && count >= 1);
  if (closeBtn) closeBtn->gameObject()->SetActive(!isPlaying_ && !left);
  if (skipBtn) skipBtn->gameObject()->SetActive(!isPlaying_ && left);
  const bool share = shareBtn && !isPlaying_ && left && count >= 1 && ShareManager::Instance()->CanUseShare();
  if (shareBtn) shareBtn->gameObject()->SetActive(share);
  auto* videoRt = videoDrawBtn ? videoDrawBtn->GetComponent<engine::ui::RectTransform>() : nullptr;
  auto* shareRt = shareBtn ? shareBtn->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!videoRt) return;
  if (!share || !shareRt) {
    videoRt->setAnchoredPosition({videoDrawX_, videoRt->anchoredPosition().y});
    return;
  }
  // Side by side, the pair stays centred where the video button stood alone.
  const float videoWidth = videoRt->rect().width, shareWidth = shareRt->rect().width;
  // The pair is centred on videoDrawX_. For example, with widths 200 and 100, a gap of 20 and
  // videoDrawX_ 0, the video button goes to -60 and the share button to 110, so together they span
  // -160 to 160.
  const float videoX = videoDrawX_ - (shareWidth + kShareGap) / 2.0f;
  videoRt->setAnchoredPosition({videoX, videoRt->anchoredPosition().y});
  shareRt->setAnchoredPosition({videoX + (videoWidth + shareWidth) / 2.0f + kShareGap, videoRt->anchoredPosition().y});
}

void UIMysteryAwardWindow::OnFreeDrawClicked() {
  if (board_.lotteryCount() == 0) StartDraw();
}

void UIMysteryAwardWindow::OnVideoDrawClicked() {
  if (isPlaying_) return;
  // The video may end after the window is gone, so the reward callback checks a Ref.
  engine::Ref<UIMysteryAwardWindow> self(this);
  const bool shown = AdManager::Instance()->TryShowRewardedVideo(
      [self] {
        if (self) self->StartDraw();
      },
      [] { UITip::Instance()->Show(Localization::Instance()->GetString(Language::AD_SHOW_FAIL)); });
  // A false return means no video was started; a failure reported later arrives through the second
  // callback above.
  if (!shown) UITip::Instance()->Show(Localization::Instance()->GetString(Language::AD_ISNOT_READY));
}

void UIMysteryAwardWindow::OnShareClicked() {
  if (isPlaying_ || board_.Remaining() == 0) return;
  engine::Ref<UIMysteryAwardWindow> self(this);
  ShareManager::Instance()->Share([self](ShareState state) {
    if (state == ShareState::Defeat) {
      UITip::Instance()->Show(Localization::Instance()->GetString(Language::SHARE_DEFEAT));
      return;
    }
    // Any outcome other than success or defeat ends without a tip or a draw.
    if (state != ShareState::Success) return;
    // The share is recorded even if the window has closed meanwhile; only the draw needs the
    // window.
    ShareManager::Instance()->UpdateShareTimestamp();
    if (self) self->StartDraw();
  });
}

void UIMysteryAwardWindow::OnCloseClicked() {
  if (isPlaying_) return;
  UIManager* ui = UIManager::Instance();
  // PopWindow takes the top window, so this one must be on top or another would be closed in its
  // place.
  if (!ui->topWindows().empty() && ui->topWindows().back().get() == this) ui->PopWindow(true);
}

void UIMysteryAwardWindow::StartDraw() {
  if (isPlaying_ || board_.Remaining() == 0) return;
  // The weights are renewed before DrawTarget picks the gift below.
  board_.AssignWeights();
  if (board_.lotteryCount() >= MysteryBoard::kGiftCount) {
    board_.CountDraw();
    return;
  }
  // The last gift needs no choice, so it skips the moves and the running light, and isPlaying_
  // stays false.
  if (board_.lotteryCount() == MysteryBoard::kGiftCount - 1) {
    // One gift left: it is given at once.
    for (size_t i = 0; i < board_.giftDatas().size(); ++i)
      if (!board_.giftDatas()[i].HasGotten) {
        Highlight(static_cast<int>(i));
        Award(static_cast<int>(i));
        break;
      }
    board_.CountDraw();
    RefreshButtons();
    return;
  }
  moves_ = board_.Plan(board_.DrawTarget());
  // An empty plan leaves the draw uncounted and the buttons as they were.
  if (moves_.empty()) return;
  isPlaying_ = true;
  move_ = 0;
  waited_ = 0.0f;
  RefreshButtons();
  // The first move is shown at once, without a wait, and may already be the award.
  Highlight(moves_[0].gift);
  if (moves_[0].award) {
    Award(moves_[0].gift);
    FinishDraw();
  }
}

void UIMysteryAwardWindow::Update() {
  if (!isPlaying_) return;
  // Unscaled time keeps the light running when the game's time scale is zero.
  waited_ += engine::Time::unscaledDeltaTime();
  // A long frame can pass several moves, and the remainder carries over: with waits of 0.1, 0.1
  // and 0.2, a frame of 0.25 passes two and leaves 0.05. isPlaying_ is tested first because
  // FinishDraw empties moves_. The plan has to end in an award move, as that is what stops the
  // loop.
  while (isPlaying_ && waited_ >= moves_[move_].wait) {
    waited_ -= moves_[move_].wait;
    PlayDrawSound();
    ++move_;
    Highlight(moves_[move_].gift);
    if (moves_[move_].award) {
      Award(moves_[move_].gift);
      FinishDraw();
    }
  }
}

void UIMysteryAwardWindow::Highlight(int gift) {
  // An index outside the cells, such as a negative one, has no highlight to clear.
  if (highlighted_ >= 0 && highlighted_ < static_cast<int>(items_.size()))
    items_[static_cast<size_t>(highlighted_)]->SetHighlight(false);
  highlighted_ = gift;
  if (gift >= 0 && gift < static_cast<int>(items_.size())) items_[static_cast<size_t>(gift)]->SetHighlight(true);
}

void UIMysteryAwardWindow::Award(int gift) {
  // The board decides first; if it refuses the gift, neither the mark nor the box window appears.
  if (!board_.Award(gift)) return;
  if (gift < static_cast<int>(items_.size())) items_[static_cast<size_t>(gift)]->SetGotten(true);
  const auto& item = board_.giftDatas()[static_cast<size_t>(gift)].ConfigItem;
  UIOpenBoxWindow::Show(item->Prop(), item->Num(), item->Tex());
}

void UIMysteryAwardWindow::FinishDraw() {
  // The flag and the draw count must both be updated before RefreshButtons, which reads them to
  // choose the next buttons.
  isPlaying_ = false;
  moves_.clear();
  board_.CountDraw();
  RefreshButtons();
}

void UIMysteryAwardWindow::PlayDrawSound() {
  if (drawSound.empty()) return;
  // A sound that cannot be loaded is skipped, and the draw goes on silently.
  if (auto clip = engine::AudioClip::Load(drawSound))
    Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, clip, Korvane::SoundManager::Space::TwoD, 0, 0.8f);
}

void UIMysteryAwardWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("itemRoot", itemRoot);
  v.Field("freeDrawBtn", freeDrawBtn);
  v.Field("videoDrawBtn", videoDrawBtn);
  v.Field("closeBtn", closeBtn);
  v.Field("skipBtn", skipBtn);
  v.Field("shareBtn", shareBtn);
  v.Field("lightTrans", lightTrans);
  v.Field("drawSound", drawSound);
}
