/*
 * Turns a request for a camera action into a call on the component that performs it. Both play
 * calls and the stop call go through one lookup, which keeps the components by type in
 * functionDict, so repeated requests reach the same component and its running state.
 */
#include "game/presentation/camera/CameraAction.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/EnumUtil.h"
#include "game/presentation/camera/CameraFunction.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(CameraAction);

// An entry whose reference is empty counts as missing, so a new component is added and stored over
// it. A type outside the three cases logs an error and gives null, which the callers skip.
CameraFunction* CameraAction::Function(CameraFunctionType type) {
  auto it = functionDict.find(type);
  if (it != functionDict.end() && it->second) return it->second.get();
  CameraFunction* made = nullptr;
  switch (type) {
    case CameraFunctionType::ZOOM_IN: made = gameObject()->AddComponent<ZoomIn>(); break;
    case CameraFunctionType::ZOOM_OUT: made = gameObject()->AddComponent<ZoomOut>(); break;
    case CameraFunctionType::SHAKE: made = gameObject()->AddComponent<Shake>(); break;
    default: engine::Log::Error("error. camera hasn't " + EnumUtil::GetString(type) + " function."); return nullptr;
  }
  functionDict[type] = made;
  return made;
}

void CameraAction::PlayAction(CameraFunctionType type) {
  if (CameraFunction* f = Function(type)) f->PlayAction();
}

void CameraAction::PlayAction(CameraFunctionType type, const std::vector<float>& conditions) {
  if (CameraFunction* f = Function(type)) f->PlayAction(conditions);
}

void CameraAction::StopAction(CameraFunctionType type) {
  if (CameraFunction* f = Function(type)) f->StopAction();
}

}  // namespace Korvane
