#pragma once
// Builds detached object trees from their JSON description:
//   { "name": "Car", "tag": "Obstacle", "layer": "Obstacle", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Spinner", "speed": 3, "target": "Body/Wheel" } ],
//     "children": [ ... ] }
// References are paths of child names from the tree's root ("" or "." is the root itself);
// { "asset": "Some/Template" } refers to another template. Problems are logged with the file and
// the JSON pointer of the broken part, and that part is skipped.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"

namespace engine {

class GameObject;

class TemplateReader {
 public:
  explicit TemplateReader(std::string file) : file_(std::move(file)) {}

  /// One tree; none if the description is not an object.
  std::unique_ptr<GameObject> Read(const nlohmann::json& description, const std::string& pointer = "");
  /// Resolves the references of everything read so far against their tree's root.
  void ResolveReferences();

  int errorCount() const { return errors_; }

 private:
  friend class JsonFieldReader;
  struct PendingRef {
    RefBase* ref;
    RefMatcher matcher;
    std::string path;
    std::string where;
    GameObject* root;
  };

  std::unique_ptr<GameObject> ReadObject(const nlohmann::json& j, const std::string& pointer, GameObject* root);
  void Error(const std::string& where, const std::string& problem);

  std::string file_;
  std::vector<PendingRef> pending_;
  int errors_ = 0;
};

}  // namespace engine
