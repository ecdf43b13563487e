/*
 * Reads the environment settings from JSON into an Environment and caches the result by path. Load
 * fetches the text and passes it to Parse, where a Reader fills the fields one by one and logs
 * each problem with its place. Most faults cost just the field concerned, but without one usable
 * colour scheme the whole environment is refused.
 */
#include "game/presentation/Environment.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Json.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Korvane {

namespace {

using nlohmann::json;

// Built at the first call, so it does not depend on the order in which static objects start.
std::map<std::string, std::shared_ptr<Environment>>& Cache() {
  static std::map<std::string, std::shared_ptr<Environment>> cache;
  return cache;
}

// Carries the file name for the messages; the read methods leave the target's default in place
// when a key is absent, except where noted.
struct Reader {
  std::string file;
  void Report(const std::string& where, const std::string& problem) const {
    engine::Log::Error(file + ": " + where + ": " + problem);
  }

  void ReadString(const json& j, const char* key, std::string& out) const {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string())
      out = it->get<std::string>();
    else
      Report(key, "expected a text");
  }

  // Returns false without a report, as the caller knows the place. Array numbers are taken as they
  // are, with no scaling from 255, so [1, 0.5, 0] is an opaque orange.
  bool ParseColor(const json& v, engine::Color& out) const {
    if (v.is_string()) return engine::Color::TryParseHtml(v.get<std::string>().c_str(), out);
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      for (const auto& c : v)
        if (!c.is_number()) return false;
      out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
      return true;
    }
    return false;
  }

  void ReadColor(const json& j, const char* key, engine::Color& out, const std::string& at = "") const {
    auto it = j.find(key);
    if (it == j.end()) return;
    // Parsed into a temporary, so a bad value cannot leave the default half overwritten.
    engine::Color c;
    if (ParseColor(*it, c))
      out = c;
    else
      Report(at + key, "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), got " + it->dump());
  }

  // An absent key gives null silently, as a texture is optional; a wrong type or an unknown path
  // gives null with a report.
  std::shared_ptr<engine::Texture2D> ReadTexture(const json& j, const char* key, const std::string& at) const {
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!it->is_string()) {
      Report(at + key, "expected a texture path");
      return nullptr;
    }
    auto path = it->get<std::string>();
    // Checked before loading so that the report can name the field as well as the path.
    if (engine::Assets::Resolve(path, {".png"}).empty()) {
      Report(at + key, "missing texture '" + path + "'");
      return nullptr;
    }
    auto tex = engine::Texture2D::Load(path);
    // Road textures tile along the road.
    if (tex) tex->setWrapMode(engine::TextureWrapMode::Repeat);
    return tex;
  }

  /// {"shader": "Standard", "color": "#RRGGBB", "texture": "Textures/X"}; every part optional.
  void ReadMaterial(const json& j, const char* key, std::shared_ptr<engine::Material>& out) const {
    auto mat = std::make_shared<engine::Material>();
    mat->name = key;
    // Handed out before the checks, so each early return still leaves the field with a usable
    // material instead of null.
    out = mat;
    auto it = j.find(key);
    if (it == j.end()) {
      Report(key, "missing material; a plain white one stands in");
      return;
    }
    if (!it->is_object()) {
      Report(key, "expected a material object");
      return;
    }
    std::string shader = "Standard";
    ReadString(*it, "shader", shader);
    mat->setShaderName(shader);
    engine::Color c = engine::Color::white();
    // The key goes in front of the field name, so a fault in treeMat is reported as treeMat.color.
    ReadColor(*it, "color", c, std::string(key) + ".");
    mat->setColor(c);
    if (auto tex = ReadTexture(*it, "texture", std::string(key) + ".")) mat->setMainTexture(tex);
  }

  // False means the scheme cannot be used, which depends on the background alone; the other
  // colours and textures may be missing.
  bool ReadInfo(const json& e, const std::string& at, ColorInfo& info) const {
    if (!e.is_object()) {
      Report(at, "expected a colour scheme object");
      return false;
    }
    auto bg = e.find("background");
    std::vector<engine::GradientColorKey> keys;
    if (bg != e.end() && bg->is_array() && bg->size() >= 2) {
      for (size_t i = 0; i < bg->size(); ++i) {
        engine::Color c;
        if (!ParseColor((*bg)[i], c)) {
          // One unreadable colour discards the whole list, since leaving it out would shift the
          // others along the gradient.
          keys.clear();
          break;
        }
        // Spreads the colours evenly from 0 to 1: three land at 0, 0.5 and 1. The minimum of two
        // keeps the divisor above zero.
        keys.push_back({c, static_cast<float>(i) / static_cast<float>(bg->size() - 1)});
      }
    }
    if (keys.empty()) {
      Report(at + ".background", "expected a list of at least two colours");
      return false;
    }
    // The two alpha keys make the gradient opaque over its full length, whatever alpha the colours
    // carry.
    info.background.SetKeys(keys, {{1.0f, 0.0f}, {1.0f, 1.0f}});
    ReadColor(e, "fogColor", info.fogColor, at + ".");
    ReadColor(e, "treeColor", info.treeColor, at + ".");
    ReadColor(e, "grassColor", info.grassColor, at + ".");
    ReadColor(e, "stoneColor", info.stoneColor, at + ".");
    ReadColor(e, "nearMissColor", info.nearMissColor, at + ".");
    ReadColor(e, "lightColor", info.lightColor, at + ".");
    info.myRoadTexture = ReadTexture(e, "myRoadTexture", at + ".");
    info.roadTexture = ReadTexture(e, "roadTexture", at + ".");
    info.dotRoadTexture = ReadTexture(e, "dotRoadTexture", at + ".");
    return true;
  }
};

