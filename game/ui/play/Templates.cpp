/*
 * Resolve giving an empty path is taken as no such prefab.
 */
#include "game/ui/play/Templates.h"

#include "engine/assets/Assets.h"

namespace play_windows {

bool TemplateExists(std::string_view path) { return !engine::Assets::Resolve(path, {".prefab.json"}).empty(); }

}  // namespace play_windows
