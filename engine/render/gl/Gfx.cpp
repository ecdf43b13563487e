/*
 * Holds the GL objects that drawing needs and the shader sources they are built from. A Device
 * compiles every shader variant when constructed and then becomes the current one. For a draw,
 * Mesh uploads or reuses a vertex array with the per-vertex attributes 0 to 3, and BindInstances
 * points attributes 4 to 9 of that array into the shared instance buffer, which UploadInstances
 * must have filled first. CollectMeshes later frees uploads that went unused. All but the plain
 * getters need the device's context to be current.
 */
#include "engine/render/gl/Gfx.h"

#include <cstddef>

#include "engine/core/Log.h"

namespace engine::gfx {
namespace {

// Not owned: the constructor sets it and the destructor clears it.
Device* g_device = nullptr;
// Raised when a device is made and again when it ends: the first runs as 1, the next as 3.
// Generation() gives 0 while there is no device, a number that no live device has.
uint64_t g_generation = 0;

// Written once for both GL 3.3 core and GLES 3.0: the version line is put in front at load.
const char* kVertex = R"(
// The spot pass adds light where the plain pass drew, matched by an equal depth test: both must
// place every vertex exactly alike.
invariant gl_Position;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_tint;
layout(location = 9) in vec4 a_uvRect;

uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform vec3 u_ambient;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;

uniform vec2 u_fogRange;

out vec4 v_color;
#ifdef TEXTURED
out vec2 v_uv;
#endif
#ifdef SPOTS
out vec3 v_worldPos;
out vec3 v_normal;
#ifdef LIT
out vec3 v_light;
#endif
#ifdef FOG
out float v_depth;
#endif
#elif defined(FOG)
out float v_fog;
#endif

void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_color = a_color * a_tint;
#ifdef TEXTURED
  v_uv = a_uvRect.xy + a_uv * a_uvRect.zw;
#endif
#if defined(LIT) || defined(SPOTS)
  // Inverse-transpose of a rotation-and-scale matrix without the inverse: R S^-1 n = M (n / s^2).
  vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
  vec3 n = normalize(mat3(model) * (a_normal / max(s2, vec3(1e-12))));
#endif
#ifdef LIT
  // Flat low-poly faces: the sun and the ambient light are the same over a face, so they are
  // lit per vertex; fill rate is what software rasterisers lack.
  vec3 light = u_ambient + u_lightColor * max(dot(n, -u_lightDir), 0.0);
#endif
#ifdef FOG
  float depth = -(u_view * world).z;
#endif
#ifdef SPOTS
  v_normal = n;
  v_worldPos = world.xyz;
#ifdef LIT
  v_light = light;
#endif
#ifdef FOG
  v_depth = depth;
#endif
#else
  // Without spots the light is the same over a face: it is folded into the colour, so that each
  // pixel interpolates and computes the least. The fog's factor is linear in depth until it is
  // clamped, which only the pixel can do.
#ifdef LIT
  v_color.rgb *= light;
#endif
#ifdef FOG
  v_fog = (u_fogRange.y - depth) / max(u_fogRange.y - u_fogRange.x, 1e-4);
#endif
#endif
  gl_Position = u_viewProj * world;
}
)";

// A spot's range is in u_spotPos.w, and the cosines between which its cone fades in are in
// u_spotDir.w and u_spotColor.w; the first must be the smaller, as smoothstep is undefined
// otherwise. Directions must have unit length for the dot product to be a cosine. At half the
// range r is 1 - 0.25 = 0.75, and squared it leaves about 0.56 of the light. Fog runs from
// u_fogRange.x to u_fogRange.y: with 10 and 50, a depth of 20 keeps 30 / 40 = 0.75 of the surface
// colour.
const char* kFragment = R"(
const int kMaxSpots = 8;
uniform sampler2D u_mainTex;
uniform int u_spotCount;
uniform vec4 u_spotPos[kMaxSpots];
uniform vec4 u_spotDir[kMaxSpots];
uniform vec4 u_spotColor[kMaxSpots];
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;

in vec4 v_color;
#ifdef TEXTURED
in vec2 v_uv;
#endif
#ifdef SPOTS
in vec3 v_worldPos;
in vec3 v_normal;
#ifdef LIT
in vec3 v_light;
#endif
#ifdef FOG
in float v_depth;
#endif
#elif defined(FOG)
in float v_fog;
#endif
out vec4 o_color;

