#include "engine/assets/Paths.h"

#include <cstdlib>

#ifndef CROSSWAY_DEFAULT_ASSETS
#define CROSSWAY_DEFAULT_ASSETS "assets"
#endif

namespace engine {
namespace {
std::filesystem::path& AssetsSlot() {
  static std::filesystem::path dir = [] {
    if (const char* env = std::getenv("CROSSWAY_ASSETS"); env && *env) return std::filesystem::path(env);
    return std::filesystem::path(CROSSWAY_DEFAULT_ASSETS);
  }();
  return dir;
}

std::filesystem::path& DataSlot() {
  static std::filesystem::path dir = [] {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "crossway";
    if (const char* home = std::getenv("HOME"); home && *home)
      return std::filesystem::path(home) / ".local" / "share" / "crossway";
    return std::filesystem::path(".crossway");
  }();
  return dir;
}
}  // namespace

const std::filesystem::path& Paths::AssetsDir() { return AssetsSlot(); }
void Paths::SetAssetsDir(std::filesystem::path dir) { AssetsSlot() = std::move(dir); }
const std::filesystem::path& Paths::DataDir() { return DataSlot(); }
void Paths::SetDataDir(std::filesystem::path dir) { DataSlot() = std::move(dir); }

}  // namespace engine
