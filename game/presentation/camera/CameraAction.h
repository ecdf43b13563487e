#pragma once
// Plays camera actions by type, adding the function that performs one the first time it is asked.

#include <map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Script.h"
#include "game/presentation/camera/CameraFunctionType.h"

namespace Korvane {

class CameraFunction;

class CameraAction : public engine::Script<CameraAction> {
 public:
  std::map<CameraFunctionType, engine::Ref<CameraFunction>> functionDict;

  void PlayAction(CameraFunctionType type);
  void PlayAction(CameraFunctionType type, const std::vector<float>& conditions);
  void StopAction(CameraFunctionType type);
  /// The function registered for a type, added on first use; none for an unknown type.
  CameraFunction* Function(CameraFunctionType type);
};

}  // namespace Korvane
