/*
 * Opens the one SDL window with its GL context and carries events and pictures between it and the
 * engine. Create builds the window, context, device and picture target in that order, and the
 * destructor takes them down in reverse. Each frame, PumpEvents turns SDL events into Input calls
 * and pause changes, the scene is drawn into the picture target, and Present copies that target
 * into the window between black bars. Pointer positions are mapped back through the same picture
 * rectangle, so it has to follow each change of window size.
 */
#include "engine/render/Display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyFinger.h"
#include "engine/input/Screen.h"
#include "engine/render/Letterbox.h"
#include "engine/render/gl/Gfx.h"

namespace engine {
namespace {
// Set by the constructor and cleared by the destructor; Create refuses to open a second display
// while it is set.
Display* g_display = nullptr;
}

struct Display::Impl {
  DisplayOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<gfx::Device> device;
  // GL names of the picture target; an fbo of 0 means it has not been made yet.
  GLuint fbo = 0, colorRb = 0, depthRb = 0;
  int width = 0, height = 0;  // the picture
  int drawableWidth = 0, drawableHeight = 0;
  PictureRect picture;
  bool closed = false;
  bool focused = true;
  bool minimized = false;
  bool paused = false;
  std::function<void(bool)> pauseHandler;
  // SDL's finger ids mapped to the small slot numbers that Input is given; an entry lives from
  // finger down to finger up.
  std::map<SDL_FingerID, int> fingers;
  KeyFinger keyFinger;
  WindowPlacement windowed;  // the last place out of fullscreen

