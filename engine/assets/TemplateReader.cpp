/*
 * Turns a JSON description into a detached tree of objects with their components, in two passes.
 * ReadObject builds each object, lets every component fill its own fields through a
 * JsonFieldReader, then recurses into the children. References given as child paths are only
 * queued on the way, because their targets may not be built yet. ResolveReferences connects them
 * afterwards, so it must run while the trees that were read are still alive. Most problems are
 * logged and counted through Error, and reading goes on with the next part.
 */
#include "engine/assets/TemplateReader.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

using nlohmann::json;

// An empty pointer means the document's root and is shown as "/".
void TemplateReader::Error(const std::string& where, const std::string& problem) {
  ++errors_;
  Log::Error(file_ + ": " + (where.empty() ? "/" : where) + ": " + problem);
}

namespace {

/// A number of the data as a float; past the float range it clamps (a cast would be undefined).
float ClampedFloat(const json& j) {
  const double d = j.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  // 1e300, for example, becomes the largest float, about 3.4e38.
  return static_cast<float>(std::clamp(d, -kMax, kMax));
}

/// An integer of the data, if it fits an int.
bool FitInt(const json& j, int& out) {
  if (!j.is_number_integer()) return false;
  // Unsigned values are compared as unsigned: one above the long long range could turn negative if
  // read as signed and then pass the check below.
  if (j.is_number_unsigned()) {
    if (j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
  } else {
    const long long v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  }
  out = j.get<int>();
  return true;
}

// The length must match exactly, which lets callers tell [r, g, b] from [r, g, b, a] by trying
// both sizes.
bool ReadFloats(const json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = ClampedFloat(j[i]);
  }
  return true;
}

}  // namespace

/// Sets a component's listed fields from its JSON object.
class JsonFieldReader final : public FieldVisitor {
 public:
  JsonFieldReader(TemplateReader& reader, const json& object, std::string pointer, GameObject* root)
      : reader_(reader), object_(object), pointer_(std::move(pointer)), root_(root) {}

