/*
 * Turns a string into positioned, coloured glyph quads. Colour tags are parsed into a flat list of
 * characters, each paragraph is shaped into runs with HarfBuzz after FriBidi has assigned
 * direction levels, lines are broken on the measured advances, and the glyphs of each line are
 * placed. Shaping and breaking use the font units of the primary face, so one shaped text can be
 * wrapped at several sizes. Layout does the whole job; Build puts a cache of the last result in
 * front of it.
 */
#include "engine/text/TextLayout.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/text/Font.h"
#include "engine/text/FontInternal.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

struct Char {
  char32_t cp;
  int src;   // code point index in the source text
  int byte;  // byte offset in the source text
  Color color;
};

bool NamedColor(std::string_view name, Color& out) {
  struct Named {
    const char* name;
    Color color;
  };
  static const Named table[] = {{"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()},
                                {"green", Color::green()}, {"blue", Color::blue()},   {"yellow", Color::yellow()},
                                {"orange", {1.0f, 0.65f, 0.0f, 1.0f}}};
  for (const auto& n : table)
    if (name == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

/// If a colour tag starts at byte i, its length and (for an opening tag) its colour.
size_t MatchTag(const std::string& s, size_t i, bool& opening, Color& color) {
  static constexpr std::string_view kOpen = "<color=";
  static constexpr std::string_view kClose = "</color>";
  const std::string_view rest(s.data() + i, s.size() - i);
  if (rest.substr(0, kClose.size()) == kClose) {
    opening = false;
    return kClose.size();
  }
  if (rest.substr(0, kOpen.size()) != kOpen) return 0;
  const size_t end = rest.find('>', kOpen.size());
  if (end == std::string_view::npos || end > kOpen.size() + 16) return 0;
  std::string value(rest.substr(kOpen.size(), end - kOpen.size()));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (!(value.starts_with("#") && Color::TryParseHtml(value.c_str(), color)) && !NamedColor(value, color)) return 0;
  opening = true;
  return end + 1;
}

// Keeps open colours on a stack, so a closing tag restores the enclosing colour. The source index
// advances over tags and carriage returns too: a red opening tag of 11 bytes, the letter A and the
// 8-byte closing tag give one character with source index 11 and a source count of 20.
std::vector<Char> ParseText(const std::string& text, bool rich, const Color& base, int& sourceCount) {
  std::vector<Char> out;
  out.reserve(text.size());
  std::vector<Color> stack;
  int src = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      bool opening = false;
      Color c;
      if (size_t n = MatchTag(text, i, opening, c)) {
        // The tag's alpha is multiplied by the base alpha, so fading the whole text fades its
        // coloured parts as well. A closing tag without an opener is dropped from the text and
        // changes nothing.
        if (opening)
          stack.push_back({c.r, c.g, c.b, c.a * base.a});
        else if (!stack.empty())
          stack.pop_back();
        src += static_cast<int>(n);  // tags are ASCII: one code point per byte
        i += n;
        continue;
      }
    }
    const int byte = static_cast<int>(i);
    char32_t cp = Utf8::Decode(text, i);
    if (cp != U'\r') out.push_back({cp, src, byte, stack.empty() ? base : stack.back()});
    ++src;
  }
  sourceCount = src;
  return out;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x00A0 || c == 0x200B; }

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

/// Characters a line must not start with.
bool IsClosingPunct(char32_t c) {
  static constexpr char32_t list[] = U"，。、；：？！）」』】》〉〕］｝”’・ー…‥ゝゞヽヾぁぃぅぇぉっゃゅょァィゥェォッャュョ,.!?;:)]}%";
  return std::find(std::begin(list), std::end(list) - 1, c) != std::end(list) - 1;
}
/// Characters a line must not end with.
bool IsOpeningPunct(char32_t c) {
  static constexpr char32_t list[] = U"（「『【《〈〔［｛“‘([{";
  return std::find(std::begin(list), std::end(list) - 1, c) != std::end(list) - 1;
}

// A break goes after the last space, so spaces stay with the line they end. CJK characters may be
// parted from any neighbour, Latin included, unless that would strand punctuation on the wrong
// side.
bool CanBreakBefore(char32_t prev, char32_t cur) {
  if (IsSpace(cur)) return false;
  if (IsSpace(prev)) return true;
  if (IsCjk(prev) || IsCjk(cur)) return !IsClosingPunct(cur) && !IsOpeningPunct(prev);
  return false;
}

struct Glyph {
  uint32_t id;
  int cluster;  // index into the paragraph
  int advance, xOffset, yOffset;  // font units
};

// A stretch with one level, face and script, shaped in one HarfBuzz call. The face is borrowed:
// the font and its fallback chain must outlive the run.
struct Run {
  int start, end;  // paragraph indices
  int level;
  const Font* face;
  std::vector<Glyph> glyphs;  // in display order (right to left runs come reversed)
};

struct Paragraph {
  int begin, end;  // indices into the characters
  int level;
  std::vector<Run> runs;
  // Indexed in logical order, which lets BreakLines measure a span without shaping again. When
  // several characters merge into one cluster, the first one carries the whole advance and the
  // others hold 0.
  std::vector<float> advance;  // per character, font units
};

// Unlike the indices in Run, these count from the start of the whole text. The gap between
// visibleEnd and end holds trailing spaces, which the width leaves out.
struct LineSpan {
  int paragraph;
  int begin, end, visibleEnd;  // character indices
  float width;  // font units
};

// Created once and reused for each run; as it is shared, shaping must not run on two threads at
// the same time.
hb_buffer_t* SharedBuffer() {
  static hb_buffer_t* buffer = hb_buffer_create();
  return buffer;
}

hb_script_t ScriptOf(char32_t c) { return hb_unicode_script(hb_unicode_funcs_get_default(), c); }
bool IsNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Gives each character a direction level, a face and a script, then shapes each stretch of
// neighbours that agree on the three. The range excludes the line feed; an empty one comes back
// without runs.
Paragraph Shape(const std::vector<Char>& chars, int begin, int end, const Font& font, TextDirection direction) {
  Paragraph p{begin, end, 0, {}, {}};
  const int n = end - begin;
  p.advance.assign(static_cast<size_t>(n), 0.0f);
  if (n == 0) return p;
  std::vector<uint32_t> cps(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) cps[i] = chars[begin + i].cp == U'\t' ? U' ' : chars[begin + i].cp;

  std::vector<FriBidiLevel> levels(static_cast<size_t>(n), 0);
  if (direction != TextDirection::Visual) {
    std::vector<FriBidiCharType> types(static_cast<size_t>(n));
    std::vector<FriBidiBracketType> brackets(static_cast<size_t>(n));
    fribidi_get_bidi_types(cps.data(), n, types.data());
    fribidi_get_bracket_types(cps.data(), n, types.data(), brackets.data());
    FriBidiParType base = direction == TextDirection::RightToLeft  ? FRIBIDI_PAR_RTL
                          : direction == TextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                    : FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0)
      std::fill(levels.begin(), levels.end(), 0);
    p.level = FRIBIDI_DIR_TO_LEVEL(base);
  }

  // Faces and scripts per character; neutral characters stay with their neighbours.
  std::vector<const Font*> faces(static_cast<size_t>(n));
  std::vector<hb_script_t> scripts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const hb_script_t s = ScriptOf(cps[i]);
    scripts[i] = s;
    // A space between two Arabic words stays in the Arabic face if that face has one; asking
    // FaceFor could return to the primary face and cut the run in two.
    if (i > 0 && IsNeutralScript(s) && faces[i - 1]->HasCharacter(cps[i]))
      faces[i] = faces[i - 1];
    else
      faces[i] = font.FaceFor(cps[i]);
  }
  // Neutral characters take the script of the text before them; leading ones are still common
  // after this pass and take what follows in the backward pass. In "12 ab" the digits and the
  // space end up Latin. A paragraph of neutrals alone stays common.
  hb_script_t last = HB_SCRIPT_COMMON;
  for (int i = 0; i < n; ++i) {
    if (IsNeutralScript(scripts[i]))
      scripts[i] = last;
    else
      last = scripts[i];
  }
  last = HB_SCRIPT_COMMON;
  for (int i = n - 1; i >= 0; --i) {
    if (scripts[i] == HB_SCRIPT_COMMON)
      scripts[i] = last;
    else
      last = scripts[i];
  }

  hb_buffer_t* buf = SharedBuffer();
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && levels[j] == levels[i] && faces[j] == faces[i] && scripts[j] == scripts[i]) ++j;
    Run run{i, j, levels[i], faces[i], {}};
    hb_buffer_clear_contents(buf);
    // Passing the whole paragraph with an offset gives HarfBuzz the context around the run, so
    // Arabic letters can join across its edges. It also makes the cluster values paragraph
    // indices.
    hb_buffer_add_codepoints(buf, cps.data(), n, static_cast<unsigned>(i), j - i);
    hb_buffer_set_direction(buf, (levels[i] & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, scripts[i]);
    hb_buffer_set_language(buf, hb_language_get_default());
    hb_buffer_set_cluster_level(buf, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_shape(run.face->impl().hbFont, buf, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    // With a primary face of 1000 units per em and a fallback of 2048, an advance of 1024 becomes
    // 500.
    const float toPrimary = static_cast<float>(font.unitsPerEm()) / static_cast<float>(run.face->unitsPerEm());
    run.glyphs.reserve(count);
    for (unsigned g = 0; g < count; ++g) {
      const int cluster = static_cast<int>(info[g].cluster);
      // Positions in the primary face's units, so one scale serves every glyph.
      const int adv = static_cast<int>(std::lround(pos[g].x_advance * toPrimary));
      run.glyphs.push_back({info[g].codepoint, cluster, adv, static_cast<int>(std::lround(pos[g].x_offset * toPrimary)),
                            static_cast<int>(std::lround(pos[g].y_offset * toPrimary))});
      if (cluster >= 0 && cluster < n) p.advance[cluster] += static_cast<float>(adv);
    }
    p.runs.push_back(std::move(run));
    i = j;
  }
  return p;
}

/// Greedy line breaking of one paragraph at `maxWidth` (font units; <= 0: no limit).
void BreakLines(const std::vector<Char>& chars, const Paragraph& p, int paragraphIndex, float maxWidth,
                std::vector<LineSpan>& out, bool& overflow) {
  const int n = p.end - p.begin;
  auto visibleEndOf = [&](int b, int e) {
    while (e > b && IsSpace(chars[p.begin + e - 1].cp)) --e;
    return e;
  };
  auto widthOf = [&](int b, int e) {
    float w = 0;
    for (int k = b; k < e; ++k) w += p.advance[k];
    return w;
  };
  auto push = [&](int b, int e) {
    const int ve = visibleEndOf(b, e);
    out.push_back({paragraphIndex, p.begin + b, p.begin + e, p.begin + ve, widthOf(b, ve)});
  };
  // An empty paragraph still yields a line, so blank lines take up height.
  if (n == 0 || maxWidth <= 0.0f) {
    push(0, n);
    if (maxWidth > 0.0f && out.back().width > maxWidth) overflow = true;
    return;
  }
  int lineStart = 0;
  float width = 0.0f;
  int lastBreak = -1;
  for (int i = 0; i < n; ++i) {
    const char32_t cp = chars[p.begin + i].cp;
    if (i > lineStart && CanBreakBefore(chars[p.begin + i - 1].cp, cp)) lastBreak = i;
    // A space never forces a break, and the first character of a line is accepted however wide it
    // is, so each line makes progress. The 0.01 absorbs float rounding.
    if (!IsSpace(cp) && i > lineStart && width + p.advance[i] > maxWidth + 0.01f) {
      // With a limit of 1000 and 300 per character, "ab cd" overflows at c (900 + 300). The last
      // break is there too, so the first line ends after the space with a visible width of 600,
      // and c starts the next.
      const int at = lastBreak > lineStart ? lastBreak : i;
      if (lastBreak <= lineStart) overflow = true;  // a word had to be cut: it does not fit
      push(lineStart, at);
      // Scan again from the new line's start: it may hold break opportunities of its own.
      lineStart = at;
      lastBreak = -1;
      width = 0.0f;
      i = at - 1;
      continue;
    }
    width += p.advance[i];
  }
  push(lineStart, n);
  // Catches a single character wider than the limit, which the loop lets through. The paragraph
  // test is needed because out also holds the lines of earlier paragraphs.
  for (const auto& l : out)
    if (l.paragraph == paragraphIndex && l.width > maxWidth + 0.01f) overflow = true;
}

struct Shaped {
  std::vector<Char> chars;
  int sourceCount = 0;
  std::vector<Paragraph> paragraphs;
};

Shaped ShapeText(const std::string& text, const TextSettings& s) {
  Shaped out;
  out.chars = ParseText(text, s.richText, s.color, out.sourceCount);
  const int n = static_cast<int>(out.chars.size());
  int begin = 0;
  // Running one step past the last character closes the final paragraph: "a" followed by a line
  // feed gives two, the second empty, and an empty text gives one.
  for (int i = 0; i <= n; ++i) {
    if (i == n || out.chars[i].cp == U'\n') {
      out.paragraphs.push_back(Shape(out.chars, begin, i, *s.font, s.direction));
      begin = i + 1;
    }
  }
  return out;
}

std::vector<LineSpan> Wrap(const Shaped& shaped, float maxWidthUnits, bool& overflow) {
  std::vector<LineSpan> lines;
  overflow = false;
  for (size_t p = 0; p < shaped.paragraphs.size(); ++p)
    BreakLines(shaped.chars, shaped.paragraphs[p], static_cast<int>(p), maxWidthUnits, lines, overflow);
  return lines;
}

}  // namespace

