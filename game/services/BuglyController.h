#pragma once
// Starts crash reporting with the first scene (our own reporter: reports go to "crashes/" in the
// data folder) and says once, at the next start, that the game crashed the time before.
// Settings: "crashReporting.enabled" ("false" leaves the handlers out), "crashReporting.appId".

#include "game/core/SingletonMono.h"

#ifndef CROSSWAY_VERSION
#define CROSSWAY_VERSION "0.1.0"
#endif

class BuglyController : public Korvane::SingletonMono<BuglyController> {
 public:
  bool IsGlobalScope() const override { return true; }
  void Start() override;

  /// How many earlier crash reports this start announced.
  int announced() const { return announced_; }

 private:
  int announced_ = 0;
};
