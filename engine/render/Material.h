#pragma once
// Materials: a shader by name and named properties ("_Color", "_MainTex", floats).
//
// Shaders: "Standard" (lit, opaque), "Unlit", "Transparent" (lit, alpha blended),
// "Unlit/Transparent", "Sprites/Default" (unlit, alpha blended), "Particles" (unlit, alpha blended),
// "Particles/Additive" (unlit, additive).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Opaque = 0, Alpha = 1, Additive = 2 };

class Material {
 public:
  explicit Material(std::string shaderName = "Standard");
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  const std::string& shaderName() const { return shader_; }
  void setShaderName(std::string s);
  bool lit() const { return lit_; }
  BlendMode blendMode() const { return blend_; }
  /// 2000 opaque, 3000 blended; a higher queue draws later.
  int renderQueue() const { return renderQueue_; }
  void setRenderQueue(int q) { renderQueue_ = q; }

  void SetColor(std::string_view property, const Color& c);
  /// White for an unset colour.
  Color GetColor(std::string_view property) const;
  void SetFloat(std::string_view property, float v);
  float GetFloat(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  Color color() const { return GetColor("_Color"); }
  void setColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  std::string name;

 private:
  std::string shader_;
  bool lit_ = true;
  BlendMode blend_ = BlendMode::Opaque;
  int renderQueue_ = 2000;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