  // The picture is drawn into its own target and shown between bars, so that whatever the
  // window's shape the scene and the interface keep the reference shape.
  void MakeTarget(int w, int h) {
    // Resize and maximize events can report the same size again, so the target is rebuilt only
    // when the picture's size really differs. The GL context must be current here.
    if (fbo && w == width && h == height) return;
    if (fbo) {
      glDeleteFramebuffers(1, &fbo);
      glDeleteRenderbuffers(1, &colorRb);
      glDeleteRenderbuffers(1, &depthRb);
    }
    width = w, height = h;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    glGenRenderbuffers(1, &depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("display: picture target incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The engine's screen size is that of the picture, not of the window, so layout and camera
    // aspect leave the bars out.
    Screen::SetSize(width, height);
  }

  void UpdateSize() {
    if (options.offscreen) return;
    // The order matters: the drawable's pixels decide the picture rectangle, and the rectangle
    // decides the target's size.
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    picture = FitPicture(drawableWidth, drawableHeight);
    MakeTarget(picture.width, picture.height);
    RememberPlacement();
  }

  void RememberPlacement() {
    // In these states the window's geometry is not the one to come back to, so the last normal
    // placement is kept.
    if (options.offscreen ||
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
      return;
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(window, &x, &y);
    // The position is the inside's, while a window is placed by its frame: without the
    // decorations a reopened window would creep down by its title bar each time.
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    // With the inside at (100, 130), a left border of 4 and a title bar of 30, (96, 100) is
    // stored.
    windowed.x = x - left, windowed.y = y - top;
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
  }

  // A window point to picture pixels; `inside` whether it falls on the picture.
  Vector2 WindowToScreen(int x, int y, bool* inside = nullptr) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    // Mouse events come in window units, which on high-DPI screens are larger than pixels: in an
    // 800 wide window with a 1600 wide drawable, x 100 becomes 200. The max keeps a zero-sized
    // window from dividing by zero.
    float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(drawableHeight) / static_cast<float>(std::max(wh, 1));
    return DrawableToPicture(picture, drawableHeight, {x * sx, y * sy}, inside);
  }

  void UpdatePause() {
    bool p = !focused || minimized;
    // Only a change goes further, so the handler hears of each pause and each resume once, however
    // many window events arrive. The new state is stored and held input let go before the handler
    // runs, so it sees both settled.
    if (p == paused) return;
    paused = p;
    if (p) {
      Input::CancelAll();  // a finger held while the window goes away is let go
      keyFinger.Release();
    }
    if (pauseHandler) pauseHandler(p);
  }

  void ToggleFullscreen() {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this test recognises
    // both kinds.
    const bool on = !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      Log::Warning(std::string("display: cannot switch fullscreen: ") + SDL_GetError());
  }

  void Key(const SDL_KeyboardEvent& k, bool down) {
    const SDL_Keycode sym = k.keysym.sym;
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    if (down && (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))) {
      ToggleFullscreen();
      return;
    }
    // Space acts twice: it drives the key finger here and is also queued as an ordinary key below.
    if (sym == SDLK_SPACE) keyFinger.Space(down);
    // Letter keys with a modifier belong to the desktop, not the game.
    const bool plain = (k.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
    KeyCode key = sym == SDLK_SPACE                           ? KeyCode::Space
                  : sym == SDLK_ESCAPE || sym == SDLK_AC_BACK ? KeyCode::Escape
                  : sym == SDLK_RETURN                        ? KeyCode::Return
                  : sym == SDLK_m && plain                    ? KeyCode::M
                  : sym == SDLK_p && plain                    ? KeyCode::P
                                                              : KeyCode::None;
    if (key != KeyCode::None) Input::QueueKey(key, down);
  }

  int FingerSlot(SDL_FingerID id, bool create) {
    auto it = fingers.find(id);
    if (it != fingers.end()) return it->second;
    // Moves and releases do not create an entry; -1 tells the caller that this finger was never
    // accepted.
    if (!create) return -1;
    int slot = 0;
    // Looks for the lowest slot that no finger holds: with 0 and 2 taken it stops at 1. The break
    // comes before the increment, so the slot found is the one stored.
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
  // A video driver named in the environment wins over the choices made here, and the check for a
  // display is skipped too.
  if (!options.offscreen && !std::getenv("SDL_VIDEODRIVER")) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing.
    if (!(x11 && *x11) && !(wayland && *wayland)) {
      // Without a display SDL would quietly fall back to an invisible window.
      Log::Error("display: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); use --headless");
      return nullptr;
    }
    // Asking for the one that is there keeps SDL from probing the other and printing its failure.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
  }
  // SDL can imitate touches from the mouse and mouse events from touches. Both are turned off so
  // one press does not arrive through two paths.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("display: cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  // Context attributes take effect only if they are set before the window and context are created.
  // The request is GLES 3.0 or core GL 3.3.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  int w = std::max(1, options.width), h = std::max(1, options.height);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.offscreen) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect usable;
    const bool desktopKnown = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0;
    if (const auto& place = options.placement) {
      // A remembered size is raised to at least 16 a side, then cut to the usable desktop when
      // that is known.
      w = std::max(16, place->width), h = std::max(16, place->height);
      if (desktopKnown) w = std::min(w, usable.w), h = std::min(h, usable.h);
      // A place off every desktop (a screen since unplugged) is forgotten.
      if (place->x && place->y && desktopKnown) {
        // Grows into the box around all the displays. The saved position is used only if at least
        // 64x64 of the window would lie inside it; otherwise the window is centred.
        SDL_Rect all{0, 0, 0, 0};
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
          SDL_Rect b;
          if (SDL_GetDisplayBounds(i, &b) == 0) SDL_UnionRect(&all, &b, &all);
        }
        SDL_Rect window{*place->x, *place->y, w, h}, overlap;
        if (SDL_IntersectRect(&window, &all, &overlap) && overlap.w >= 64 && overlap.h >= 64)
          x = *place->x, y = *place->y;
      }
      if (place->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (desktopKnown) {
      // Keep the portrait shape and leave room for the title bar.
      float fit = std::min({1.0f, usable.h * 0.9f / h, usable.w * 0.9f / w});
      // For 1080x1920 on a usable area of 1920x1000 the height limits: 900 / 1920 is 0.46875,
      // which gives 506x900. The 1.0 in the minimum keeps a small window from being enlarged.
      w = std::max(1, static_cast<int>(w * fit));
      h = std::max(1, static_cast<int>(h * fit));
    }
  }
  // A first value for placement(). A window that starts in fullscreen skips RememberPlacement, so
  // this size stays until it is seen windowed.
  impl->windowed = {std::nullopt, std::nullopt, w, h, false};
  impl->window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
  // From here each failure undoes by hand what has been made so far, newest first, because no
  // Display exists yet whose destructor could do it.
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
  // The device is made only after the context is current, and it goes before the context on
  // failure.
  impl->device = std::make_unique<gfx::Device>(options.gles);
  if (!impl->device->ok()) {
    impl->device.reset();
    SDL_GL_DeleteContext(impl->context);
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }

  if (options.offscreen) {
    // UpdateSize does nothing offscreen, so the target takes the requested size directly, at least
    // 1 a side.
    impl->MakeTarget(std::max(1, options.width), std::max(1, options.height));
  } else {
    impl->UpdateSize();
  }
  Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
  return std::unique_ptr<Display>(new Display(std::move(impl)));
}

Display::~Display() {
  // The GL objects and the device have to go while the context still exists; the window and the
  // video system follow it.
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

// Empties SDL's queue and returns false once a quit or close has been seen. The closed flag is not
// reset, so later calls return false as well.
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
          case SDL_WINDOWEVENT_MOVED: d.RememberPlacement(); break;
          default: break;
        }
        // Checked after each window event, once focus and minimized are up to date. An offscreen
        // display is left out, so its hidden window's lack of focus does not pause the game.
        if (!d.options.offscreen) d.UpdatePause();
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) d.keyFinger.MouseMove(d.WindowToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        bool inside = true;
        Vector2 at = d.WindowToScreen(e.button.x, e.button.y, &inside);
        if (down && !inside) break;  // a press on the bars is off the screen; a release always counts
        if (e.button.button == SDL_BUTTON_LEFT) {
          // The left button goes through the key finger, which also takes the mouse's movement and
          // Space; other buttons are queued directly, the right one as 1 and the rest as 2.
          d.keyFinger.MouseButton(down, at);
        } else {
          Input::QueueMouseMove(at);
          Input::QueueMouseButton(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2, down);
        }
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Input::SetTouchSupported(true);
        bool inside = true;
        // SDL gives finger positions as fractions of the window, so they are scaled by the
        // drawable and need no window-unit step: 0.25 of 1600 is pixel 400.
        Vector2 pos = DrawableToPicture(d.picture, d.drawableHeight,
                                        {e.tfinger.x * d.drawableWidth, e.tfinger.y * d.drawableHeight}, &inside);
        if (e.type == SDL_FINGERDOWN && !inside) break;
        int slot = d.FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        // A finger that went down on the bars has no slot, so its later moves and its release are
        // dropped here.
        if (slot < 0) break;
        auto action = e.type == SDL_FINGERDOWN ? Input::TouchAction::Down
                      : e.type == SDL_FINGERUP ? Input::TouchAction::Up
                                               : Input::TouchAction::Move;
        Input::QueueTouch(slot, action, pos);
        // The slot is freed only after the release is queued, and the next finger down may take it
        // again.
        if (e.type == SDL_FINGERUP) d.fingers.erase(e.tfinger.fingerId);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat is dropped, so holding a key gives one press and one release.
        if (!e.key.repeat) d.Key(e.key, e.type == SDL_KEYDOWN);
        break;
      default: break;
    }
  }
  return !d.closed;
}

