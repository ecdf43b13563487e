#pragma once
// The remote switches of the game.

struct RemoteConfigKey {
  /// bool, default false: review mode, every advert is skipped.
  static constexpr const char* IsReview = "is_review";
  /// int, default SHOW_INTERSTIAL_LEVEL: interstitial frequency at level clear.
  static constexpr const char* ShowInterstitialValue = "show_interstitial_value";
  /// int, default 0: the level list new scenes play, 0 list A, anything else list B.
  static constexpr const char* StageType = "stage_type";
};
