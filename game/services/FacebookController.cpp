/*
 * Brings one SocialPlatform up and shares the game's link through it, using the local share sheet
 * when no other platform was set before OnAwake. Start activates the platform at once if it is
 * already initialised, otherwise after a successful Init.
 */
#include "game/services/FacebookController.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AppConst.h"
#include "game/localization/Localization.h"
#include "game/services/LocalShareSheet.h"
#include "game/services/ShareManager.h"
#include "game/ui/UITip.h"

CROSSWAY_REGISTER_COMPONENT(FacebookController);

void FacebookController::OnAwake() {
  SingletonMono<FacebookController>::OnAwake();
  // An instance that is not the held one stops here without a default platform; Start and
  // IsFacebookReady both accept a null platform_.
  if (Peek() != this) return;
  if (!platform_) platform_ = LocalShareSheet::Instance();
  ShareManager::Instance();  // installs the share buttons' starter
}

void FacebookController::Start() {
  if (!platform_) return;
  if (platform_->IsInitialized()) {
    platform_->ActivateApp();
    return;
  }
  SocialPlatform* p = platform_;
  p->Init([p](bool success) {
    if (success)
      p->ActivateApp();
    else
      engine::Log::Warning("FacebookController: the social network failed to initialise");
  });
}

bool FacebookController::IsFacebookReady() const { return platform_ && platform_->IsInitialized(); }

void FacebookController::Share(std::function<void(const ShareResult&)> callback) {
  if (!IsFacebookReady()) {
    UITip::Instance()->Show(Localization::Instance()->GetString(Language::FACEBOOK_CAN_NOT_USE));
    return;
  }
  platform_->ShareLink(AppConst::SHARE_LINK, "", "", AppConst::SHARE_LINK, std::move(callback));
}
