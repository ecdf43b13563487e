/*
 * Draws the batched triangles of canvases with OpenGL. Begin has Ready build the GL objects, then
 * sets the blend state and the uniforms that stay fixed for the frame; DrawCanvas streams one
 * canvas into the shared buffers and issues a draw per non-empty batch; End puts the depth state
 * back. The calls go in that order, because DrawCanvas relies on the vertex array and sampler
 * units that Begin leaves set. The GL names held here belong to the context of display_, and
 * PageTexture keeps the glyph textures in step with the atlas.
 */
#include "engine/ui/UIRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Positions come in target pixels and are mapped to clip space: on a target 800 wide, x = 600
// gives 600 / 800 * 2 - 1 = 0.5. The version line is missing on purpose, as Ready puts it in
// front.
const char* kVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_slot;
uniform vec2 u_target;
out vec2 v_uv;
out vec4 v_color;
out float v_slot;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_slot = a_slot;
  gl_Position = vec4(a_pos / u_target * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Software rasterisers run both sides of a branch, so every sampler in the shader is read for
// every pixel: each batch takes the variant with just as many samplers as it binds.
const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_slot;
uniform sampler2D u_tex0;
#if SLOTS > 1
uniform sampler2D u_tex1;
#endif
#if SLOTS > 2
uniform sampler2D u_tex2;
#endif
#if SLOTS > 3
uniform sampler2D u_tex3;
#endif
uniform vec4 u_coverage;
out vec4 o_color;
void main() {
  vec4 t;
  float cov;
#if SLOTS == 1
  t = texture(u_tex0, v_uv); cov = u_coverage.x;
#else
  if (v_slot < 0.5) { t = texture(u_tex0, v_uv); cov = u_coverage.x; }
#if SLOTS == 2
  else { t = texture(u_tex1, v_uv); cov = u_coverage.y; }
#else
  else if (v_slot < 1.5) { t = texture(u_tex1, v_uv); cov = u_coverage.y; }
#if SLOTS == 3
  else { t = texture(u_tex2, v_uv); cov = u_coverage.z; }
#else
  else if (v_slot < 2.5) { t = texture(u_tex2, v_uv); cov = u_coverage.z; }
  else { t = texture(u_tex3, v_uv); cov = u_coverage.w; }
#endif
#endif
#endif
  if (cov > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  o_color = t * v_color;
}
)";

// Returns 0 on failure, with the start of the driver's log in error and the shader object already
// deleted, so the caller has nothing to clean up for it.
GLuint Compile(GLenum kind, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Deletes the programs only. Each entry is reset, so a half-built set can be released and a second
// call does nothing; the zero in program_ then turns DrawCanvas and End into no-ops.
void UIRenderer::Release() {
  for (Program& p : programs_) {
    if (p.name) glDeleteProgram(p.name);
    p = Program{};
  }
  program_ = 0;
}

// GL names mean something only in the context that made them; under another display the same
// numbers could be that context's own objects, so nothing is deleted then.
UIRenderer::~UIRenderer() {
  if (!display_ || Display::current() != display_) return;
  Release();
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteTextures(1, &white_);
  for (auto& p : pages_)
    if (p.name) glDeleteTextures(1, &p.name);
}

// Drops the names without deleting them, since their context is no longer the current one.
// Clearing failed_ gives the new context its own try at the shaders.
void UIRenderer::Forget() {
  for (Program& p : programs_) p = Program{};
  program_ = vao_ = vbo_ = ibo_ = white_ = 0;
  pages_.clear();
  failed_ = false;
}

// Builds everything on the first call in a context; later calls stop at the program_ test. A
// failure is remembered, so a shader that does not build is logged once and not every frame.
bool UIRenderer::Ready() {
  const Display* d = Display::current();
  if (!d) return false;
  if (d != display_) {
    Forget();  // names of another context
    display_ = d;
  }
  if (program_) return true;
  if (failed_) return false;
  // The version directive has to come first in a shader, and GLSL ES has no default float
  // precision in fragment shaders.
  const std::string head = d->gles() ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
  for (int n = 0; n < kSlots; ++n) {
    Program& p = programs_[n];
    std::string error;
    // Entry n samples n + 1 textures: n = 1 compiles with SLOTS 2 and lands in programs_[1].
    const std::string fragment = head + "#define SLOTS " + std::to_string(n + 1) + "\n" + kFragment;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + kVertex, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!vs || !fs) {
      if (vs) glDeleteShader(vs);
      Log::Error("ui: shader does not compile: " + error);
      Release();
      failed_ = true;
      return false;
    }
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, fs);
    glLinkProgram(p.name);
    // A shader still attached to a program is only marked here; GL frees it together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok) {
      Log::Error("ui: shader does not link");
      Release();
      failed_ = true;
      return false;
    }
    p.target = glGetUniformLocation(p.name, "u_target");
    p.coverage = glGetUniformLocation(p.name, "u_coverage");
    for (int i = 0; i <= n; ++i) p.tex[i] = glGetUniformLocation(p.name, ("u_tex" + std::to_string(i)).c_str());
  }
  // Set only after all the variants have linked, so a nonzero program_ means that every entry can
  // be used.
  program_ = programs_[kSlots - 1].name;

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding is stored in the vertex array, while the vertex buffer is captured by
  // each attribute pointer call below. Both must therefore be bound before those calls.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  using V = Canvas::Vertex;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, u)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, slot)));
  glBindVertexArray(0);

  // One white texel lets untextured batches use the same shaders, as multiplying by it leaves the
  // vertex colour unchanged. The filter must be set, because the default one expects mipmaps.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// Creates or refreshes the texture of a page as needed and may bind it on the active unit, so the
