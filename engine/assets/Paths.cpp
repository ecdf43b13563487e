/*
 * Picks the assets, shipped and data folders on first use and keeps them in function-local
 * statics, so later changes to the environment have no effect. The setters replace a picked value
 * in place, and a reference handed out earlier then shows the new folder. The shipped folder has
 * no setter and ignores the environment.
 */
#include "engine/assets/Paths.h"

#include <cstdlib>
#include <system_error>

#ifndef CROSSWAY_DEFAULT_ASSETS
#define CROSSWAY_DEFAULT_ASSETS "assets"
#endif

namespace engine {
namespace {
// An installed game keeps its assets in share/crossway beside the folder of its binary (bin/ or
// games/), wherever the tree was installed or unpacked.
std::filesystem::path BesideBinary() {
  std::error_code ec;
  // On Linux this link names the running binary; if it cannot be read, the callers go on to their
  // next choice.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  // Going up twice drops the file name and its folder: /opt/game/bin/app leads to /opt/game, then
  // into share.
  std::filesystem::path dir = exe.parent_path().parent_path() / "share" / "crossway";
  // Only a folder that holds Scenes counts as installed assets.
  return std::filesystem::is_directory(dir / "Scenes", ec) ? dir : std::filesystem::path();
}

std::filesystem::path& AssetsSlot() {
  static std::filesystem::path dir = [] {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("CROSSWAY_ASSETS"); env && *env) return std::filesystem::path(env);
    if (auto beside = BesideBinary(); !beside.empty()) return beside;
    return std::filesystem::path(CROSSWAY_DEFAULT_ASSETS);
  }();
  return dir;
}

const std::filesystem::path& Shipped() {
  static const std::filesystem::path dir = [] {
    if (auto beside = BesideBinary(); !beside.empty()) return beside;
    return std::filesystem::path(CROSSWAY_DEFAULT_ASSETS);
  }();
  return dir;
}

std::filesystem::path& DataSlot() {
  static std::filesystem::path dir = [] {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "crossway";
    if (const char* home = std::getenv("HOME"); home && *home)
      return std::filesystem::path(home) / ".local" / "share" / "crossway";
    // With neither variable set, the data folder is relative to the working directory.
    return std::filesystem::path(".crossway");
  }();
  return dir;
}
}  // namespace

const std::filesystem::path& Paths::AssetsDir() { return AssetsSlot(); }
void Paths::SetAssetsDir(std::filesystem::path dir) { AssetsSlot() = std::move(dir); }
const std::filesystem::path& Paths::ShippedAssetsDir() { return Shipped(); }
const std::filesystem::path& Paths::DataDir() { return DataSlot(); }
void Paths::SetDataDir(std::filesystem::path dir) { DataSlot() = std::move(dir); }

}  // namespace engine