TextLayout::TextLayout() = default;
TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

const TextLayoutResult& TextLayout::Build(const std::string& text, const TextSettings& settings, GlyphAtlas* atlas) {
  const uint64_t generation = atlas ? atlas->generation() : 0;
  // The generation is compared as well because clearing the atlas voids the texture coordinates
  // stored in the cached quads.
  if (valid_ && text == text_ && settings == settings_ && atlas == atlas_ && generation == atlasGeneration_)
    return result_;
  result_ = Layout(text, settings, atlas);
  text_ = text;
  settings_ = settings;
  atlas_ = atlas;
  atlasGeneration_ = generation;
  valid_ = true;
  return result_;
}

// Span positions are code point indices in the tagged source, end exclusive: a red "AB" behind an
// 11-byte opening tag gives one span from 11 to 13. Spans are added to what the vector already
// holds.
std::string TextLayout::StripTags(const std::string& text, std::vector<ColorSpan>* spans, const Color& baseColor) {
  int count = 0;
  const std::vector<Char> chars = ParseText(text, true, baseColor, count);
  std::string out;
  for (size_t i = 0; i < chars.size(); ++i) {
    Utf8::Append(out, chars[i].cp);
    if (spans && !(chars[i].color == baseColor)) {
      if (!spans->empty() && spans->back().end == chars[i].src && spans->back().color == chars[i].color)
        spans->back().end = chars[i].src + 1;
      else
        spans->push_back({chars[i].src, chars[i].src + 1, chars[i].color});
    }
  }
  return out;
}

