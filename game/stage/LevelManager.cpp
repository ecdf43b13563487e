/*
 * Loads the level counter from the encrypted store on waking and writes it back when the level
 * rises.
 */
#include "game/stage/LevelManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/persistence/PlayerPrefsManager.h"

void LevelManager::Awake() {
  SingletonMono::Awake();
  Init();
}

void LevelManager::Init() { currentLevel_ = PlayerPrefsManager::LoadEncryptedInt(Key, 0); }

void LevelManager::Increase() {
  // From 9997 the counter still moves to 9998 and is stored; at 9998 nothing changes and nothing
  // is written.
  if (currentLevel_ >= MAX_LEVEL) return;
  ++currentLevel_;
  ResistLevel();
}

void LevelManager::ResistLevel() { PlayerPrefsManager::SaveEncryptedInt(Key, currentLevel_); }

void LevelManager::ChangeLevel(int num) {
  // Only the store changes here; currentLevel_ keeps its old value until Init reads the store
  // again.
  PlayerPrefsManager::SaveEncryptedInt(Key, num);
  if (retryHandler) {
    retryHandler();
    return;
  }
  engine::World& world = engine::World::current();
  world.LoadScene(world.activeSceneName());
}

CROSSWAY_REGISTER_COMPONENT(LevelManager);
