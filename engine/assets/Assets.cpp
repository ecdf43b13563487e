#include "engine/assets/Assets.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "engine/assets/Files.h"
#include "engine/assets/Json.h"
#include "engine/assets/Paths.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Log.h"
#include "engine/scene/CopyTree.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct SceneAsset {
  std::vector<std::unique_ptr<GameObject>> roots;
};

struct Cache {
  // An entry that failed to load stays as none, so the error is logged once.
  std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates;
  std::map<std::string, std::unique_ptr<SceneAsset>, std::less<>> scenes;
  std::vector<std::pair<std::string, std::string>> loadingTemplates;  // path, file name; outermost first
  // The same files are looked up again on every scene load and by every pooled copy; the folder
  // does not change under a running game (Clear() says when it did), so it is asked once.
  std::mutex resolvedMutex;
  std::map<std::string, std::filesystem::path, std::less<>> resolved;  // "" for none
  std::set<std::string, std::less<>> refused;                          // assets folder '\0' path
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::string DisplayName(const std::filesystem::path& file) {
  std::error_code ec;
  auto rel = std::filesystem::relative(file, Paths::AssetsDir().parent_path(), ec);
  return ec || rel.empty() ? file.string() : rel.string();
}

/// Whether `file`, with every link followed, still lies in `dir`.
bool InsideFolder(const std::filesystem::path& file, const std::filesystem::path& dir) {
  std::error_code ec;
  const auto real = std::filesystem::canonical(file, ec);
  if (ec) return false;
  const auto root = std::filesystem::canonical(dir, ec);
  if (ec) return false;
  auto r = root.begin();
  for (auto f = real.begin(); r != root.end(); ++r, ++f)
    if (f == real.end() || *f != *r) return false;
  return true;
}

/// Reads and parses a JSON asset; logs and returns false for a missing or malformed file.
bool LoadJsonAsset(std::string_view path, std::string_view extension, nlohmann::json& out, std::string& fileName) {
  std::filesystem::path file = Assets::Resolve(path, {extension});
  if (file.empty()) {
    if (!Assets::Refused(path)) Log::Error("Missing asset: " + std::string(path) + " (" + std::string(extension) + ")");
    return false;
  }
  fileName = DisplayName(file);
  auto text = ReadWholeFile(file);
  if (!text) {
    Log::Error(fileName + ": cannot be read");
    return false;
  }
  return ParseJson(*text, fileName, out);
}

}  // namespace

std::filesystem::path Assets::Resolve(std::string_view path, std::initializer_list<std::string_view> extensions) {
  // Asset paths never climb out of the assets folder.
  if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') return {};
  const std::filesystem::path& dir = Paths::AssetsDir();
  thread_local std::string key;  // keeps its capacity from one lookup to the next
  key.assign(dir.native());
  key += '\0';
  key += path;
  for (auto ext : extensions) {
    key += '\0';
    key += ext;
  }
  Cache& cache = TheCache();
  {
    std::lock_guard lock(cache.resolvedMutex);
    if (auto it = cache.resolved.find(key); it != cache.resolved.end()) return it->second;
  }
  std::filesystem::path found;
  std::filesystem::path base = dir / std::filesystem::path(path);
  std::error_code ec;
  for (auto ext : extensions) {
    std::filesystem::path candidate = base;
    candidate += std::filesystem::path(ext);
    if (std::filesystem::is_regular_file(candidate, ec)) {
      found = std::move(candidate);
      break;
    }
  }
  std::string refused;
  // A link in the assets folder must not hand out files from elsewhere; one into the shipped
  // assets is fine (a folder of a few changed files linking to the rest).
  if (!found.empty() && !InsideFolder(found, dir) && !InsideFolder(found, Paths::ShippedAssetsDir())) {
    refused = DisplayName(found);
    found.clear();
  }
  std::lock_guard lock(cache.resolvedMutex);
  if (!refused.empty() && cache.refused.insert(dir.string() + '\0' + std::string(path)).second)
    Log::Error(refused + ": is a link to a file outside the assets folder; refused");
  cache.resolved.emplace(key, found);
  return found;
}

