/*
 * Polls three keys late in the frame and turns them into window, pause and sound actions. Back
 * tries its choices in a fixed order and stops at the first that applies, so the order of the
 * tests is the priority. Quitting is only recorded in a flag for the owner to read.
 */
#include "game/ui/desktop/KeyCommands.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "game/audio/Config.h"
#include "game/audio/SoundManager.h"
#include "game/core/flow/GameManager.h"
#include "game/localization/Localization.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/UITip.h"
#include "game/ui/desktop/UIPauseWindow.h"
#include "game/ui/play/Templates.h"
#include "game/ui/play/UIMainWindow.h"

namespace {

// The top window still alive on a stack, or none.
UIWindow* Top(const std::vector<engine::Ref<UIWindow>>& stack) {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}

}  // namespace

KeyCommands::KeyCommands(engine::World&) {}

void KeyCommands::LateUpdate() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::Escape)) Back();
  if (Input::GetKeyDown(KeyCode::P)) TogglePause();
  if (Input::GetKeyDown(KeyCode::M)) ToggleMute();
}

void KeyCommands::Back() {
  UIManager* ui = UIManager::Peek();
  if (!ui) return;
  UIWindow* top = Top(ui->topWindows());
  // The main window lives on the top stack too, but it is the base of the screen: back must not
  // pop it, so it is told apart from the windows above it.
  auto* main = dynamic_cast<UIMainWindow*>(top);
  if (top && !main) {
    top->OnBack();
    return;
  }
  if (main && main->currentType != UIMainWindow::TabType::GAME && !main->startGame) {
    main->ToggleTab(UIMainWindow::TabType::GAME);
    return;
  }
  if (UIPauseWindow::CanPause()) {
    UIPauseWindow::Open();
    return;
  }
  GameManager* game = GameManager::Peek();
  // Reached when pausing was refused. A run under way, as after a crash, must not lead to the quit
  // question.
  if (!main || main->startGame || (game && game->IsPlayingGame())) return;
  // With no box to ask in, the key press itself counts as the confirmation.
  if (!play_windows::TemplateExists(UI_MESSAGE_BOX)) {
    quitRequested_ = true;
    return;
  }
  engine::GameObject* box = ui->PushWindow(UI_MESSAGE_BOX, true);
  auto* message = box ? box->GetComponent<UIMessageBox>() : nullptr;
  if (!message) return;
  Localization* text = Localization::Instance();
  message->setTitle(text->GetString(Language::TIP));
  message->setContent(text->GetString(Language::QUIT_GAME_CONFIRM));
  // The box pops itself after this call, so the listener just records the answer. It captures
  // this, so the system must outlive the box.
  message->onClick.Add([this](bool yes) {
    if (yes) quitRequested_ = true;
  });
}

void KeyCommands::TogglePause() {
  // Open makes its own checks, so P does nothing on the title or over another window.
  if (UIPauseWindow* pause = UIPauseWindow::Current()) {
    pause->OnResumeButtonClicked();
    return;
  }
  UIPauseWindow::Open();
}

void KeyCommands::ToggleMute() {
  auto* config = Korvane::Config::Instance();
  // Either one being on counts as on: with sound on and music off, the first press turns both off
  // and the next turns both on.
  const bool on = !(config->CanPlaySound() || config->CanPlayBackgroundMusic());
  config->SetCanPlaySound(on);
  config->SetCanPlayBackgroundMusic(on);
  auto* sound = Korvane::SoundManager::Instance();
  if (!on) {
    sound->StopBGM();
  } else if (sound->IsBGMPlayed()) {
    sound->ResumeBGM();
  } else {
    GameManager* game = GameManager::Peek();
    sound->PlayBGM(game && game->IsPlayingGame() ? "bgm1" : UIMainWindow::MAIN_BGM, true);
  }
  UITip::Instance()->Show(Localization::Instance()->GetString(on ? Language::SOUND_ON_TIP : Language::SOUND_OFF_TIP));
}
