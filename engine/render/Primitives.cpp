/*
 * Builds the built-in meshes by code and hands them out either as one shared copy per type or as a
 * fresh one. Get and Create both end in Build, which appends corners, normals and texture
 * coordinates through AddFace, AddTriangle or its own loops, collects indices in a separate list,
 * and passes that list to the mesh once all vertices exist. The shared copies sit in a static
 * table inside Get, filled on first request, and Find reaches the same copies through a name
 * table.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// One flat quad: u = cross(n, v) makes the winding face outward along n.
void AddFace(MeshData& m, std::vector<uint32_t>& tris, Vector3 c, Vector3 n, Vector3 v, float halfU, float halfV) {
  // The axis v must have unit length and stand at right angles to n, or the face is skewed. For n
  // = (0,0,-1) and v = (0,1,0), u is (1,0,0), so the corners run bottom left, top left, top right,
  // bottom right as seen from -z.
  Vector3 u = glm::cross(n, v);
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  Vector3 corners[4] = {c - u * halfU - v * halfV, c - u * halfU + v * halfV, c + u * halfU + v * halfV,
                        c + u * halfU - v * halfV};
  Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    m.vertices.push_back(corners[i]);
    m.normals.push_back(n);
    m.uv.push_back(uvs[i]);
  }
  tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The caller must pass the corners clockwise as seen from outside, since the normal follows from
// their order. Each triangle gets three vertices of its own, which keeps the shading flat, and
// texture coordinates are x and z moved by 0.5.
void AddTriangle(MeshData& m, std::vector<uint32_t>& tris, Vector3 a, Vector3 b, Vector3 c) {
  Vector3 n = V3::Normalize(glm::cross(b - a, c - a));
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (const Vector3& p : {a, b, c}) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back({p.x + 0.5f, p.z + 0.5f});
  }
  tris.insert(tris.end(), {base, base + 1, base + 2});
}

std::shared_ptr<MeshData> Build(PrimitiveType type) {
  auto m = std::make_shared<MeshData>();
  std::vector<uint32_t> tris;
  switch (type) {
    case PrimitiveType::Cube:
      AddFace(*m, tris, {0, 0, -0.5f}, {0, 0, -1}, {0, 1, 0}, 0.5f, 0.5f);
      AddFace(*m, tris, {0, 0, 0.5f}, {0, 0, 1}, {0, 1, 0}, 0.5f, 0.5f);
      AddFace(*m, tris, {-0.5f, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 0.5f, 0.5f);
      AddFace(*m, tris, {0.5f, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f, 0.5f);
      AddFace(*m, tris, {0, 0.5f, 0}, {0, 1, 0}, {0, 0, 1}, 0.5f, 0.5f);
      AddFace(*m, tris, {0, -0.5f, 0}, {0, -1, 0}, {0, 0, -1}, 0.5f, 0.5f);
      break;
    case PrimitiveType::Quad:
      AddFace(*m, tris, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.5f, 0.5f);
      break;
    case PrimitiveType::Plane:
      AddFace(*m, tris, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5.0f, 5.0f);
      break;
    case PrimitiveType::Wedge: {
      // Full height at z = -0.5, down to nothing at z = +0.5.
      Vector3 a{-0.5f, -0.5f, -0.5f}, b{0.5f, -0.5f, -0.5f}, c{0.5f, -0.5f, 0.5f}, d{-0.5f, -0.5f, 0.5f};
      Vector3 e{-0.5f, 0.5f, -0.5f}, f{0.5f, 0.5f, -0.5f};
      AddFace(*m, tris, {0, 0, -0.5f}, {0, 0, -1}, {0, 1, 0}, 0.5f, 0.5f);
      AddFace(*m, tris, {0, -0.5f, 0}, {0, -1, 0}, {0, 0, -1}, 0.5f, 0.5f);
      AddTriangle(*m, tris, e, d, c);  // slope
      AddTriangle(*m, tris, e, c, f);
      AddTriangle(*m, tris, a, d, e);  // left side
      AddTriangle(*m, tris, b, f, c);  // right side
      break;
    }
    case PrimitiveType::Sphere: {
      // Every one of the 96 cells has four vertices of its own, 384 in all, and its four corners
      // share a single texture coordinate.
      const int rings = 8, segments = 12;
      auto point = [&](int r, int s) {
        float theta = Mathf::PI * r / rings, phi = 2.0f * Mathf::PI * s / segments;
        return Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) * 0.5f;
      };
      for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
          // Row r runs from the pole at y = +0.5 (r = 0) to the one at y = -0.5 (r = 8). At r = 0
          // the points p00 and p01 coincide, so that row's first triangle would have no area and
          // is left out.
          Vector3 p00 = point(r, s), p01 = point(r, s + 1), p10 = point(r + 1, s), p11 = point(r + 1, s + 1);
          uint32_t base = static_cast<uint32_t>(m->vertices.size());
          for (const Vector3& p : {p00, p01, p11, p10}) {
            m->vertices.push_back(p);
            m->normals.push_back(V3::Normalize(p));
            m->uv.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
          }
          // Seen from outside, going around in +phi turns clockwise in the left-handed world.
          if (r > 0) tris.insert(tris.end(), {base, base + 1, base + 2});
          // In the last row p10 and p11 meet at the lower pole, so the second triangle is dropped
          // there. That leaves 168 triangles.
          if (r < rings - 1) tris.insert(tris.end(), {base, base + 2, base + 3});
        }
      break;
    }
    case PrimitiveType::LowSphere: {
      // Shared vertices: smooth normals agree at every seam, and each vertex is shaded once.
      const int rings = 6, segments = 8;
      // Both loops include their end value, giving 7 x 9 = 63 vertices. Column 8 lies on column 0
      // but carries u = 1 instead of 0, so a texture does not run backwards across the last
      // segment.
      for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
          float theta = Mathf::PI * r / rings, phi = 2.0f * Mathf::PI * s / segments;
          Vector3 p = Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) * 0.5f;
          m->vertices.push_back(p);
          m->normals.push_back(V3::Normalize(p));
          m->uv.push_back({static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
      auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
      for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
          if (r > 0) tris.insert(tris.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1)});
          if (r < rings - 1) tris.insert(tris.end(), {at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        }
      break;
    }
    case PrimitiveType::Cylinder: {
      const int segments = 12;
      for (int s = 0; s < segments; ++s) {
        float a0 = 2.0f * Mathf::PI * s / segments, a1 = 2.0f * Mathf::PI * (s + 1) / segments;
        // d0 and d1 lie on the rim at height 0; adding top or bottom moves them to y = +1 or -1,
        // for a height of 2.
        Vector3 d0{std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f}, d1{std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f};
        Vector3 top{0, 1, 0}, bottom{0, -1, 0};
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        for (const Vector3& p : {d0 + bottom, d0 + top, d1 + top, d1 + bottom}) {
          m->vertices.push_back(p);
          m->normals.push_back(V3::Normalize(Vector3(p.x, 0, p.z)));
          m->uv.push_back({static_cast<float>(s) / segments, p.y > 0 ? 1.0f : 0.0f});
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        // The caps are fans of separate triangles around the axis. The bottom one names the rim
        // points in the opposite order so that it faces down.
        AddTriangle(*m, tris, top, d1 + top, d0 + top);
        AddTriangle(*m, tris, bottom, d0 + bottom, d1 + bottom);
      }
      break;
    }
  }
  // Indices and bounds both come after the last vertex, as the bounds are computed from the
  // finished mesh.
  m->SetTriangles(std::move(tris));
  m->RecalculateBounds();
  return m;
}

}  // namespace

const std::shared_ptr<MeshData>& Primitives::Get(PrimitiveType type) {
  // The table has one slot per PrimitiveType and is indexed by its value, so a new enumerator
  // needs a larger table. The returned reference stays valid because the table is static, and a
  // change to the mesh shows for every holder.
  static std::array<std::shared_ptr<MeshData>, 7> shared;
  auto& slot = shared[static_cast<size_t>(type)];
  if (!slot) slot = Build(type);
  return slot;
}

std::shared_ptr<MeshData> Primitives::Find(std::string_view name) {
  static const std::pair<std::string_view, PrimitiveType> names[] = {
      {"Cube", PrimitiveType::Cube},     {"Quad", PrimitiveType::Quad},         {"Plane", PrimitiveType::Plane},
      {"Sphere", PrimitiveType::Sphere}, {"Cylinder", PrimitiveType::Cylinder}, {"Wedge", PrimitiveType::Wedge},
      {"LowSphere", PrimitiveType::LowSphere}};
  // Names must match exactly, including case: "cube" finds nothing.
  for (const auto& [n, t] : names)
    if (n == name) return Get(t);
  return nullptr;
}

std::shared_ptr<MeshData> Primitives::Create(PrimitiveType type) { return Build(type); }

}  // namespace engine
