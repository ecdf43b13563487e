/*
 * Brings up the remote values in steps: Start picks a source and schedules a check, the check
 * reads the service's status, and only "available" leads on to RemoteConfig's Init, which begins
 * the fetch.
 */
#include "game/config/FirebaseController.h"

#include "engine/core/Log.h"
#include "engine/storage/RemoteConfigService.h"
#include "game/config/RemoteConfig.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/persistence/Settings.h"

CROSSWAY_REGISTER_COMPONENT(FirebaseController);

void FirebaseController::Start() {
  auto& service = engine::RemoteConfigService::Instance();
  // A source that is already set wins over the setting.
  if (service.source().empty()) service.SetSource(Settings::Get("remoteConfig.source", ""));
  // The handler is named by text, which must match the name added in DeclareHandlers.
  if (service.reachable()) Invoke("InitializeFirebase", 0.1f);
}

void FirebaseController::InitializeFirebase() {
  std::string status = engine::RemoteConfigService::Instance().CheckDependencies();
  if (status == "available") {
    OnFirebaseInitialized();
    return;
  }
  engine::Log::Error("Could not resolve the remote-configuration service: " + status);
}

void FirebaseController::OnFirebaseInitialized() { Korvane::Singleton<RemoteConfig>::Instance()->Init(); }
