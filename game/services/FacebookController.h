#pragma once
// The social network's side of the game: started with the first scene, it sends the
// app-activation event once the network is up, and shares the game's link.

#include <functional>

#include "game/core/SingletonMono.h"
#include "game/services/SocialPlatform.h"

class FacebookController : public Korvane::SingletonMono<FacebookController> {
 public:
  bool IsGlobalScope() const override { return true; }
  void Start() override;

  bool IsFacebookReady() const;
  /// Shares SHARE_LINK when the network is ready; otherwise shows FACEBOOK_CAN_NOT_USE and calls nothing.
  void Share(std::function<void(const ShareResult&)> callback);

  SocialPlatform* platform() const { return platform_; }
  void UsePlatform(SocialPlatform* platform) { platform_ = platform; }

 protected:
  void OnAwake() override;

 private:
  SocialPlatform* platform_ = nullptr;
};
