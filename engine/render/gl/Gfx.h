#pragma once
// The GL side of the renderer (included by the renderer's own .cpp files only): the device that
// owns shaders, uploaded meshes and the per-frame instance buffer of the current context.

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/MeshData.h"

namespace engine::gfx {

/// One per instanced draw: model matrix columns, tint, texture rectangle.
struct Instance {
  float model[16];
  float tint[4];
  float uvRect[4];
};

struct MeshGpu {
  std::weak_ptr<const MeshData> source;
  uint32_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, index count
  bool used = false;
};

/// Shader variants: each pixel does only the work its draw needs. Spots without the sun's light
/// is the spot pass: the light of the spots alone, added onto opaque surfaces already drawn.
enum Feature { kLit = 1, kTextured = 2, kSpots = 4, kFog = 8 };
constexpr int kVariants = 16;

class Device {
 public:
  /// Needs a current GL 3.3 core or GLES 3.0 context.
  explicit Device(bool gles);
  ~Device();

  static Device* Current();
  /// Changes with each new context, so GL names of an old one are never deleted in a new one.
  static uint64_t Generation();

  bool ok() const { return ok_; }
  bool gles() const { return gles_; }
  GLuint program(int features) const { return programs_[features & (kVariants - 1)]; }
  GLint uniform(GLuint program, const char* name) const;

  /// The uploaded copy of a mesh, refreshed when its version changed.
  MeshGpu* Mesh(const std::shared_ptr<const MeshData>& mesh);
  /// Frees the uploads of meshes that are gone or were not drawn since the last call.
  void CollectMeshes();

  /// Sends the frame's instances; draws then pick them by index.
  void UploadInstances(const std::vector<Instance>& instances);
  void BindInstances(GLuint vao, size_t firstInstance);

  GLuint whiteTexture() const { return white_; }

  int drawCalls = 0;

  /// Compiles the shader sources as they are loaded (a version line for the context kind);
  /// false and the compiler's message on failure.
  static bool CompileProgram(bool gles, int features, const char* vertex, const char* fragment, GLuint& program,
                             std::string& error);
  static const char* VertexSource();
  static const char* FragmentSource();

 private:
  bool gles_;
  bool ok_ = false;
  GLuint programs_[kVariants] = {};
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint white_ = 0;
  mutable std::map<std::pair<GLuint, std::string>, GLint> uniforms_;
  std::unordered_map<const MeshData*, MeshGpu> meshes_;
};

}  // namespace engine::gfx
