#pragma once
// How long a prop works in a run: the game controller's serialized prop countdown.

class GameManager;

namespace play_windows {

int PropDuration(GameManager& gm);

}  // namespace play_windows