bool Assets::Refused(std::string_view path) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.resolvedMutex);
  return cache.refused.contains(Paths::AssetsDir().string() + '\0' + std::string(path));
}

std::optional<std::string> Assets::TryLoadText(std::string_view path) {
  std::filesystem::path file = Resolve(path, {".json", ".txt", ".bytes"});
  if (file.empty()) return std::nullopt;
  return ReadWholeFile(file);
}

std::optional<std::string> Assets::LoadText(std::string_view path) {
  auto text = TryLoadText(path);
  if (!text && !Refused(path)) Log::Error("Missing asset: " + std::string(path));
  return text;
}

const GameObject* Assets::LoadTemplate(std::string_view path) {
  Cache& cache = TheCache();
  if (auto it = cache.templates.find(path); it != cache.templates.end()) {
    auto& loading = cache.loadingTemplates;
    if (auto open = std::find_if(loading.begin(), loading.end(), [&](const auto& l) { return l.first == path; });
        open != loading.end()) {
      std::string chain;
      for (auto l = open; l != loading.end(); ++l) chain += l->first + " -> ";
      Log::Error(open->second + ": includes itself (" + chain + std::string(path) + ")");
    }
    return it->second.get();
  }
  // Reserve the slot first: a template that refers to itself must not recurse forever.
  cache.templates[std::string(path)] = nullptr;
  nlohmann::json j;
  std::string fileName;
  if (!LoadJsonAsset(path, ".prefab.json", j, fileName)) return nullptr;
  cache.loadingTemplates.emplace_back(std::string(path), fileName);
  struct Done {
    Cache& cache;
    ~Done() { cache.loadingTemplates.pop_back(); }
  } done{cache};
  std::unique_ptr<GameObject> tree;
  try {
    TemplateReader reader(fileName);
    tree = reader.Read(j);
    if (tree) reader.ResolveReferences();
  } catch (const std::exception& e) {
    // A field of the wrong type deep in a reader: the whole template is refused.
    Log::Error(fileName + ": " + JsonProblem(e));
    tree.reset();
  }
  auto& slot = cache.templates[std::string(path)];
  slot = std::move(tree);
  return slot.get();
}

bool Assets::BuildScene(World& world, const std::string& sceneName) {
  Cache& cache = TheCache();
  std::string path = "Scenes/" + sceneName;
  auto it = cache.scenes.find(path);
  if (it == cache.scenes.end()) {
    std::unique_ptr<SceneAsset> scene;
    nlohmann::json j;
    std::string fileName;
    if (LoadJsonAsset(path, ".scene.json", j, fileName)) {
      auto objects = j.find("objects");
      if (!j.is_object() || objects == j.end() || !objects->is_array()) {
        Log::Error(fileName + ": /objects: expected a list of objects");
      } else {
        scene = std::make_unique<SceneAsset>();
        try {
          TemplateReader reader(fileName);
          for (size_t i = 0; i < objects->size(); ++i)
            if (auto root = reader.Read((*objects)[i], "/objects/" + std::to_string(i)))
              scene->roots.push_back(std::move(root));
          reader.ResolveReferences();
        } catch (const std::exception& e) {
          Log::Error(fileName + ": " + JsonProblem(e));
          scene.reset();
        }
      }
    }
    it = cache.scenes.emplace(path, std::move(scene)).first;
  }
  if (!it->second) return false;
  for (const auto& root : it->second->roots) world.AddRoot(CopyTree(root.get()));
  return true;
}

void Assets::UseForScenes(World& world) {
  world.SetSceneBuilder([](World& w, const std::string& name) { return BuildScene(w, name); });
}

void Assets::Clear() {
  Cache& cache = TheCache();
  cache.templates.clear();
  cache.scenes.clear();
  std::lock_guard lock(cache.resolvedMutex);
  cache.resolved.clear();
  cache.refused.clear();
}

}  // namespace engine
