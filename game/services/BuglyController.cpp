/*
 * Announces reports left by earlier runs, then installs the crash handlers for this one.
 */
#include "game/services/BuglyController.h"

#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/localization/Localization.h"
#include "game/persistence/Settings.h"
#include "game/services/CrashReporter.h"
#include "game/services/ServiceOptions.h"
#include "game/ui/UITip.h"
#include "game/ui/services/ServiceTexts.h"

CROSSWAY_REGISTER_COMPONENT(BuglyController);

void BuglyController::Start() {
  if (Peek() != this) return;
  // Leaving before the reports are taken keeps them unannounced, so a later start with reporting
  // on can still show them.
  if (!service_options::Flag("crashReporting.enabled", true)) {
    engine::Log::Info("BuglyController: switched off by the setting crashReporting.enabled");
    return;
  }
  // Taking the reports also marks them as announced. Several reports still give one tip, and the
  // log names the last in sorted order.
  const auto reports = CrashReporter::TakeUnannounced(engine::Paths::DataDir());
  announced_ = static_cast<int>(reports.size());
  if (!reports.empty()) {
    engine::Log::Warning("BuglyController: the last run crashed; report " + reports.back().string());
    UITip::Instance()->Show(Localization::Instance()->GetString(service_texts::CRASH_REPORTED));
  }
  CrashReporter::Install(engine::Paths::DataDir(), Settings::Get("crashReporting.appId", "crossway-local"),
                         CROSSWAY_VERSION);
  engine::Log::Info("BuglyController: crash reporting started");
}
