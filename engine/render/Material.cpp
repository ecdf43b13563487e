/*
 * Derives lighting, blending and draw order from words in the shader's name, and keeps colours,
 * floats and textures in separate maps by property name.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string shaderName) { setShaderName(std::move(shaderName)); }

void Material::setShaderName(std::string s) {
  shader_ = std::move(s);
  // Matching is by case-sensitive substring: "Unlit/Transparent" comes out unlit, Alpha and queue
  // 3000.
  auto has = [&](std::string_view part) { return shader_.find(part) != std::string::npos; };
  lit_ = !(has("Unlit") || has("Sprites") || has("Particles"));
  // Additive is tested first because "Particles/Additive" also contains "Particles".
  blend_ = has("Additive") ? BlendMode::Additive
           : (has("Transparent") || has("Sprites") || has("Particles")) ? BlendMode::Alpha
                                                                        : BlendMode::Opaque;
  // This replaces a queue set earlier through setRenderQueue, so set a custom queue after the
  // shader name.
  renderQueue_ = blend_ == BlendMode::Opaque ? 2000 : 3000;
}

// The maps compare with std::less<>, so a std::string key is built only for a new property.
void Material::SetColor(std::string_view p, const Color& c) {
  auto it = colors_.find(p);
  if (it != colors_.end()) it->second = c;
  else colors_.emplace(std::string(p), c);
}

Color Material::GetColor(std::string_view p) const {
  auto it = colors_.find(p);
  return it != colors_.end() ? it->second : Color::white();
}

void Material::SetFloat(std::string_view p, float v) {
  auto it = floats_.find(p);
  if (it != floats_.end()) it->second = v;
  else floats_.emplace(std::string(p), v);
}

float Material::GetFloat(std::string_view p) const {
  auto it = floats_.find(p);
  return it != floats_.end() ? it->second : 0.0f;
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) {
  auto it = textures_.find(p);
  if (it != textures_.end()) it->second = std::move(t);
  else textures_.emplace(std::string(p), std::move(t));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
  auto it = textures_.find(p);
  return it != textures_.end() ? it->second : nullptr;
}

// A texture set to null still counts as present.
bool Material::HasProperty(std::string_view p) const {
  return colors_.count(p) || floats_.count(p) || textures_.count(p);
}

}  // namespace engine
