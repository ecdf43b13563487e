/*
 * Draws the cameras of one world into a framebuffer, and serves the screen, pixel captures and
 * queued screenshots with that same path. DrawAll sorts the cameras, gathers the lights, and then
 * for each camera turns visible renderers into a flat list of items, sorts it, uploads their
 * instance data and draws runs of equal neighbours with one instanced call each. Spot light on
 * opaque surfaces is added by a second pass over items already drawn. Overlays come last, on top
 * of everything. The working lists live in Impl and are refilled on each use, so nothing in them
 * may be relied on between frames.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderLists.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/Gfx.h"

namespace engine {
namespace {

// Sizes the light arrays in DrawAll, which are uploaded at this full length; further spots are
// ignored.
constexpr int kMaxSpots = 8;

// One instance of one submesh, with the state its draw call needs and the keys it is sorted by.
// Tint, matrix and texture rectangle are in the instance, so items that differ only in those can
// share a call.
struct Item {
  gfx::MeshGpu* mesh;
  uint32_t first, count;
  GLuint texture;
  bool lit;
  BlendMode blend;
  int queue;
  int order;
  float depth;
  bool inSpot;  // opaque and lit, within a spot's reach: drawn again in the spot pass
  bool spotLit;  // lit and within a spot's reach
  gfx::Instance instance;
  uint32_t seq = 0;  // the order pushed: ties keep it, as a stable sort would
};

// Queue, order and depth are left out on purpose: only neighbours in the sorted list are compared,
// and the instances of one call are drawn in list order, so merging does not change what covers
// what.
bool SameBatch(const Item& a, const Item& b) {
  return a.mesh == b.mesh && a.first == b.first && a.count == b.count && a.texture == b.texture && a.lit == b.lit &&
         a.blend == b.blend;
}

void PutMatrix(gfx::Instance& inst, const Matrix4x4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) inst.model[c * 4 + r] = m[c][r];
}

void PutColor(float* dst, const Color& c) {
  dst[0] = c.r, dst[1] = c.g, dst[2] = c.b, dst[3] = c.a;
}

struct Frustum {
  Vector4 planes[6];
  // After the transpose, t[i] is row i of the matrix. A point is inside when -w <= x <= w, which
  // gives row 3 plus or minus row 0, and likewise for y and z. Dividing by the length of the
  // normal turns plane values into world distances, which Visible compares with a radius.
  explicit Frustum(const Matrix4x4& vp) {
    Matrix4x4 t = glm::transpose(vp);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(Vector3(p));
  }
  bool Visible(const Bounds& b) const {
    // Tests the sphere around the box, so some boxes just outside pass, but none that shows is
    // dropped. A unit cube has radius 0.866 and is culled only when its centre lies further than
    // that behind a plane.
    float radius = glm::length(b.extents);
    for (const auto& p : planes)
      if (glm::dot(Vector3(p), b.center) + p.w < -radius) return false;
    return true;
  }
};

/// A box around everything a spot can light: its apex and the square that holds the cap of its
/// cone (the cone's base circle at range times the cosine, up to the range itself).
Bounds SpotReach(const Vector3& apex, const Vector3& forward, float range, float halfAngle, Vector3 corners[9]) {
  // A forward close to vertical is nearly parallel to V3::up and would give a cross product near
  // zero, so V3::right takes over there.
  Vector3 side = glm::abs(forward.y) < 0.99f ? glm::normalize(glm::cross(V3::up, forward)) : V3::right;
  Vector3 up = glm::cross(forward, side);
  // With range 10 and a half-angle of 30 degrees, r is 5 and the cap lies between depths 8.66 and
  // 10. The apex and the eight corners of that slab are also what ScreenRect projects later.
  const float r = range * std::sin(std::min(halfAngle, 1.5707963f));
  const float nearDepth = halfAngle < 1.5707963f ? range * std::cos(halfAngle) : -range;
  int n = 0;
  corners[n++] = apex;
  for (float depth : {nearDepth, range})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) corners[n++] = apex + forward * depth + side * (sx * r) + up * (sy * r);
  Vector3 lo = corners[0], hi = corners[0];
  for (int i = 1; i < 9; ++i) lo = glm::min(lo, corners[i]), hi = glm::max(hi, corners[i]);
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

struct PixelRect {
  int x0, y0, x1, y1;  // x1, y1 excluded
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

/// Where points can show in the camera's viewport; the whole viewport when one lies behind the eye.
PixelRect ScreenRect(const Vector3* points, int count, const Matrix4x4& viewProj, const PixelRect& viewport) {
  float x0 = 1.0f, y0 = 1.0f, x1 = -1.0f, y1 = -1.0f;
  for (int i = 0; i < count; ++i) {
    Vector4 c = viewProj * Vector4(points[i], 1.0f);
    // Dividing by a w near zero or below would throw the point far off or mirror it, so the
    // rectangle falls back to the full viewport.
    if (c.w <= 1e-3f) return viewport;
    x0 = std::min(x0, c.x / c.w), x1 = std::max(x1, c.x / c.w);
    y0 = std::min(y0, c.y / c.w), y1 = std::max(y1, c.y / c.w);
  }
  const float w = static_cast<float>(viewport.x1 - viewport.x0), h = static_cast<float>(viewport.y1 - viewport.y0);
  auto px = [&](float ndc, float size, int origin) { return origin + static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * size)); };
  // The lower edges move out by one pixel, and the upper ones by two because they are excluded. In
  // an 800 pixel wide viewport at 0, -0.5 to 0.5 maps to 200 and 600 and becomes 199 to 602.
  PixelRect r{px(x0, w, viewport.x0) - 1, px(y0, h, viewport.y0) - 1, px(x1, w, viewport.x0) + 2, px(y1, h, viewport.y0) + 2};
  r.x0 = std::max(r.x0, viewport.x0), r.y0 = std::max(r.y0, viewport.y0);
  r.x1 = std::min(r.x1, viewport.x1), r.y1 = std::min(r.y1, viewport.y1);
  return r;
}

// The render lists are static and hold components of all worlds, so each loop in DrawAll has to
// filter by world as well as by the camera's layer mask.
bool InWorld(const Component* c, const World& w, uint32_t mask) {
  const GameObject* o = c->gameObject();
  return o && o->world() == &w && c->isActiveAndEnabled() && (mask & LayerMask::Bit(o->layer()));
}

// No texture, or one whose handle is 0, yields the device's white texture. The draw step compares
// against that same name to leave out the textured shader variant.
GLuint TextureOf(const std::shared_ptr<Texture>& t, gfx::Device& dev) {
  GLuint name = t ? t->nativeHandle() : 0;
  return name ? name : dev.whiteTexture();
}

}  // namespace

struct RenderSystem::Impl {
  // Kept from frame to frame, so that drawing allocates nothing once their room has grown.
  std::vector<Camera*> cameras;
  std::vector<const Light*> spots;
  std::vector<Item> items;
  std::vector<gfx::Instance> instances;
  // The raw pointer serves as a key; DrawAll drops entries whose trail is no longer in the render
  // list.
  std::map<const TrailRenderer*, std::shared_ptr<MeshData>> trailMeshes;
  // Ids only grow and the map is ordered by id, so overlays run in the order they were added.
  std::map<int, Overlay> overlays;
  int nextOverlay = 0;
  std::unique_ptr<RenderTexture> capture;
};

RenderSystem::RenderSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
RenderSystem::~RenderSystem() = default;

// The overlay is called with the target's width and height and returns its number of draw calls,
// which is added to the frame's count. Ids start at 1.
int RenderSystem::AddOverlay(Overlay overlay) {
  impl_->overlays[++impl_->nextOverlay] = std::move(overlay);
  return impl_->nextOverlay;
}
// Must not be called from within an overlay to remove that same one: DrawAll is iterating over the
// map at that moment. An unknown id does nothing.
void RenderSystem::RemoveOverlay(int id) { impl_->overlays.erase(id); }

// Queued screenshots come first, and are taken even when automatic rendering is off. Each is a
// full draw of its own at its own size.
void RenderSystem::Render() {
  for (const PendingShot& shot : pendingShots_)
    if (!Screenshot(shot.file, shot.width, shot.height)) ++failedShots_;
  pendingShots_.clear();
  if (autoRender_ && Display::current()) RenderToScreen();
}

void RenderSystem::ScreenshotAtRender(std::string file, int width, int height) {
  pendingShots_.push_back({std::move(file), width, height});
}

// Reading the count also resets it, so each failure is reported once.
int RenderSystem::TakeFailedScreenshots() {
  const int n = failedShots_;
  failedShots_ = 0;
  return n;
}

void RenderSystem::WaitForGpu() {
  if (gfx::Device::Current()) glFinish();
}

void RenderSystem::RenderToScreen() {
  Display* d = Display::current();
  if (!d) return;
  DrawMeasured(d->screenFramebuffer(), d->width(), d->height());
}

void RenderSystem::DrawMeasured(unsigned framebuffer, int width, int height) {
  if (!measure_) {
    DrawAll(framebuffer, width, height);
    return;
  }
  // Waiting for the GPU before reading the clock makes the time cover the drawing itself and not
  // just the issuing of commands. Captures pass through here too and count as frames in the
  // statistics.
  const auto start = std::chrono::steady_clock::now();
  DrawAll(framebuffer, width, height);
  WaitForGpu();
  drawStats_.milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++drawStats_.frames;
  drawStats_.drawCalls += drawCalls_;
  drawStats_.mostDrawCalls = std::max(drawStats_.mostDrawCalls, drawCalls_);
}

// An empty result means failure, which Screenshot relies on. The capture target is kept and only
// replaced when the size changes, so alternating between two sizes creates a new one each time.
std::vector<uint8_t> RenderSystem::RenderPixels(int width, int height) {
  if (!Display::current() || !gfx::Device::Current() || width <= 0 || height <= 0) return {};
  auto& cap = impl_->capture;
  if (!cap || cap->width() != width || cap->height() != height) cap = std::make_unique<RenderTexture>(width, height, 24);
  DrawMeasured(cap->framebuffer(), width, height);
  return cap->ReadPixels();
}

bool RenderSystem::Screenshot(const std::string& file, int width, int height) {
  if (!Display::current()) {
    Log::Error(file + ": no display to take a screenshot with");
    return false;
  }
  auto px = RenderPixels(width, height);
  if (px.empty()) {
    Log::Error(file + ": nothing was rendered");
    return false;
  }
  return WritePng(file, width, height, px);
}

void RenderSystem::DrawAll(unsigned framebuffer, int width, int height) {
  gfx::Device* dev = gfx::Device::Current();
  if (!dev) return;
  dev->drawCalls = 0;
  ++framesDrawn_;

  auto& cameras = impl_->cameras;
  cameras.clear();
  // Cameras that draw into a texture go first, so the texture is filled before a screen camera
  // shows it. Within each group lower depth draws earlier, and a camera with depth 1 ends up over
  // one with depth 0.
  auto before = [](const Camera* a, const Camera* b) {
    if ((a->targetTexture() != nullptr) != (b->targetTexture() != nullptr)) return a->targetTexture() != nullptr;
    return a->depth() < b->depth();
  };
  // A few cameras, put in order by insertion (stably, and without std::stable_sort's buffer).
  for (Camera* c : Camera::allCameras()) {
    if (!c->isActiveAndEnabled() || c->gameObject()->world() != &world_) continue;
    auto at = cameras.end();
    while (at != cameras.begin() && before(c, *(at - 1))) --at;
    cameras.insert(at, c);
  }

  // Lights are the same for every camera.
  const Light* sun = nullptr;
  auto& spots = impl_->spots;
  spots.clear();
  // Per-pixel spot light is what software rasterisers pay most for: surfaces are drawn plainly,
  // and those within a spot's reach once more, adding its light only inside its box on screen.
  Bounds spotReach[kMaxSpots];
  Vector3 spotCorners[kMaxSpots * 9];
  for (const Light* l : Light::allLights()) {
    if (!l->isActiveAndEnabled() || l->gameObject()->world() != &world_) continue;
    // The first enabled directional light of this world becomes the sun and later ones are
    // ignored. Any other type is treated as a spot.
    if (l->type() == LightType::Directional) {
      if (!sun) sun = l;
    } else if (static_cast<int>(spots.size()) < kMaxSpots) {
      spots.push_back(l);
    }
  }

  struct {
    Color ambient;
    Vector3 sunDir{0.0f, -1.0f, 0.0f};
    Color sunColor{0.0f, 0.0f, 0.0f, 0.0f};
    int spotCount = 0;
    float spotPos[kMaxSpots * 4] = {}, spotDir[kMaxSpots * 4] = {}, spotColor[kMaxSpots * 4] = {};
    Matrix4x4 view{1.0f}, viewProj{1.0f};
  } u;
  u.ambient = RenderSettings::ambientLight;
  if (sun) {
    u.sunDir = sun->transform()->forward();
    u.sunColor = sun->color() * sun->intensity();
  }
  u.spotCount = static_cast<int>(spots.size());
  for (size_t i = 0; i < spots.size(); ++i) {
    const Light* l = spots[i];
    Vector3 p = l->transform()->position(), f = l->transform()->forward();
    // The clamp keeps the half-angle between 0.5 and 89.5 degrees, so its cosine stays above zero.
    float half = Mathf::Clamp(l->spotAngle(), 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
    Color c = l->color() * l->intensity();
    float* P = u.spotPos + i * 4;
    float* D = u.spotDir + i * 4;
    float* C = u.spotColor + i * 4;
    // The fourth components carry the range, the cosine of the half-angle and the cosine of three
    // quarters of it. A spot angle of 60 degrees gives cos 30 = 0.866 and cos 22.5 = 0.924. The
    // range is kept above zero.
    P[0] = p.x, P[1] = p.y, P[2] = p.z, P[3] = std::max(l->range(), 1e-3f);
    D[0] = f.x, D[1] = f.y, D[2] = f.z, D[3] = std::cos(half);
    C[0] = c.r, C[1] = c.g, C[2] = c.b, C[3] = std::cos(half * 0.75f);
    // Takes the clamped range and angle, so the box matches the values sent to the shader.
    spotReach[i] = SpotReach(p, f, P[3], half, spotCorners + i * 9);
  }
  GLuint current = 0;
  // Switching variant loads the uniforms into the new program.
  auto use = [&](int features) {
    GLuint prog = dev->program(features);
    // Uniforms belong to a program, so a change to u does not reach the program in use until
    // `current` is reset. Going back to an earlier program loads everything again, which is one
    // reason to sort by state.
    if (prog == current) return;
    current = prog;
    glUseProgram(prog);
    auto at = [&](const char* name) { return dev->uniform(prog, name); };
    glUniform1i(at("u_mainTex"), 0);
    glUniformMatrix4fv(at("u_viewProj"), 1, GL_FALSE, &u.viewProj[0][0]);
    glUniformMatrix4fv(at("u_view"), 1, GL_FALSE, &u.view[0][0]);
    glUniform3f(at("u_ambient"), u.ambient.r, u.ambient.g, u.ambient.b);
    glUniform3f(at("u_lightDir"), u.sunDir.x, u.sunDir.y, u.sunDir.z);
    glUniform3f(at("u_lightColor"), u.sunColor.r, u.sunColor.g, u.sunColor.b);
    glUniform1i(at("u_spotCount"), u.spotCount);
    glUniform4fv(at("u_spotPos"), kMaxSpots, u.spotPos);
    glUniform4fv(at("u_spotDir"), kMaxSpots, u.spotDir);
    glUniform4fv(at("u_spotColor"), kMaxSpots, u.spotColor);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(at("u_fogColor"), fc.r, fc.g, fc.b);
    glUniform2f(at("u_fogRange"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
  };
  glActiveTexture(GL_TEXTURE0);

  const auto& quad = Primitives::Get(PrimitiveType::Quad);
  const auto& cube = Primitives::Get(PrimitiveType::Cube);
  static const auto particleMaterial = std::make_shared<Material>("Particles");
  static const auto particleMeshMaterial = std::make_shared<Material>("Standard");

  // Trails whose renderer is gone give their meshes back.
  for (auto it = impl_->trailMeshes.begin(); it != impl_->trailMeshes.end();) {
    // The list holds enabled trails only, so a trail that was merely switched off loses its mesh
    // too and gets a new one when it is next drawn.
    auto& list = RenderList<TrailRenderer>::items();
    if (std::find(list.begin(), list.end(), it->first) == list.end()) it = impl_->trailMeshes.erase(it);
    else ++it;
  }

  if (std::none_of(cameras.begin(), cameras.end(), [](Camera* c) { return !c->targetTexture(); })) {
    // Nothing draws to the screen: show black rather than whatever it held.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glFrontFace(GL_CW);  // clockwise fronts, as the world winds them
  auto depthReadLater = [&](const Camera* cam) {
    // Only the next camera with the same target matters; a null target stands for the screen. The
    // camera passed in must be in the list, since the search starts one past it.
    for (auto it = std::find(cameras.begin(), cameras.end(), cam) + 1; it != cameras.end(); ++it) {
      if ((*it)->targetTexture() == cam->targetTexture()) return (*it)->clearFlags() == CameraClearFlags::Nothing;
    }
    return false;
  };
  for (Camera* cam : cameras) {
    unsigned fbo = framebuffer;
    Vector2 size{static_cast<float>(width), static_cast<float>(height)};
    if (cam->targetTexture()) {
      fbo = cam->targetTexture()->framebuffer();
      size = {static_cast<float>(cam->targetTexture()->width()), static_cast<float>(cam->targetTexture()->height())};
    }
    Vector4 r = cam->rect();
    // Adding 0.5 before the cast rounds to the nearest pixel: a quarter of 1366 is 341.5 and gives
    // 342.
    int px = static_cast<int>(r.x * size.x + 0.5f), py = static_cast<int>(r.y * size.y + 0.5f);
    int pw = static_cast<int>(r.z * size.x + 0.5f), ph = static_cast<int>(r.w * size.y + 0.5f);
    // Also keeps the aspect ratio below from dividing by zero.
    if (pw <= 0 || ph <= 0) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(px, py, pw, ph);
    // glClear ignores the viewport but obeys the scissor box, which keeps a camera's clear inside
    // its own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(px, py, pw, ph);

    const Matrix4x4 view = cam->worldToCameraMatrix();
    const Matrix4x4 viewProj = cam->projectionMatrix(static_cast<float>(pw) / static_cast<float>(ph)) * view;
    const Frustum frustum(viewProj);
    const uint32_t mask = cam->cullingMask();
    const Vector3 camPos = cam->transform()->position();
    const Vector3 camFwd = cam->transform()->forward();
    const Quaternion camRot = cam->transform()->rotation();
    u.view = view;
    u.viewProj = viewProj;
    current = 0;  // new camera matrices: reload on first use

    auto& items = impl_->items;
    items.clear();
    // Distance along the view direction, not to the eye, so things on a plane parallel to the
    // screen have equal depth.
    auto depthOf = [&](const Vector3& p) { return glm::dot(p - camPos, camFwd); };
    auto push = [&](gfx::MeshGpu* mesh, size_t submesh, const Material& mat, GLuint tex, int order, float depth,
                    const Bounds& bounds, const Matrix4x4& model, const Color& tint, const Vector4& uvRect) {
      if (!mesh || submesh >= mesh->submeshes.size() || mesh->submeshes[submesh].second == 0) return;
      const bool lit = mat.lit(), opaque = mat.blendMode() == BlendMode::Opaque;
      bool spotLit = false;
      // Stops at the first spot whose box touches the bounds; unlit materials skip the test
      // altogether. The boxes are larger than the cones, so this may be true for something the
      // light does not reach.
      for (int s = 0; lit && !spotLit && s < u.spotCount; ++s) spotLit = bounds.Intersects(spotReach[s]);
      const bool inSpot = spotLit && opaque;
      Item it{mesh, mesh->submeshes[submesh].first, mesh->submeshes[submesh].second, tex, lit, mat.blendMode(),
              mat.renderQueue(), order, depth, inSpot, spotLit, {}};
      it.seq = static_cast<uint32_t>(items.size());
      if (!std::isfinite(it.depth)) it.depth = 0.0f;  // std::sort needs every pair of depths ordered
      PutMatrix(it.instance, model);
      PutColor(it.instance.tint, tint);
      it.instance.uvRect[0] = uvRect.x, it.instance.uvRect[1] = uvRect.y;
      it.instance.uvRect[2] = uvRect.z, it.instance.uvRect[3] = uvRect.w;
      items.push_back(it);
    };
    const Vector4 fullUv{0.0f, 0.0f, 1.0f, 1.0f};

    for (MeshRenderer* mr : RenderList<MeshRenderer>::items()) {
      if (!InWorld(mr, world_, mask)) continue;
      auto* filter = mr->GetComponent<MeshFilter>();
      if (!filter || !filter->sharedMesh() || mr->sharedMaterials().empty()) continue;
      Bounds b = mr->bounds();
      if (!frustum.Visible(b)) continue;
      gfx::MeshGpu* gpu = dev->Mesh(filter->sharedMesh());
      const auto& mats = mr->sharedMaterials();
      const Matrix4x4& model = mr->transform()->localToWorldMatrix();
      for (size_t s = 0; s < gpu->submeshes.size(); ++s) {
        // When there are fewer materials than submeshes the last one repeats: three submeshes with
        // two materials use 0, 1, 1. A null material leaves its submesh undrawn.
        const auto& m = mats[std::min(s, mats.size() - 1)];
        if (!m) continue;
        push(gpu, s, *m, TextureOf(m->mainTexture(), *dev), mr->sortingOrder(), depthOf(b.center), b, model, m->color(),
             fullUv);
      }
    }
    for (SpriteRenderer* sr : RenderList<SpriteRenderer>::items()) {
      if (!InWorld(sr, world_, mask) || !sr->sprite()) continue;
      Bounds b = sr->bounds();
      if (!frustum.Visible(b)) continue;
      const Material& m = *sr->sharedMaterial();
      std::shared_ptr<Texture> tex = sr->sprite()->texture();
      // All sprites share the quad mesh and select their part of the texture through uvRect, so
      // neighbours from one texture can go into a single call.
      push(dev->Mesh(quad), 0, m, TextureOf(tex, *dev), sr->sortingOrder(), depthOf(b.center), b, sr->quadMatrix(),
           sr->color() * m.color(), sr->sprite()->uvRect());
    }
    for (ParticleSystem* ps : RenderList<ParticleSystem>::items()) {
      if (!InWorld(ps, world_, mask) || ps->particleCount() == 0) continue;
      const bool meshes = ps->renderer.renderMode == ParticleSystemRenderMode::Mesh;
      const auto& mat = ps->renderer.material ? ps->renderer.material : meshes ? particleMeshMaterial : particleMaterial;
      gfx::MeshGpu* gpu = dev->Mesh(meshes ? (ps->renderer.mesh ? ps->renderer.mesh : cube) : quad);
      GLuint tex = TextureOf(mat->mainTexture(), *dev);
      const Matrix4x4 toWorld = ps->particleToWorld();
      const Color base = mat->color();
      for (const auto& p : ps->particles()) {
        float t = p.age / p.lifetime;
        float s = p.size * (ps->sizeOverLifetime.enabled ? ps->sizeOverLifetime.size.Evaluate(t) : 1.0f);
        Color c = p.color * base;
        if (ps->colorOverLifetime.enabled) c = c * ps->colorOverLifetime.color.Evaluate(t);
        Vector3 pos = Vector3(toWorld * Vector4(p.position, 1.0f));
        // The quad faces -z, so giving it the camera's rotation turns it towards the viewer, and
        // the particle's own angle then rolls it about the view axis. Only the position goes
        // through toWorld; the object's rotation and scale do not turn or resize the particle
        // itself.
        Quaternion rot = meshes ? Quat::AngleAxis(p.rotation, p.axis) : camRot * Quat::AngleAxis(p.rotation, V3::forward);
        // The box serves the spot test only, as particles are not culled one by one. Its half-size
        // of 0.9 times the scale covers a unit cube at any angle, whose half diagonal is 0.866.
        push(gpu, 0, *mat, tex, ps->sortingOrder(), depthOf(pos), Bounds{pos, Vector3(s * 0.9f)}, TRS(pos, rot, Vector3(s)),
             c, fullUv);
      }
    }
    for (TrailRenderer* tr : RenderList<TrailRenderer>::items()) {
      if (!InWorld(tr, world_, mask)) continue;
      auto& mesh = impl_->trailMeshes[tr];
      if (!mesh) mesh = std::make_shared<MeshData>();
      // The strip depends on the eye position, so it is rebuilt for each camera. Its vertices are
      // already in world space, hence the identity matrix below.
      if (!tr->BuildMesh(camPos, *mesh)) continue;
      const Material& m = *tr->sharedMaterial();
      push(dev->Mesh(mesh), 0, m, TextureOf(m.mainTexture(), *dev), tr->sortingOrder(), depthOf(mesh->bounds().center),
           mesh->bounds(), Matrix4x4(1.0f), m.color(), fullUv);
    }

    // A depth clear has no effect while depth writes are masked off.
    glDepthMask(GL_TRUE);
    switch (cam->clearFlags()) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor: {
        Color bg = cam->backgroundColor();
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClearFlags::Depth:
        // Clearing depth costs a pass over the whole buffer: a camera that draws nothing skips it
        // unless a later one draws over this depth without clearing its own.
        if (!items.empty() || depthReadLater(cam)) glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing: break;
    }

    // Opaque work grouped by batch; blended work back to front within its queue and order.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      // From queue 2500 on, items sort by order and then far to near: order 0 at depth 12, order 0
      // at depth 5, order 1 at depth 20. Below it sorting order plays no part and equal state is
      // brought together. The draw loop uses the same limit to place the spot pass.
      const bool blended = a.queue >= 2500;
      if (!blended) {
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.first != b.first) return a.first < b.first;
        if (a.lit != b.lit) return a.lit < b.lit;
        if (a.depth != b.depth) return a.depth < b.depth;  // near first: hidden fragments fail the depth test early
        return a.seq < b.seq;
      }
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.seq < b.seq;
    });
    // Instance k in the buffer belongs to items[k], and draws find their data by that index. The
    // list must therefore keep its order from here on; the spot pass reuses the same upload.
    auto& inst = impl_->instances;
    inst.clear();
    for (const Item& it : items) inst.push_back(it.instance);
    dev->UploadInstances(inst);

    // The spots' box on screen; nothing to add when none shows.
    const PixelRect viewport{px, py, px + pw, py + ph};
    PixelRect spotRect{0, 0, 0, 0};
    for (int sp = 0; sp < u.spotCount; ++sp) {
      PixelRect r = ScreenRect(spotCorners + sp * 9, 9, viewProj, viewport);
      if (r.empty()) continue;
      // One rectangle surrounds all spots: spans of 100 to 200 and 500 to 600 become 100 to 600.
      spotRect = spotRect.empty() ? r
                                  : PixelRect{std::min(spotRect.x0, r.x0), std::min(spotRect.y0, r.y0),
                                              std::max(spotRect.x1, r.x1), std::max(spotRect.y1, r.y1)};
    }

    // -1 matches no blend mode and forces the state to be set at the next draw.
    int blendState = -1;
    // Draws items i up to but not including j, which must be one batch, as state and index range
    // are taken from item i. The index offset is in bytes: a first index of 36 becomes 144.
    auto draw = [&](size_t i, size_t j, int features) {
      const Item& it = items[i];
      // Lit surfaces are closed shells; sprites, particles and trails are seen from both sides.
      if (it.lit) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
      use(features | (it.texture != dev->whiteTexture() ? gfx::kTextured : 0) | (RenderSettings::fog ? gfx::kFog : 0));
      glBindTexture(GL_TEXTURE_2D, it.texture);
      dev->BindInstances(it.mesh->vao, i);
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(it.count), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(it.first) * sizeof(uint32_t)),
                              static_cast<GLsizei>(j - i));
      ++dev->drawCalls;
    };
    // Adds the spots' light onto the opaque surfaces drawn so far, where each is the one seen.
    auto spotPass = [&](size_t end) {
      if (spotRect.empty()) return;
      glScissor(spotRect.x0, spotRect.y0, spotRect.x1 - spotRect.x0, spotRect.y1 - spotRect.y0);
      glEnable(GL_BLEND);
      // Colour is added to what is there, while the target's alpha is left as it was.
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      // Only fragments at exactly the stored depth pass, so hidden surfaces get no light. This
      // needs the spot variant to compute the same vertex positions as the variant that drew the
      // surface first.
      glDepthFunc(GL_EQUAL);
      for (size_t i = 0; i < end;) {
        // Items out of reach split a batch: if only 3, 4 and 7 of ten are in a spot, two calls
        // result, for 3 to 4 and for 7.
        if (!items[i].inSpot) {
          ++i;
          continue;
        }
        size_t j = i + 1;
        while (j < end && items[j].inSpot && SameBatch(items[i], items[j])) ++j;
        draw(i, j, gfx::kSpots);
        i = j;
      }
      glDepthFunc(GL_LESS);
      glScissor(px, py, pw, ph);
      // Blending and depth writes were changed without the draw loop's knowledge, so its
      // remembered state is void.
      blendState = -1;
    };
    bool spotsAdded = u.spotCount == 0;
    for (size_t i = 0; i < items.size();) {
      size_t j = i + 1;
      while (j < items.size() && SameBatch(items[i], items[j])) ++j;
      const Item& it = items[i];
      // The spots' light has to be on the opaque surfaces before blended ones cover them. It is
      // added once per camera, just before the first item of queue 2500 or above, or after the
      // loop when there is none.
      if (!spotsAdded && it.queue >= 2500) {
        spotPass(i);
        spotsAdded = true;
      }
      if (static_cast<int>(it.blend) != blendState) {
        blendState = static_cast<int>(it.blend);
        if (it.blend == BlendMode::Opaque) {
          glDisable(GL_BLEND);
          glDepthMask(GL_TRUE);
        } else {
          glEnable(GL_BLEND);
          glBlendFunc(GL_SRC_ALPHA, it.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
          // Blended surfaces are still tested against depth but do not write it, so they cannot
          // cut holes into others drawn after them.
          glDepthMask(GL_FALSE);
        }
      }
      // Blended surfaces take the spots' light in their own draw (nothing is drawn over them), and
      // only those within a spot's reach pay for its shader.
      bool spotsHere = false;
      // One item within reach is enough to give the whole batch the spot variant, since a batch is
      // a single call.
      for (size_t k = i; it.blend != BlendMode::Opaque && !spotsHere && k < j; ++k) spotsHere = items[k].spotLit;
      draw(i, j, (it.lit ? gfx::kLit : 0) | (spotsHere ? gfx::kSpots : 0));
      i = j;
    }
    if (!spotsAdded) spotPass(items.size());
    // The next frame's black clear and any overlay start from these settings; a scissor box or
    // depth mask left on would restrict later clears.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
  }
  glBindVertexArray(0);

  if (!impl_->overlays.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Overlays cover the whole target, whatever rectangles the cameras used, and appear in
    // captures as well as on screen.
    for (auto& [id, overlay] : impl_->overlays) dev->drawCalls += overlay(width, height);
  }
  // A camera or an overlay may have left another framebuffer bound; the caller gets its own target
  // back.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  dev->CollectMeshes();
  drawCalls_ = dev->drawCalls;
}

}  // namespace engine