  void Field(const char* name, bool& v) override {
    // The comma expression stores the value and yields true; a value of another type leaves v
    // alone and makes Read log the error.
    Read(name, "a boolean", [&](const json& j) { return j.is_boolean() ? (v = j.get<bool>(), true) : false; });
  }
  void Field(const char* name, int& v) override {
    Read(name, "an integer", [&](const json& j) { return FitInt(j, v); });
  }
  void Field(const char* name, float& v) override {
    Read(name, "a number", [&](const json& j) { return j.is_number() ? (v = ClampedFloat(j), true) : false; });
  }
  void Field(const char* name, std::string& v) override {
    Read(name, "a string", [&](const json& j) { return j.is_string() ? (v = j.get<std::string>(), true) : false; });
  }
  void Field(const char* name, Vector2& v) override {
    Read(name, "[x, y]", [&](const json& j) { return ReadFloats(j, &v.x, 2); });
  }
  void Field(const char* name, Vector3& v) override {
    Read(name, "[x, y, z]", [&](const json& j) { return ReadFloats(j, &v.x, 3); });
  }
  void Field(const char* name, Vector4& v) override {
    Read(name, "[x, y, z, w]", [&](const json& j) { return ReadFloats(j, &v.x, 4); });
  }
  void Field(const char* name, Quaternion& v) override {
    Read(name, "Euler angles [x, y, z]", [&](const json& j) {
      Vector3 e;
      if (!ReadFloats(j, &e.x, 3)) return false;
      // Angles are read into a local first, so v changes only when all three are numbers.
      v = Quat::Euler(e);
      return true;
    });
  }
  void Field(const char* name, Color& v) override {
    Read(name, "a colour (\"#rrggbb\" or [r, g, b, a])", [&](const json& j) {
      if (j.is_string()) return Color::TryParseHtml(j.get<std::string>().c_str(), v);
      // Alpha starts at 1 and stays so when only three numbers are given.
      float c[4] = {0, 0, 0, 1};
      if (ReadFloats(j, c, 4) || ReadFloats(j, c, 3)) {
        v = {c[0], c[1], c[2], c[3]};
        return true;
      }
      return false;
    });
  }
  void Field(const char* name, AnimationCurve& v) override {
    Read(name, "keys [[time, value, inTangent, outTangent], ...]", [&](const json& j) {
      if (!j.is_array()) return false;
      // Keys gather in a local list, so one malformed key rejects the whole curve and v keeps its
      // old keys.
      std::vector<Keyframe> keys;
      for (const auto& k : j) {
        // A key of two numbers keeps zero tangents: [0.5, 2] becomes time 0.5, value 2, tangents 0
        // and 0.
        float f[4] = {0, 0, 0, 0};
        if (!ReadFloats(k, f, 4) && !ReadFloats(k, f, 2)) return false;
        keys.push_back({f[0], f[1], f[2], f[3]});
      }
      v = AnimationCurve(std::move(keys));
      return true;
    });
  }
  void EnumField(const char* name, long long& value, const EnumNameView* names, size_t count) override {
    Read(name, "an enumeration name", [&](const json& j) {
      // An integer is stored as given, without a lookup in names; text must match a name exactly,
      // including case.
      if (j.is_number_integer()) {
        value = j.get<long long>();
        return true;
      }
      if (!j.is_string()) return false;
      std::string text = j.get<std::string>();
      for (size_t i = 0; i < count; ++i)
        if (text == names[i].name) {
          value = names[i].value;
          return true;
        }
      return false;
    });
  }
  // A path string is queued for ResolveReferences, while an asset reference is set at once, since
  // its template is loaded as a whole. An absent or null value leaves the reference as it is.
  void RefField(const char* name, RefBase& ref, RefMatcher matcher) override {
    std::string where;
    const json* j = Node(name, where);
    if (!j || j->is_null()) return;
    if (j->is_string()) {
      // The queue keeps the address of ref, so the field must not move or be destroyed before
      // ResolveReferences runs.
      reader_.pending_.push_back({&ref, matcher, j->get<std::string>(), where, root_});
    } else if (j->is_object() && j->contains("asset") && (*j)["asset"].is_string()) {
      std::string path = (*j)["asset"].get<std::string>();
      const GameObject* asset = Assets::LoadTemplate(path);
      if (!asset) return;  // the loader said why
      // The matcher picks the expected component from the object; without a matcher the object
      // itself is the target.
      Object* target = matcher ? matcher(const_cast<GameObject*>(asset)) : const_cast<GameObject*>(asset);
      if (!target) reader_.Error(where, "template '" + path + "' has no component of the expected type");
      ref.reset(target);
    } else {
      reader_.Error(where, "expected a path of child names or {\"asset\": path}");
    }
  }
  // Opens a list and tells the caller how many elements to visit. Each path pushes a cursor, even
  // for a missing or wrong value, so that EndList can always pop one.
  size_t BeginList(const char* name, size_t currentSize) override {
    std::string where;
    const json* j = Node(name, where);
    if (!j) {
      // A null array makes Node return nothing for the elements, so with currentSize returned the
      // existing ones keep their values.
      lists_.push_back({nullptr, 0, where});
      return currentSize;
    }
    if (!j->is_array()) {
      reader_.Error(where, "expected a list");
      lists_.push_back({nullptr, 0, where});
      return currentSize;
    }
    lists_.push_back({j, 0, where});
    return j->size();
  }
  void EndList() override { lists_.pop_back(); }

 private:
  // Position in one open list; lists_ stacks these, and the innermost is at the back.
  struct ListCursor {
    const json* array;
    size_t next;
    std::string where;
  };

  // Finds the JSON for a field and sets where to its pointer for error messages. A named field is
  // looked up in the component's object; a null name takes the next element of the innermost list.
  // The second element of "points" in component 0 of the root gives "/components/0/points/1".
  const json* Node(const char* name, std::string& where) {
    if (name) {
      where = pointer_ + "/" + name;
      auto it = object_.find(name);
      return it == object_.end() ? nullptr : &*it;
    }
    if (lists_.empty() || !lists_.back().array) return nullptr;
    ListCursor& c = lists_.back();
    where = c.where + "/" + std::to_string(c.next);
    // The cursor moves on with each element handed out, so elements must be visited in order and
    // once each.
    return c.next < c.array->size() ? &(*c.array)[c.next++] : nullptr;
  }

  template <class F>
  void Read(const char* name, const char* expected, F&& apply) {
    std::string where;
    const json* j = Node(name, where);
    // An absent field is no error: the component keeps the value it already had.
    if (!j) return;
    if (!apply(*j)) reader_.Error(where, std::string("expected ") + expected);
  }

  TemplateReader& reader_;
  // Held by reference, so the JSON must outlive this reader.
  const json& object_;
  std::string pointer_;
  // Root of the whole tree, not the component's own object; queued paths start from it.
  GameObject* root_;
  std::vector<ListCursor> lists_;
};

