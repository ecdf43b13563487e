#pragma once
// Where assets are read from and where the player's data is kept.

#include <filesystem>

namespace engine {

class Paths {
 public:
  /// The authored assets: --assets, else $CROSSWAY_ASSETS, else the source tree's assets folder.
  static const std::filesystem::path& AssetsDir();
  static void SetAssetsDir(std::filesystem::path dir);
  /// The assets the game was built or installed with, whatever AssetsDir() now names.
  static const std::filesystem::path& ShippedAssetsDir();
  /// The player's data: --data-dir, else $XDG_DATA_HOME/crossway, else ~/.local/share/crossway.
  static const std::filesystem::path& DataDir();
  static void SetDataDir(std::filesystem::path dir);
};

}  // namespace engine