void main() {
  vec4 albedo = v_color;
#ifdef TEXTURED
  albedo *= texture(u_mainTex, v_uv);
#endif
#ifndef SPOTS
#ifdef FOG
  albedo.rgb = mix(u_fogColor, albedo.rgb, clamp(v_fog, 0.0, 1.0));
#endif
  o_color = albedo;
#else
  vec3 rgb = albedo.rgb;
#ifdef LIT
  vec3 light = v_light;
#else
  vec3 light = vec3(0.0);  // the spot pass: only what the spots add
#endif
  vec3 n = normalize(v_normal);
  for (int i = 0; i < kMaxSpots; ++i) {
    if (i >= u_spotCount) break;
    vec3 toLight = u_spotPos[i].xyz - v_worldPos;
    float d = length(toLight);
    vec3 l = toLight / max(d, 1e-4);
    float r = clamp(1.0 - (d * d) / (u_spotPos[i].w * u_spotPos[i].w), 0.0, 1.0);
    float cone = smoothstep(u_spotDir[i].w, u_spotColor[i].w, dot(-l, u_spotDir[i].xyz));
    light += u_spotColor[i].rgb * max(dot(n, l), 0.0) * r * r * cone;
  }
  rgb *= light;
#ifdef FOG
  float f = clamp((u_fogRange.y - v_depth) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
#ifndef LIT
  rgb *= f;  // added onto a fogged picture: the fog's own colour is there already
#else
  rgb = mix(u_fogColor, rgb, f);
#endif
#endif
  o_color = vec4(rgb, albedo.a);
#endif
}
)";

// GLSL wants the version line before anything else, so the defines follow it. GLES has no default
// float precision in fragment shaders, hence the precision lines.
std::string WithVersion(bool gles, const std::string& defines, const char* body) {
  return std::string(gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n") +
         defines + body;
}

// Turns the feature bits into the names the sources test: 5 is kLit and kSpots, giving LIT and
// SPOTS.
std::string Defines(int features) {
  std::string d;
  if (features & kLit) d += "#define LIT\n";
  if (features & kTextured) d += "#define TEXTURED\n";
  if (features & kSpots) d += "#define SPOTS\n";
  if (features & kFog) d += "#define FOG\n";
  return d;
}

// On failure the shader is deleted and `out` stays untouched, so the caller has nothing to free.
bool CompileStage(GLenum kind, const std::string& source, GLuint& out, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    glDeleteShader(s);
    return false;
  }
  out = s;
  return true;
}

// Position 3, normal 3, texture coordinate 2, colour 4. Mesh() writes and binds them at float
// offsets 0, 3, 6 and 8, which must change together with this number.
constexpr int kFloatsPerVertex = 12;

}  // namespace

const char* Device::VertexSource() { return kVertex; }
const char* Device::FragmentSource() { return kFragment; }

// Writes `program` only on success; each failing path frees what was made before it.
bool Device::CompileProgram(bool gles, int features, const char* vertex, const char* fragment, GLuint& program,
                            std::string& error) {
  GLuint vs = 0, fs = 0;
  const std::string defines = Defines(features);
  if (!CompileStage(GL_VERTEX_SHADER, WithVersion(gles, defines, vertex), vs, error)) return false;
  if (!CompileStage(GL_FRAGMENT_SHADER, WithVersion(gles, defines, fragment), fs, error)) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // The shaders are still attached, so GL only marks them and frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(p);
    return false;
  }
  program = p;
  return true;
}

Device::Device(bool gles) : gles_(gles) {
  ++g_generation;
  // Every variant is compiled up front: a failure shows at once, and no frame stalls later.
  ok_ = true;
  for (int f = 0; f < kVariants; ++f) {
    std::string error;
    if (!CompileProgram(gles, f, kVertex, kFragment, programs_[f], error)) {
      Log::Error("renderer: the shaders do not compile (" + Defines(f) + "): " + error);
      programs_[f] = 0;
      ok_ = false;
    }
  }
  glGenBuffers(1, &instanceVbo_);
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const unsigned char px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter expects mipmaps; with a single level the texture would be
  // incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Meshes without colours read this constant instead of an array.
  glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
  g_device = this;
}

// The context must still be current here, or the deletes would not reach its objects.
Device::~Device() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteTextures(1, &white_);
  for (GLuint p : programs_)
    if (p) glDeleteProgram(p);
  // A device made later may already have taken this place and must keep it.
  if (g_device == this) g_device = nullptr;
  ++g_generation;  // names of this context are dead from now on
}

Device* Device::Current() { return g_device; }
uint64_t Device::Generation() { return g_device ? g_generation : 0; }

