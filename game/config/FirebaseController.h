#pragma once
// Starts the remote-configuration service when the first scene starts: 0.1 s later if a source is
// reachable, not at all otherwise (every remote value then stays at its default for this run).

#include "game/core/SingletonMono.h"

class FirebaseController : public Korvane::SingletonMono<FirebaseController> {
 public:
  bool IsGlobalScope() const override { return true; }
  void Start() override;

  void InitializeFirebase();
  void OnFirebaseInitialized();

  static void DeclareHandlers(engine::Handlers<FirebaseController>& h) {
    h.Add("InitializeFirebase", &FirebaseController::InitializeFirebase);
  }
};