void Display::Present() {
  Impl& d = *impl_;
  if (d.options.offscreen) return;
  const PictureRect& r = d.picture;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Scissoring limits both the clear and the blit; left on from scene drawing, it would cut the
  // bars or the picture.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, d.drawableWidth, d.drawableHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d.fbo);
  // The target was made with the picture's own width and height, so this copies pixel for pixel
  // and nearest filtering loses nothing.
  glBlitFramebuffer(0, 0, d.width, d.height, r.x, r.y, r.x + r.width, r.y + r.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(d.window);
}

void Display::setFullscreen(bool on) {
  // ToggleFullscreen only flips the current state, so it is called just when the wanted state
  // differs.
  if (!impl_->options.offscreen && on != fullscreen()) impl_->ToggleFullscreen();
}

bool Display::fullscreen() const {
  return !impl_->options.offscreen && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

WindowPlacement Display::placement() const {
  WindowPlacement p = impl_->windowed;
  // Joins the last windowed rectangle with the live fullscreen state, so a window closed in
  // fullscreen still knows its windowed size.
  p.fullscreen = fullscreen();
  return p;
}

bool Display::offscreen() const { return impl_->options.offscreen; }
bool Display::gles() const { return impl_->options.gles; }
bool Display::paused() const { return impl_->paused; }
void Display::setPauseHandler(std::function<void(bool)> handler) { impl_->pauseHandler = std::move(handler); }
int Display::width() const { return impl_->width; }
int Display::height() const { return impl_->height; }
unsigned Display::screenFramebuffer() const { return impl_->fbo; }

std::vector<unsigned char> Display::ReadScreenPixels() const {
  // Four bytes a pixel, so 100x50 takes 20000. The cast comes first so the product is computed in
  // size_t rather than int.
  std::vector<unsigned char> px(static_cast<size_t>(impl_->width) * impl_->height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL returns the bottom row first, and callers that want the top row first have to flip the
  // result. The pack alignment of 1 means no padding between rows, which the buffer's size relies
  // on.
  glReadPixels(0, 0, impl_->width, impl_->height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

}  // namespace engine
