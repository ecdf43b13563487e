#include "engine/render/Display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/gl/Gfx.h"

namespace engine {
namespace {
Display* g_display = nullptr;
}

struct Display::Impl {
  DisplayOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<gfx::Device> device;
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  int width = 0, height = 0;
  bool closed = false;
  bool focused = true;
  bool minimized = false;
  bool paused = false;
  std::function<void(bool)> pauseHandler;
  std::map<SDL_FingerID, int> fingers;

  void UpdateSize() {
    if (options.offscreen) return;
    SDL_GL_GetDrawableSize(window, &width, &height);
    Screen::SetSize(width, height);
  }

  Vector2 WindowToScreen(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    float sx = static_cast<float>(width) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(height) / static_cast<float>(std::max(wh, 1));
    return {x * sx, static_cast<float>(height) - y * sy};
  }

  void UpdatePause() {
    bool p = !focused || minimized;
    if (p == paused) return;
    paused = p;
    if (p) Input::CancelAll();  // a finger held while the window goes away is let go
    if (pauseHandler) pauseHandler(p);
  }

  int FingerSlot(SDL_FingerID id, bool create) {
    auto it = fingers.find(id);
    if (it != fingers.end()) return it->second;
    if (!create) return -1;
    int slot = 0;
    for (bool taken = true; taken; ++slot) {
      taken = false;
      for (auto& [k, v] : fingers) taken = taken || v == slot;
      if (!taken) break;
    }
    fingers[id] = slot;
    return slot;
  }
};

Display::Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { g_display = this; }

Display* Display::current() { return g_display; }

std::unique_ptr<Display> Display::Create(const DisplayOptions& options) {
  if (g_display) {
    Log::Error("display: one is already open");
    return nullptr;
  }
  // No X server on headless machines: SDL's offscreen driver gives a GL context without one.
  if (options.offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (!options.offscreen && !std::getenv("SDL_VIDEODRIVER")) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) {
      // Without a display SDL would quietly fall back to an invisible window.
      Log::Error("display: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); use --headless");
      return nullptr;
    }
    // Asking for the one that is there keeps SDL from probing the other and printing its failure.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
  }
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("display: cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  int w = std::max(1, options.width), h = std::max(1, options.height);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.offscreen) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
      // Keep the portrait shape and leave room for the title bar.
      float fit = std::min({1.0f, usable.h * 0.9f / h, usable.w * 0.9f / w});
      w = std::max(1, static_cast<int>(w * fit));
      h = std::max(1, static_cast<int>(h * fit));
    }
  }
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!impl->window) {
    Log::Error(std::string("display: cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    Log::Error(std::string("display: cannot create a ") + (options.gles ? "GLES 3.0" : "GL 3.3 core") +
               " context: " + SDL_GetError());
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  if (!options.offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  impl->device = std::make_unique<gfx::Device>(options.gles);
  if (!impl->device->ok()) {
    impl->device.reset();
    SDL_GL_DeleteContext(impl->context);
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }

  if (options.offscreen) {
    impl->width = std::max(1, options.width);
    impl->height = std::max(1, options.height);
    glGenFramebuffers(1, &impl->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, impl->fbo);
    glGenRenderbuffers(1, &impl->colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, impl->colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, impl->width, impl->height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl->colorRb);
    glGenRenderbuffers(1, &impl->depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, impl->depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, impl->width, impl->height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, impl->depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("display: offscreen target incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Screen::SetSize(impl->width, impl->height);
  } else {
    impl->UpdateSize();
  }
  Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
  return std::unique_ptr<Display>(new Display(std::move(impl)));
}

Display::~Display() {
  if (impl_->fbo) {
    glDeleteFramebuffers(1, &impl_->fbo);
    glDeleteRenderbuffers(1, &impl_->colorRb);
    glDeleteRenderbuffers(1, &impl_->depthRb);
  }
  impl_->device.reset();
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (g_display == this) g_display = nullptr;
}

bool Display::PumpEvents() {
  Impl& d = *impl_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: d.closed = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: d.closed = true; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: d.focused = false; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: d.focused = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: d.minimized = true; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: d.minimized = false; break;
          case SDL_WINDOWEVENT_SIZE_CHANGED: d.UpdateSize(); break;
          default: break;
        }
        if (!d.options.offscreen) d.UpdatePause();
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) Input::QueueMouseMove(d.WindowToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        Input::QueueMouseMove(d.WindowToScreen(e.button.x, e.button.y));
        Input::QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Input::SetTouchSupported(true);
        int slot = d.FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        Vector2 pos{e.tfinger.x * d.width, (1.0f - e.tfinger.y) * d.height};
        auto action = e.type == SDL_FINGERDOWN ? Input::TouchAction::Down
                      : e.type == SDL_FINGERUP ? Input::TouchAction::Up
                                               : Input::TouchAction::Move;
        Input::QueueTouch(slot, action, pos);
        if (e.type == SDL_FINGERUP) d.fingers.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        KeyCode key = e.key.keysym.sym == SDLK_SPACE    ? KeyCode::Space
                      : e.key.keysym.sym == SDLK_ESCAPE ? KeyCode::Escape
                      : e.key.keysym.sym == SDLK_RETURN ? KeyCode::Return
                                                        : KeyCode::None;
        if (key != KeyCode::None) Input::QueueKey(key, e.type == SDL_KEYDOWN);
        break;
      }
      default: break;
    }
  }
  return !d.closed;
}

void Display::Present() {
  if (!impl_->options.offscreen) SDL_GL_SwapWindow(impl_->window);
}

bool Display::offscreen() const { return impl_->options.offscreen; }
bool Display::gles() const { return impl_->options.gles; }
bool Display::paused() const { return impl_->paused; }
void Display::setPauseHandler(std::function<void(bool)> handler) { impl_->pauseHandler = std::move(handler); }
int Display::width() const { return impl_->width; }
int Display::height() const { return impl_->height; }
unsigned Display::screenFramebuffer() const { return impl_->fbo; }

std::vector<unsigned char> Display::ReadScreenPixels() const {
  std::vector<unsigned char> px(static_cast<size_t>(impl_->width) * impl_->height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, impl_->width, impl_->height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

}  // namespace engine
