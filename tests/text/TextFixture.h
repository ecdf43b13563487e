/*
 * Gives the text tests their fonts, settings and small measurements. The font helpers draw on one
 * library that lives for the whole run, so a face loaded for one test is reused by the next. Tests
 * start from Settings, change the fields they need and pass the result to the layout.
 */
#pragma once
// Fonts shared by the text tests: the game's own descriptions from the assets folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/text/Font.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace text_testing {

inline engine::FontLibrary& Library() {
  // Built on the first call, from the assets folder three levels above the test data.
  static engine::FontLibrary library(std::string(CROSSWAY_TEST_DATA) + "/../../../assets/Font");
  return library;
}

inline std::shared_ptr<engine::Font> Latin() { return Library().Default(); }
inline std::shared_ptr<engine::Font> Arabic() { return Library().Get("STC-Regular"); }
inline std::shared_ptr<engine::Font> Chinese() { return Library().Get("HYXiaoBoHuaBaoHeiW"); }
inline std::shared_ptr<engine::Font> Japanese() { return Library().Get("FOT-NewRodinProN-B"); }

inline engine::TextSettings Settings(std::shared_ptr<engine::Font> font, float width = 0, float height = 0,
                                     float size = 32) {
  engine::TextSettings s;
  s.font = std::move(font);
  s.width = width;
  s.height = height;
  s.fontSize = size;
  return s;
}

/// Widest line of a text laid out without a width limit.
inline float WidthOf(const std::string& text, const engine::TextSettings& base) {
  // Works on a copy: width 0 lifts the limit, and best fit is off so that the font size stays as
  // given.
  engine::TextSettings s = base;
  s.width = 0;
  s.bestFit = false;
  return engine::TextLayout::Layout(text, s).textWidth;
}

// The index at which each line begins, which shows where the text was broken.
inline std::vector<int> LineStarts(const engine::TextLayoutResult& r) {
  std::vector<int> out;
  for (const auto& l : r.lines) out.push_back(l.startCharIdx);
  return out;
}

}  // namespace text_testing