// Gives messages a short path that starts at the assets folder's own name. An unresolved asset
// keeps its asset path, and a failed conversion gives the full file path.
std::string DisplayName(const std::string& assetPath) {
  std::filesystem::path file = engine::Assets::Resolve(assetPath, {".json"});
  if (file.empty()) return assetPath;
  std::error_code ec;
  auto rel = std::filesystem::relative(file, engine::Paths::AssetsDir().parent_path(), ec);
  return ec || rel.empty() ? file.string() : rel.string();
}

}  // namespace

// The empty path is caught here, so an unset field does not start a load.
const engine::GameObject* Environment::Model(const std::string& path) {
  return path.empty() ? nullptr : engine::Assets::LoadTemplate(path);
}

// The file name serves messages only; nothing is read from disk under it, so text from any source
// can be parsed.
std::shared_ptr<Environment> Environment::Parse(const std::string& text, const std::string& file) {
  json j;
  if (!engine::ParseJson(text, file, j)) return nullptr;
  Reader r{file};
  if (!j.is_object()) {
    engine::Log::Error(file + ": not an environment (expected an object)");
    return nullptr;
  }
  auto env = std::make_shared<Environment>();
  r.ReadString(j, "baseFont", env->baseFont);
  r.ReadString(j, "chinaFont", env->chinaFont);
  // Pairs each key with the address of its field, so a new model needs an entry here besides its
  // member. The first entry spells out std::pair so that the list's type can be deduced.
  for (auto [key, field] : {std::pair{"playerModel", &env->playerModel}, {"treeModel", &env->treeModel},
                            {"trafficSignalModel", &env->trafficSignalModel}, {"carModel", &env->carModel},
                            {"busModel", &env->busModel}, {"truckModel", &env->truckModel}})
    r.ReadString(j, key, *field);
  r.ReadColor(j, "obstacleHeadLightColor", env->obstacleHeadLightColor);
  r.ReadColor(j, "obstacleBackLightColor", env->obstacleBackLightColor);
  r.ReadColor(j, "levelGaugeColor", env->levelGaugeColor);
  r.ReadColor(j, "levelGaugeTextColor", env->levelGaugeTextColor);
  for (auto [key, field] : {std::pair{"playerRoadMat", &env->playerRoadMat}, {"sideRoadMat", &env->sideRoadMat},
                            {"groundColorMat", &env->groundColorMat}, {"groundColorMat2", &env->groundColorMat2},
                            {"deepGroundMat", &env->deepGroundMat}, {"additionalLineMat", &env->additionalLineMat},
                            {"treeMat", &env->treeMat}, {"grassMat", &env->grassMat}, {"stoneMat", &env->stoneMat}})
    r.ReadMaterial(j, key, *field);

  auto schema = j.find("colorSchema");
  // Stays null if colorSchema or its colorList is absent or of the wrong type; both cases end at
  // the check for zero schemes below.
  const json* list = nullptr;
  if (schema != j.end() && schema->is_object()) {
    auto it = schema->find("colorList");
    if (it != schema->end() && it->is_array()) list = &*it;
  }
  if (list)
    for (size_t i = 0; i < list->size(); ++i) {
      ColorInfo info;
      // A refused scheme is left out and later ones move up: if entry 0 fails, entry 1 becomes
      // scheme 0. Reports still use the index in the file.
      if (r.ReadInfo((*list)[i], "colorSchema.colorList[" + std::to_string(i) + "]", info))
        env->colorSchema.colorList.push_back(std::move(info));
    }
  if (env->ColorCount() == 0) {
    engine::Log::Error(file + ": colorSchema: an environment needs at least one colour scheme");
    return nullptr;
  }
  return env;
}

std::shared_ptr<Environment> Environment::Load(const std::string& path) {
  // The assets folder is part of the key, so the same path under another folder is a separate
  // entry.
  std::string key = engine::Paths::AssetsDir().string() + "|" + path;
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<Environment> env;
  if (auto text = engine::Assets::LoadText(path)) env = Parse(*text, DisplayName(path));
  // A failure is stored as null too, so later calls return it without reading or reporting again
  // until ClearCache.
  cache[key] = env;
  return env;
}

// Environments still held elsewhere live on through their shared pointers; the next Load builds a
// new object.
void Environment::ClearCache() { Cache().clear(); }

}  // namespace Korvane