// Works in a box whose origin is the bottom-left corner, with y growing upward. The size is
// settled before wrapping, and wrapping before vertical alignment, which needs the text's height.
TextLayoutResult TextLayout::Layout(const std::string& text, const TextSettings& settings, GlyphAtlas* atlas) {
  TextLayoutResult result;
  if (!settings.font) return result;
  const Font& font = *settings.font;
  const Shaped shaped = ShapeText(text, settings);
  result.characterCount = shaped.sourceCount;

  const float upem = static_cast<float>(font.unitsPerEm());
  const float ascent = static_cast<float>(font.ascender());
  const float descent = static_cast<float>(font.descender());
  const float gap = static_cast<float>(font.lineGap());
  const float lineUnits = (ascent - descent + gap) * settings.lineSpacing;
  const bool limitWidth = settings.wrap && settings.width > 0.0f;

  auto wrapAt = [&](float size, bool& overflow) {
    const float scale = size / upem;
    return Wrap(shaped, limitWidth ? settings.width / scale : 0.0f, overflow);
  };
  // The last line adds no gap. With ascent 800, descent -200, gap 100 and spacing 1, three lines
  // are 2 * 1100 + 1000 = 3200 units, or 32 px at size 10 with 1000 units per em.
  auto heightOf = [&](size_t lineCount, float size) {
    const float scale = size / upem;
    return lineCount == 0 ? 0.0f : ((lineCount - 1) * lineUnits + (ascent - descent)) * scale;
  };

  float size = settings.fontSize > 0.0f ? settings.fontSize : static_cast<float>(font.defaultSize());
  bool overflow = false;
  std::vector<LineSpan> lines;
  if (settings.bestFit) {
    int lo = std::max(1, settings.minSize), hi = std::max(lo, settings.maxSize);
    auto fits = [&](int s) {
      bool over = false;
      auto l = wrapAt(static_cast<float>(s), over);
      return !over && (settings.height <= 0.0f || heightOf(l.size(), static_cast<float>(s)) <= settings.height + 0.01f);
    };
    // Largest size that fits; the smallest allowed when none does.
    while (lo < hi) {
      // The search relies on larger sizes failing once a smaller one does. Rounding mid up is what
      // ends the loop: between 12 and 13, a mid rounded down would be 12 again and, if 12 fits, lo
      // would never move.
      const int mid = (lo + hi + 1) / 2;
      if (fits(mid))
        lo = mid;
      else
        hi = mid - 1;
    }
    size = static_cast<float>(lo);
  }
  lines = wrapAt(size, overflow);
  const float scale = size / upem;
  result.fontSize = size;
  result.textHeight = heightOf(lines.size(), size);
  for (const auto& l : lines) result.textWidth = std::max(result.textWidth, l.width * scale);

  const float boxWidth = settings.width > 0.0f ? settings.width : result.textWidth;
  float top = 0.0f;
  switch (settings.vertical) {
    case VerticalAlign::Top: top = settings.height; break;
    case VerticalAlign::Middle: top = (settings.height + result.textHeight) * 0.5f; break;
    case VerticalAlign::Bottom: top = result.textHeight; break;
  }
  const int pixelSize = std::max(1, static_cast<int>(std::lround(size)));

  for (size_t li = 0; li < lines.size(); ++li) {
    const LineSpan& span = lines[li];
    const Paragraph& para = shaped.paragraphs[static_cast<size_t>(span.paragraph)];
    TextLine line;
    if (span.begin < static_cast<int>(shaped.chars.size()) && span.begin < para.end) {
      line.startCharIdx = shaped.chars[span.begin].src;
      line.startByte = shaped.chars[span.begin].byte;
    } else if (span.begin > 0) {  // an empty line: just after the line feed before it
      line.startCharIdx = shaped.chars[span.begin - 1].src + 1;
      line.startByte = shaped.chars[span.begin - 1].byte + 1;
    }
    line.height = lineUnits * scale;
    line.top = top - static_cast<float>(li) * line.height;
    line.baseline = std::round(line.top - ascent * scale);
    line.width = span.width * scale;

    // The line's pieces of each run, then runs put in display order (highest levels first).
    struct Piece {
      const Run* run;
      int level;
    };
    std::vector<Piece> pieces;
    const int b = span.begin - para.begin, e = span.visibleEnd - para.begin;
    int maxLevel = 0, minOdd = 1000;
    for (const Run& r : para.runs) {
      if (r.end <= b || r.start >= e) continue;
      pieces.push_back({&r, r.level});
      maxLevel = std::max(maxLevel, r.level);
      if (r.level & 1) minOdd = std::min(minOdd, r.level);
    }
    // From the highest level down to the lowest odd one, each stretch at or above the level is
    // reversed. Pieces A B C at levels 1, 2, 1 become C B A: level 2 turns B alone, level 1 turns
    // the three. Glyphs inside a run are in display order already. Without an odd level minOdd
    // stays 1000 and the loop is skipped.
    for (int k = maxLevel; k >= minOdd && k > 0; --k) {
      for (size_t i = 0; i < pieces.size();) {
        if (pieces[i].level < k) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < pieces.size() && pieces[j].level >= k) ++j;
        std::reverse(pieces.begin() + static_cast<ptrdiff_t>(i), pieces.begin() + static_cast<ptrdiff_t>(j));
        i = j;
      }
    }

    float x = 0.0f;
    switch (settings.horizontal) {
      case HorizontalAlign::Left: x = 0.0f; break;
      case HorizontalAlign::Center: x = (boxWidth - line.width) * 0.5f; break;
      case HorizontalAlign::Right: x = boxWidth - line.width; break;
    }
    for (const Piece& piece : pieces) {
      for (const Glyph& g : piece.run->glyphs) {
        if (g.cluster < b || g.cluster >= e) continue;
        const Char& c = shaped.chars[para.begin + g.cluster];
        const float gx = x + g.xOffset * scale;
        const float gy = line.baseline + g.yOffset * scale;
        // Moved on before blank glyphs are skipped below, so a space yields no quad but keeps its
        // width.
        x += g.advance * scale;
        GlyphQuad q;
        q.glyph = g.id;
        q.face = piece.run->face;
        q.charIndex = c.src;
        q.color = c.color;
        q.line = static_cast<int>(li);
        if (atlas) {
          const AtlasGlyph& ag = atlas->Get(*piece.run->face, g.id, pixelSize);
          if (ag.empty()) continue;
          // bearingY points up to the bitmap's top edge: 12 with a height of 15 spans from 3 below
          // the baseline to 12 above.
          q.min = {gx + ag.bearingX, gy + ag.bearingY - ag.height};
          q.max = {gx + ag.bearingX + ag.width, gy + ag.bearingY};
          q.uvMin = ag.uvMin;
          q.uvMax = ag.uvMax;
          q.page = ag.page;
        } else {
          hb_glyph_extents_t ext{};
          if (!hb_font_get_glyph_extents(piece.run->face->impl().hbFont, g.id, &ext) || ext.width == 0 ||
              ext.height == 0)
            continue;
          // Extents come in the face's own units, not converted to the primary face as advances
          // were. Their height is normally negative, so y_bearing + height is the bottom edge.
          const float fs = size / static_cast<float>(piece.run->face->unitsPerEm());
          q.min = {gx + ext.x_bearing * fs, gy + (ext.y_bearing + ext.height) * fs};
          q.max = {gx + (ext.x_bearing + ext.width) * fs, gy + ext.y_bearing * fs};
        }
        result.quads.push_back(q);
      }
    }
    result.lines.push_back(line);
  }
  return result;
}

}  // namespace engine
