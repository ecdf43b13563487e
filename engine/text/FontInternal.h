#pragma once
// The library handles behind a Font; only the text module's own sources include this.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>

#include "engine/text/Font.h"

namespace engine {

struct Font::Impl {
  hb_blob_t* blob = nullptr;  // the mapped file, shared by both libraries
  hb_face_t* hbFace = nullptr;
  hb_font_t* hbFont = nullptr;  // scaled to units per em
  FT_Face ftFace = nullptr;
  int ftPixelSize = 0;  // size last set on ftFace
  std::string family;

  ~Impl();
};

}  // namespace engine
