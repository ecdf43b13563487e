#pragma once
// The operations the game asks of a social network: start-up, the app-activation event and
// sharing a link. Answers come on the main thread.

#include <functional>
#include <string>

struct ShareResult {
  bool cancelled = false;
  /// Empty unless the share failed.
  std::string error;
};

class SocialPlatform {
 public:
  virtual ~SocialPlatform() = default;

  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void(bool success)> done) = 0;
  virtual void ActivateApp() = 0;
  virtual void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                         const std::string& photoUrl, std::function<void(const ShareResult&)> done) = 0;
};
