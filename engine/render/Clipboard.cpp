/*
 * Passes text to and from SDL's clipboard, or a string local to the process while SDL's video
 * system is not running.
 */
#include "engine/render/Clipboard.h"

#include <SDL.h>

namespace engine::Clipboard {
namespace {

std::string& ProcessClipboard() {
  static std::string text;
  return text;
}

}  // namespace

bool SetText(const std::string& text, std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    ProcessClipboard() = text;
    return true;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  return true;
}

std::string GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return ProcessClipboard();
  // SDL hands over a buffer the caller must release with SDL_free, so the text is copied out
  // first.
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace engine::Clipboard
