/*
 * Finds which paints a vehicle may wear and puts one on its model. ColourOf reads a variation's
 * paint, PlayerColour gives the colour to keep clear of, and AllowedAgainst turns such colours
 * into a list of indices for a caller to draw from. Paint then recolours the parts that match the
 * body. A colour that cannot be found comes back as an empty optional.
 */
#include "game/traffic/TrafficPaint.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConfigManager.h"
#include "game/core/Singleton.h"
#include "game/economy/CarManager.h"

namespace TrafficPaint {

float Distance(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

std::optional<engine::Color> ColourOf(const std::string& texturePath) {
  std::shared_ptr<engine::Texture2D> tex = engine::Texture2D::Load(texturePath);
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return std::nullopt;
  // The rim is a shade of the paint; the middle is the paint itself.
  return tex->GetPixel(tex->width() / 2, tex->height() / 2);
}

std::vector<int> AllowedAgainst(const std::vector<engine::Color>& colours, const std::optional<engine::Color>& avoid) {
  std::vector<int> allowed;
  // With red (1, 0, 0) to avoid, (0.9, 0, 0) lies 0.1 away and is dropped, while (0.5, 0, 0) at
  // 0.5 stays; without a colour to avoid, all stay.
  for (int i = 0; i < static_cast<int>(colours.size()); ++i)
    if (!avoid || Distance(colours[i], *avoid) >= kSameColourDistance) allowed.push_back(i);
  // Gives the caller something to draw even when every paint is too close; only an empty input
  // gives an empty list.
  if (allowed.empty())
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) allowed.push_back(i);
  return allowed;
}

std::optional<engine::Color> PlayerColour() {
  CarManager* cars = CarManager::Peek();
  if (!cars) return std::nullopt;
  auto record = Korvane::Singleton<ConfigManager>::Instance()->Vehicle().Query(cars->CurCarSkinID());
  engine::Color c;
  if (!record || !engine::Color::TryParseHtml(record->Color().c_str(), c)) return std::nullopt;
  return c;
}

namespace {

std::optional<engine::Color> BodyColour(engine::GameObject* model) {
  for (const char* name : {"Body", "Cab"}) {
    engine::Transform* part = model->transform()->Find(name);
    auto* r = part ? part->GetComponent<engine::MeshRenderer>() : nullptr;
    if (r && r->sharedMaterial()) return r->sharedMaterial()->color();
  }
  return std::nullopt;
}

}  // namespace

int Paint(engine::GameObject* model, const engine::Color& colour) {
  if (!model) return 0;
  // Held as a copy, so tinting the body part in the loop does not change the colour the later
  // parts are compared with.
  const std::optional<engine::Color> body = BodyColour(model);
  if (!body) return 0;
  static std::vector<engine::MeshRenderer*> renderers;  // kept: a car is painted when it first drives
  renderers.clear();
  model->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
  int painted = 0;
  for (engine::MeshRenderer* r : renderers) {
    if (!r->sharedMaterial() || !(r->sharedMaterial()->color() == *body)) continue;
    r->material()->setColor(colour);
    ++painted;
  }
  return painted;
}

}  // namespace TrafficPaint