// Locations differ between programs, so the program is part of the key. A name the variant lacks
// is cached too, as -1, which GL ignores when a uniform is set.
GLint Device::uniform(GLuint program, const char* name) const {
  auto key = std::make_pair(program, std::string(name));
  auto it = uniforms_.find(key);
  if (it != uniforms_.end()) return it->second;
  GLint loc = glGetUniformLocation(program, name);
  uniforms_.emplace(std::move(key), loc);
  return loc;
}

// The pointer stays valid while the map grows, but only until CollectMeshes erases the entry, so
// it should not be kept across that call.
MeshGpu* Device::Mesh(const std::shared_ptr<const MeshData>& mesh) {
  if (!mesh) return nullptr;
  MeshGpu& m = meshes_[mesh.get()];
  // The weak pointer of a freed mesh locks to null and so differs. Storing a version one above the
  // new mesh's makes the comparison below fail and forces an upload.
  if (m.vao != 0 && m.source.lock() != mesh) {
    // Another mesh now lives at the address of a freed one.
    m.version = mesh->version() + 1;
  }
  // Set before the early return, so that unchanged meshes also count as used for CollectMeshes.
  m.used = true;
  if (m.vao != 0 && m.version == mesh->version()) return &m;
  if (m.vao == 0) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  m.source = mesh;
  m.version = mesh->version();

  const size_t n = mesh->vertices.size();
  // Trails are uploaded every frame: the staging lists keep their room.
  static std::vector<float> data;
  static std::vector<uint32_t> indices;
  data.resize(n * kFloatsPerVertex);
  // A list counts only when it has one entry per vertex; otherwise the loop fills in an upward
  // normal, a zero coordinate or white.
  const bool hasNormals = mesh->normals.size() == n, hasUv = mesh->uv.size() == n, hasColors = mesh->colors.size() == n;
  for (size_t i = 0; i < n; ++i) {
    float* v = &data[i * kFloatsPerVertex];
    const Vector3& p = mesh->vertices[i];
    Vector3 nn = hasNormals ? mesh->normals[i] : Vector3(0, 1, 0);
    Vector2 uv = hasUv ? mesh->uv[i] : Vector2(0.0f);
    Color c = hasColors ? mesh->colors[i] : Color::white();
    v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
    v[6] = uv.x, v[7] = uv.y, v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
  }
  indices.clear();
  m.submeshes.clear();
  for (const auto& tris : mesh->submeshes) {
    uint32_t first = static_cast<uint32_t>(indices.size());
    // An index beyond the vertices becomes 0, so the GPU does not read past the buffer: with 4
    // vertices, 7 turns into 0.
    for (uint32_t idx : tris) indices.push_back(idx < n ? idx : 0);
    // All submeshes share one index buffer: two with 6 and 3 indices become (0, 6) and (6, 3).
    m.submeshes.emplace_back(first, static_cast<uint32_t>(tris.size()));
  }

  // Bound first, because the vertex array records the attribute pointers and the index buffer
  // bound after it.
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_DYNAMIC_DRAW);
  // Attributes 4 to 9 advance once per instance instead of once per vertex. The array remembers
  // this; BindInstances enables them and sets their pointers.
  for (GLuint a = 4; a <= 9; ++a) glVertexAttribDivisor(a, 1);
  // Unbound so that a later index buffer binding cannot change this array.
  glBindVertexArray(0);
  return &m;
}

// An upload survives if Mesh() was asked for it since the previous call and its mesh still lives.
// Clearing the flag starts the next period, so calling this twice in a row frees everything.
void Device::CollectMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    MeshGpu& m = it->second;
    if (!m.used || m.source.expired()) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
      it = meshes_.erase(it);
    } else {
      m.used = false;
      ++it;
    }
  }
}

// Replaces the whole contents, so draws that use the earlier list must be issued before. An
// instance takes 96 bytes: 100 of them need 9600, and a buffer too small for that grows to 19200.
// It never shrinks.
void Device::UploadInstances(const std::vector<Instance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  size_t bytes = instances.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// GL 3.3 and GLES 3.0 have no draw call with a base instance, so the pointers are moved instead:
// for first = 10 the matrix starts at byte 960, the tint at 1024 and the rectangle at 1040. The
// vertex array stays bound for the draw.
void Device::BindInstances(GLuint vao, size_t first) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei stride = sizeof(Instance);
  const size_t base = first * sizeof(Instance);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(4 + i);
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, tint)));
  glEnableVertexAttribArray(9);
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, uvRect)));
}

}  // namespace engine::gfx
