/*
 * Stands in for a social network with a delayed start-up and a window that shows the link. Init
 * only stores the callback and a due time; Update completes the start-up once the unscaled clock
 * gets there. ShareLink hands its callback to the window, which reports the result later.
 */
#include "game/services/LocalShareSheet.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/services/ServiceOptions.h"
#include "game/ui/UIManager.h"
#include "game/ui/services/UIShareSheetWindow.h"

CROSSWAY_REGISTER_COMPONENT(LocalShareSheet);

LocalShareOptions LocalShareOptions::FromSettings() {
  using namespace service_options;
  LocalShareOptions o;
  o.enabled = Flag("share.enabled", o.enabled);
  o.failing = Flag("share.failing", o.failing);
  o.delay = Seconds("share.delay", o.delay);
  return o;
}

LocalShareSheet* LocalShareSheet::Instance() {
  if (LocalShareSheet* held = instance_.get()) return held;
  engine::GameObject* go = engine::GameObject::Create("LocalShareSheet");
  engine::Object::DontDestroyOnLoad(go);
  LocalShareSheet* sheet = go->AddComponent<LocalShareSheet>();
  sheet->options = LocalShareOptions::FromSettings();
  instance_ = sheet;
  return sheet;
}

void LocalShareSheet::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void LocalShareSheet::Init(std::function<void(bool success)> done) {
  if (!options.enabled) {
    engine::Log::Info("local share sheet: switched off by the setting share.enabled");
    // The callback is dropped unanswered and initialized_ stays false, so callers that test
    // IsInitialized keep treating sharing as unavailable.
    return;
  }
  initDone_ = std::move(done);
  initAt_ = engine::Time::unscaledTimeAsDouble() + options.delay;
}

void LocalShareSheet::Update() {
  // A negative initAt_ means no start-up is waiting; it is reset before the callback runs, so each
  // Init is answered once.
  if (initAt_ < 0.0 || engine::Time::unscaledTimeAsDouble() < initAt_) return;
  initAt_ = -1.0;
  initialized_ = true;
  // Moved into a local first, so a callback that calls Init again can set initDone_ without
  // replacing the function being run.
  if (auto done = std::move(initDone_)) done(true);
}

void LocalShareSheet::ShareLink(const std::string& contentUrl, const std::string& /*title*/,
                                const std::string& /*description*/, const std::string& /*photoUrl*/,
                                std::function<void(const ShareResult&)> done) {
  engine::GameObject* go = UIManager::Instance()->PushWindow(UI_SHARE_SHEET, true, false);
  auto* sheet = go ? go->GetComponent<UIShareSheetWindow>() : nullptr;
  if (!sheet) {
    // Without a window nobody else would answer, so the error is reported here, within the
    // caller's own call.
    if (done) done({false, "the share sheet is missing"});
    return;
  }
  sheet->link = contentUrl;
  sheet->failCopy = options.failing;
  sheet->onDone = std::move(done);
}