// The null root makes the top object its own root.
std::unique_ptr<GameObject> TemplateReader::Read(const json& description, const std::string& pointer) {
  return ReadObject(description, pointer, nullptr);
}

std::unique_ptr<GameObject> TemplateReader::ReadObject(const json& j, const std::string& pointer, GameObject* root) {
  if (!j.is_object()) {
    Error(pointer, "expected an object");
    return nullptr;
  }
  std::string name = j.value("name", std::string("GameObject"));
  auto go = GameObject::CreateDetached(name);
  // A plain pointer to the top object, passed down to all descendants and kept in queued
  // references; it stays valid when ownership of the tree moves to the caller.
  if (!root) root = go.get();
  if (auto it = j.find("tag"); it != j.end()) {
    if (it->is_string())
      go->setTag(it->get<std::string>());
    else
      Error(pointer + "/tag", "expected a string");
  }
  if (auto it = j.find("layer"); it != j.end()) {
    // A value that is neither a name nor an integer becomes -1, so it ends in the same range error
    // as an unknown layer.
    int layer = it->is_string()           ? LayerMask::NameToLayer(it->get<std::string>())
                : it->is_number_integer() ? it->get<int>()
                                          : -1;
    if (layer < 0 || layer >= LayerMask::kCount)
      Error(pointer + "/layer", "unknown layer " + it->dump());
    else
      go->setLayer(layer);
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean())
      go->SetActive(it->get<bool>());
    else
      Error(pointer + "/active", "expected a boolean");
  }
  Transform* t = go->transform();
  // Shared by the three transforms below, and used only after ReadFloats has filled it.
  float v[3];
  if (auto it = j.find("position"); it != j.end()) {
    if (ReadFloats(*it, v, 3))
      t->setLocalPosition({v[0], v[1], v[2]});
    else
      Error(pointer + "/position", "expected [x, y, z]");
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    if (ReadFloats(*it, v, 3))
      t->setLocalRotation(Quat::Euler(v[0], v[1], v[2]));
    else
      Error(pointer + "/rotation", "expected Euler angles [x, y, z]");
  }
  if (auto it = j.find("scale"); it != j.end()) {
    if (ReadFloats(*it, v, 3))
      t->setLocalScale({v[0], v[1], v[2]});
    else
      Error(pointer + "/scale", "expected [x, y, z]");
  }
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      Error(pointer + "/components", "expected a list");
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const json& cj = (*it)[i];
        std::string where = pointer + "/components/" + std::to_string(i);
        // A bad entry is skipped but still takes up its index, so pointers in later errors match
        // the file.
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          Error(where, "expected an object with a \"type\"");
          continue;
        }
        std::string type = cj["type"].get<std::string>();
        auto component = ComponentRegistry::Create(type);
        if (!component) {
          Error(where, "unknown component type '" + type + "'");
          continue;
        }
        JsonFieldReader fields(*this, cj, where, root);
        // Fields are filled before Attach, so the component joins the object with its data already
        // set.
        component->Reflect(fields);
        go->Attach(std::move(component));
      }
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      Error(pointer + "/children", "expected a list");
    } else {
      // A child that is not an object is logged and left out while its siblings are still read.
      // The root is passed on unchanged, so a reference deep in the tree still starts at the top.
      for (size_t i = 0; i < it->size(); ++i)
        if (auto child = ReadObject((*it)[i], pointer + "/children/" + std::to_string(i), root))
          go->AddChild(std::move(child));
    }
  }
  return go;
}

// Entries may come from several Read calls; each carries its own root, so equal paths in different
// trees do not mix. "Body/Wheel" is searched from that root, wherever the referring component
// sits.
void TemplateReader::ResolveReferences() {
  for (const auto& p : pending_) {
    GameObject* target = nullptr;
    if (p.path.empty() || p.path == ".") {
      target = p.root;
    } else if (Transform* t = p.root->transform()->Find(p.path)) {
      target = t->gameObject();
    }
    if (!target) {
      Error(p.where, "no object at '" + p.path + "'");
      // The reference keeps its earlier value, and the remaining entries are still resolved.
      continue;
    }
    Object* o = p.matcher ? p.matcher(target) : target;
    if (!o) {
      Error(p.where, "'" + p.path + "' has no component of the expected type");
      continue;
    }
    p.ref->reset(o);
  }
  // Drops the raw pointers, so a later call handles only what was read since and does not report
  // failures twice.
  pending_.clear();
}

}  // namespace engine