// caller selects the unit first. A page number out of range gives the white texel.
unsigned UIRenderer::PageTexture(int page) {
  GlyphAtlas& atlas = Text::atlas();
  if (page < 0 || page >= atlas.pageCount()) return white_;
  if (pages_.size() < static_cast<size_t>(atlas.pageCount())) pages_.resize(static_cast<size_t>(atlas.pageCount()));
  Page& p = pages_[static_cast<size_t>(page)];
  const auto& src = atlas.page(page);
  const int size = atlas.pageSize();
  if (!p.name) {
    glGenTextures(1, &p.name);
    glBindTexture(GL_TEXTURE_2D, p.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    p.version = ~0ull;
  }
  // The whole page is sent again when its version or the atlas generation differs from the last
  // upload.
  if (p.version != src.version || p.generation != atlas.generation()) {
    glBindTexture(GL_TEXTURE_2D, p.name);
    // Rows are packed at one byte a texel; the default alignment of 4 would misread page sizes
    // that are not multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, src.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    p.version = src.version;
    p.generation = atlas.generation();
  }
  return p.name;
}

void UIRenderer::Begin(int width, int height) {
  width_ = width, height_ = height;
  if (!Ready()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha is added with factor one so that the target gathers coverage: 0.5 over 0.5 gives 0.5 +
  // 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glViewport(0, 0, width, height);
  // Uniforms belong to a program, so each variant needs the size and its sampler units.
  for (int n = 0; n < kSlots; ++n) {
    const Program& p = programs_[n];
    glUseProgram(p.name);
    glUniform2f(p.target, static_cast<float>(width), static_cast<float>(height));
    for (int i = 0; i <= n; ++i) glUniform1i(p.tex[i], i);
  }
  glBindVertexArray(vao_);
}

int UIRenderer::DrawCanvas(const Canvas& canvas) {
  if (!program_) return 0;
  const auto& v = canvas.vertices();
  const auto& idx = canvas.indices();
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Canvas::Vertex)), v.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STREAM_DRAW);
  int calls = 0;
  for (const auto& b : canvas.batches()) {
    if (b.indexCount == 0) continue;
    float coverage[4] = {0, 0, 0, 0};
    // A batch without textures still takes one slot, filled with the white texel.
    const int slots = std::clamp(b.textureCount, 1, kSlots);
    for (int i = 0; i < slots; ++i) {
      // Uploads bind on the active unit: select this slot's unit first.
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      GLuint name = white_;
      if (i < b.textureCount) {
        const UITexture& t = b.textures[i];
        if (t.texture) {
          name = t.texture->nativeHandle();
          if (!name) name = white_;
        } else if (t.glyphPage >= 0) {
          name = PageTexture(t.glyphPage);
          // Marks the slot as a glyph page: the shader then reads red as alpha over white.
          coverage[i] = 1.0f;
        }
      }
      glBindTexture(GL_TEXTURE_2D, name);
    }
    const Program& p = programs_[slots - 1];
    glUseProgram(p.name);
    glUniform4fv(p.coverage, 1, coverage);
    // The last argument is a byte offset into the bound index buffer: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    ++calls;
  }
  return calls;
}

void UIRenderer::End() {
  if (!program_) return;
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::ui
