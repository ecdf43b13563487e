#pragma once
// Puts the car's show parts on a car object: the effect objects (from the templates of the folder
// "Effect"), the tyre marks, the brake lights and the headlight, wired to PlayerEffect and
// PlayerTail on the car.

namespace engine {
class GameObject;
}

namespace CarShow {

inline constexpr const char* kExplode = "Effect/Explode";
inline constexpr const char* kBarrier = "Effect/Barrier";
inline constexpr const char* kCrash = "Effect/Crash";
inline constexpr const char* kSpeedy = "Effect/Speedy";
inline constexpr const char* kNormalSmoke = "Effect/NormalSmoke";
inline constexpr const char* kPowerUpSmoke = "Effect/PowerUpSmoke";

/// Adds PlayerEffect and PlayerTail when missing and builds their parts below the car.
void Build(engine::GameObject* car);

}  // namespace CarShow
