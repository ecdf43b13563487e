#pragma once
// The GL side of the renderer (included by the renderer's own .cpp files only): the device that
// owns shaders, uploaded meshes and the per-frame instance buffer of the current context.

#include <epoxy/gl.h>

#include <cstdint>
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

class Device {
 public:
  /// Needs a current GL 3.3 core or GLES 3.0 context.
  explicit Device(bool gles);
  ~Device();

  static Device* Current();
  /// Changes with each new context, so GL names of an old one are never deleted in a new one.
  static uint64_t Generation();

  bool ok() const { return program_ != 0; }
  bool gles() const { return gles_; }
  GLuint program() const { return program_; }
  GLint uniform(const char* name) const;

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
  static bool CompileProgram(bool gles, const char* vertex, const char* fragment, GLuint& program, std::string& error);
  static const char* VertexSource();
  static const char* FragmentSource();

 private:
  bool gles_;
  GLuint program_ = 0;
  GLuint instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint white_ = 0;
  mutable std::unordered_map<std::string, GLint> uniforms_;
  std::unordered_map<const MeshData*, MeshGpu> meshes_;
};

}  // namespace engine::gfx
