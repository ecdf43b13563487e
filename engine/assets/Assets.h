#pragma once
// The asset database: assets addressed by path without extension ("Config/Shop", "UI/UIMain"),
// read from the assets folder, cached. A missing asset gives none and one error line. Which files
// exist is looked up once too: the folder is taken as fixed until Clear().
//
//   text and JSON  "Config/Shop"   -> assets/Config/Shop.json (or .txt)
//   templates      "UI/UIMain"     -> assets/UI/UIMain.prefab.json
//   scenes         "Main"          -> assets/Scenes/Main.scene.json

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class World;

class Assets {
 public:
  /// The file of an asset path with the first extension that exists; empty if none does.
  static std::filesystem::path Resolve(std::string_view path, std::initializer_list<std::string_view> extensions);
  /// Whether Resolve refused `path` as a link leading out of the assets folder (and said so).
  static bool Refused(std::string_view path);
  /// Text of "<path>.json", ".txt" or ".bytes"; none (and an error line) if missing.
  static std::optional<std::string> LoadText(std::string_view path);
  /// Like LoadText, silent when the asset does not exist.
  static std::optional<std::string> TryLoadText(std::string_view path);
  /// A template object tree (never live: instantiate it); none if missing or broken.
  static const GameObject* LoadTemplate(std::string_view path);
  /// Builds a scene asset's objects into the world; false if missing or broken.
  static bool BuildScene(World& world, const std::string& sceneName);
  /// Makes the world load scenes from scene assets.
  static void UseForScenes(World& world);
  /// Forgets every cached asset and file lookup (after the assets folder changed).
  static void Clear();
};

}  // namespace engine
