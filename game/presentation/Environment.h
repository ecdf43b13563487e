#pragma once
// The environment settings: fonts, model templates, the shared road, ground and scenery
// materials, light and gauge colours, and the colour schemes.

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "game/presentation/ColorSchema.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace Korvane {

class Environment {
 public:
  static constexpr const char* PATH = "Settings/Environment";
  /// The system language value of simplified Chinese.
  static constexpr int ChineseSimplified = 40;

  // Font asset paths ("Font/<name>").
  std::string baseFont;
  std::string chinaFont;
  ColorSchema colorSchema;
  // Template asset paths.
  std::string playerModel, treeModel, trafficSignalModel, carModel, busModel, truckModel;
  engine::Color obstacleHeadLightColor{1, 1, 0.9f, 1};
  engine::Color obstacleBackLightColor{1, 0.1f, 0.1f, 1};
  std::shared_ptr<engine::Material> playerRoadMat, sideRoadMat, groundColorMat, groundColorMat2, deepGroundMat,
      additionalLineMat, treeMat, grassMat, stoneMat;
  engine::Color levelGaugeColor{1, 1, 1, 1};
  engine::Color levelGaugeTextColor{0, 0, 0, 1};

  int ColorCount() const { return colorSchema.MaxSchemaCount(); }
  /// chinaFont for simplified Chinese, baseFont otherwise.
  const std::string& GetFont(int lang) const { return lang == ChineseSimplified ? chinaFont : baseFont; }
  bool HasFont() const { return !baseFont.empty(); }
  /// A model template by its field's path; none when unset or missing.
  static const engine::GameObject* Model(const std::string& path);

  /// Cached per assets folder. None (and one line) when missing, unreadable or without any
  /// scheme; a broken field is reported one line each and keeps its default.
  static std::shared_ptr<Environment> Load(const std::string& path = PATH);
  static std::shared_ptr<Environment> Parse(const std::string& text, const std::string& file);
  static void ClearCache();
};

}  // namespace Korvane
