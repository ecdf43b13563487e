/*
 * Builds canvases of images and texts and checks what they turn into: the batches and triangles of
 * a rebuilt canvas, and the pixels of a rendered frame. Geometry checks call Rebuild directly and
 * measure the triangles with Area; pixel checks go through Render and use ToScreen to find where a
 * canvas point lands. The display is 540 × 960 for a canvas of 1080 × 1920 units, so lengths are
 * halved and areas quartered on screen. The texture limit is static state of Canvas, changed
 * through a scoped object. Two tests compare whole frames with stored images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/text/TextLayout.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Lets a test batch up to n textures in a draw, as a hardware renderer would.
struct TexturesPerDraw {
  // The old limit is read in the initialiser list, before the body overwrites it. The limit is
  // static in Canvas, so unless the destructor put it back it would carry over into later tests of
  // the same process; a destructor does this even when a failed ASSERT returns early.
  explicit TexturesPerDraw(int n) : before(Canvas::texturesPerDraw()) { Canvas::setTexturesPerDraw(n); }
  ~TexturesPerDraw() { Canvas::setTexturesPerDraw(before); }
  int before;
};

class DrawTest : public ui_test::UiTest {
 protected:
  // Two calls with one colour give two distinct textures, so a test that wants elements to share a
  // texture must keep the sprite and reuse it. The single colour makes the result independent of
  // which texel is sampled.
  static std::shared_ptr<Sprite> SpriteOf(const Color& c) {
    auto tex = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, c);
    tex->Apply();
    return Sprite::Create(tex, {0, 0, 4, 4});
  }

  // Area covered by a canvas' triangles, in screen pixels.
  static float Area(const Canvas& c) {
    float area = 0;
    const auto& v = c.vertices();
    const auto& idx = c.indices();
    // Written as i + 2 < size because size() - 2 would wrap around for an empty canvas, whose area
    // is 0.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      const auto &a = v[idx[i]], &b = v[idx[i + 1]], &d = v[idx[i + 2]];
      // Half the cross product of two edges; abs makes the winding irrelevant. Corners (0,0),
      // (4,0), (0,2) give |4·2 - 0·0| / 2 = 4. Overlapping triangles are added twice, so this is
      // the area filled, not the area of the outline.
      area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
  }
};

TEST_F(DrawTest, ACanvasDrawsInOneCallUpToFourTextures) {
  TexturesPerDraw four(4);
  GameObject* canvasObject = MakeCanvas("Canvas", 1);
  auto* canvas = canvasObject->GetComponent<Canvas>();
  auto red = SpriteOf(Color::red()), blue = SpriteOf(Color::blue());
  // Sprites and glyphs alternate in drawing order, and the 200-unit labels reach over neighbouring
  // tiles that are 40 units apart. Grouping by texture would change what covers what, so a single
  // batch needs several textures in one draw.
  for (int i = 0; i < 20; ++i) {
    Image* img = MakeImage("Tile", canvasObject, {-400.0f + 40.0f * i, 0}, {30, 30});
    img->setSprite(i % 2 ? red : blue);
    auto* label = MakeElement("Label", img->gameObject(), {0, 0}, {200, 60})->AddComponent<Text>();
    label->setText("Go");
  }
  canvas->Rebuild(true);
  // An ASSERT, since the next line indexes the first batch.
  ASSERT_EQ(canvas->batches().size(), 1u);
  EXPECT_EQ(canvas->batches()[0].textureCount, 3);  // two sprites and the glyph page

  // Two more textures than a draw can sample: a second draw.
  MakeImage("Green", canvasObject, {0, 300}, {30, 30})->setSprite(SpriteOf(Color::green()));
  // Green is the fourth texture and still within the limit; white is the fifth and forces the
  // second batch.
  MakeImage("White", canvasObject, {0, 400}, {30, 30})->setSprite(SpriteOf(Color::white()));
  canvas->Rebuild(true);
  EXPECT_EQ(canvas->batches().size(), 2u);

  MakeBackground(Color::black());
  Render();
  EXPECT_EQ(world->system<UISystem>().drawCalls(), 2);
  // A lower bound, because this counter may also hold draws that are not the UI's.
  EXPECT_GE(world->system<RenderSystem>().drawCalls(), 2) << "the frame's count includes the UI";
}

TEST_F(DrawTest, EachTileShowsItsOwnTextureWhateverTheCountOfTexturesInItsDraw) {
  TexturesPerDraw four(4);
  // Four different colours, so a tile that samples a neighbour's texture fails on at least one
  // channel.
  const Color colors[] = {Color::red(), Color::green(), Color::blue(), {1.0f, 1.0f, 0.0f, 1.0f}};
  MakeBackground(Color::black());
  for (int count = 1; count <= 4; ++count) {
    SCOPED_TRACE(count);
    GameObject* canvasObject = MakeCanvas("Canvas" + std::to_string(count), static_cast<float>(count));
    for (int i = 0; i < count; ++i)
      MakeImage("Tile", canvasObject, {-300.0f + 200.0f * i, 0}, {100, 100})->setSprite(SpriteOf(colors[i]));
    // Render has to come before the batches are read here, as this test never calls Rebuild
    // itself.
    const ui_test::Pixels px = Render();
    ASSERT_FALSE(px.rgba.empty());
    ASSERT_EQ(canvasObject->GetComponent<Canvas>()->batches().size(), 1u);
    for (int i = 0; i < count; ++i) {
      // The centre of the tile, away from its edges: tile 0 at x = -300 lands on pixel (120, 480),
      // and the tile is 50 pixels wide there.
      const Vector2 at = ToScreen({-300.0f + 200.0f * i, 0});
      const Color c = px.At(static_cast<int>(at.x), static_cast<int>(at.y));
      EXPECT_NEAR(c.r, colors[i].r, 0.02f) << "tile " << i;
      EXPECT_NEAR(c.g, colors[i].g, 0.02f) << "tile " << i;
      EXPECT_NEAR(c.b, colors[i].b, 0.02f) << "tile " << i;
    }
    // The canvases share the same tile positions, so the finished one is hidden to keep its tiles
    // out of the next frame and its batches out of the next count.
    canvasObject->SetActive(false);
  }
}

// The elements are drawn in the order they are made, and batches must keep that order. Red is
// already in the first batch, but the last tile comes after the wide one and so gets a batch of
// its own, although their rectangles do not overlap.
TEST_F(DrawTest, AWideElementDrawsWithItsTextureAloneWhileSmallOnesShareADraw) {
  GameObject* canvasObject = MakeCanvas("Canvas", 1);
  auto* canvas = canvasObject->GetComponent<Canvas>();
  auto red = SpriteOf(Color::red()), blue = SpriteOf(Color::blue()), green = SpriteOf(Color::green());
  for (int i = 0; i < 4; ++i)
    MakeImage("Small", canvasObject, {-300.0f + 60.0f * i, 600}, {30, 30})->setSprite(i % 2 ? red : blue);
  MakeImage("Wide", canvasObject, {0, 0}, {800, 800})->setSprite(green);
  MakeImage("After", canvasObject, {0, -600}, {30, 30})->setSprite(red);
  MakeBackground(Color::black());
  const ui_test::Pixels px = Render();
  ASSERT_FALSE(px.rgba.empty());
  ASSERT_EQ(canvas->batches().size(), 3u) << "the small tiles, the wide one, the tile over it";
  EXPECT_EQ(canvas->batches()[0].textureCount, 2);
  EXPECT_EQ(canvas->batches()[1].textureCount, 1);
  EXPECT_EQ(canvas->batches()[2].textureCount, 1);
  EXPECT_EQ(world->system<UISystem>().drawCalls(), 3);
  // Tiles with an even index are blue and those with an odd one red, so x = -300 (index 0) is blue
  // and x = -240 (index 1) is red.
  const struct {
    Vector2 at;
    Color want;
  } probes[] = {
      {{-300, 600}, Color::blue()}, {{-240, 600}, Color::red()}, {{200, 0}, Color::green()}, {{0, -600}, Color::red()}};
  for (const auto& p : probes) {
    const Vector2 at = ToScreen(p.at);
    const Color c = px.At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_NEAR(c.r, p.want.r, 0.02f) << p.at.x << "," << p.at.y;
    EXPECT_NEAR(c.g, p.want.g, 0.02f) << p.at.x << "," << p.at.y;
    EXPECT_NEAR(c.b, p.want.b, 0.02f) << p.at.x << "," << p.at.y;
  }
}

TEST_F(DrawTest, AWhollyClearImageIsNotFilledButStillTakesTaps) {
  GameObject* canvasObject = MakeCanvas("Canvas", 1);
  auto* canvas = canvasObject->GetComponent<Canvas>();
  // Alpha 0 over the entire canvas. Had it been filled, it would add 540 × 960 = 518400 pixels to
  // the area checked below.
  Image* clear = MakeImage("Catcher", canvasObject, {0, 0}, {1080, 1920}, {1.0f, 1.0f, 1.0f, 0.0f});
  // Alpha 0.01 is nearly invisible but not zero: it marks the limit of the rule, as this image
  // must still produce triangles.
  MakeImage("Faint", canvasObject, {0, 0}, {100, 100}, {1.0f, 1.0f, 1.0f, 0.01f});
  canvas->Rebuild(true);
  EXPECT_NEAR(Area(*canvas), 50.0f * 50.0f, 1.0f) << "only the faint image is filled";
  // The point lies outside the faint image, which ends 50 units from the centre, so a hit here
  // can't come from it.
  const auto hits = canvas->RaycastAll(ToScreen({300, 300}));
  EXPECT_NE(std::find(hits.begin(), hits.end(), clear), hits.end());

  MakeBackground(Color(0.2f, 0.4f, 0.6f, 1.0f));
  const ui_test::Pixels px = Render();
  ASSERT_FALSE(px.rgba.empty());
  // Also clear of the faint image, which covers x 245 to 295 and y 455 to 505, so the background
  // must show unchanged.
  const Color c = px.At(50, 50);
  EXPECT_NEAR(c.r, 0.2f, 0.01f);
  EXPECT_NEAR(c.b, 0.6f, 0.01f);
}

TEST_F(DrawTest, FilledImagesCoverTheirFraction) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
  };
  // The origin picks the edge or corner where the fill starts; the area must not depend on it. The
  // last two cases are the ends of the range: 0 has to leave no area and 1 the full square.
  const Case cases[] = {{Image::FillMethod::Horizontal, 0, 0.25f}, {Image::FillMethod::Vertical, 1, 0.6f},
                        {Image::FillMethod::Radial90, 0, 0.5f},    {Image::FillMethod::Radial180, 2, 0.5f},
                        {Image::FillMethod::Radial360, 0, 0.25f},  {Image::FillMethod::Radial360, 3, 0.8f},
                        {Image::FillMethod::Radial360, 0, 0.0f},   {Image::FillMethod::Radial360, 1, 1.0f}};
  GameObject* canvasObject = MakeCanvas("Canvas", 1);
  auto* canvas = canvasObject->GetComponent<Canvas>();
  Image* img = MakeImage("Fill", canvasObject, {0, 0}, {400, 400});
  img->type = Image::Type::Filled;
  // 400 units become 200 pixels a side, 40000 in all. A horizontal fill of 0.25 should therefore
  // measure 10000, and the 0.01 tolerance allows 400 pixels either way.
  const float full = 200.0f * 200.0f;  // screen pixels at half scale
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " at " << c.amount);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->setFillAmount(c.amount);
    // A forced rebuild for every case, so that Area measures this case's triangles and not those
    // of the one before.
    canvas->Rebuild(true);
    // Square rect: radial sweeps cover their fraction of it exactly (by symmetry of the cases).
    EXPECT_NEAR(Area(*canvas) / full, c.amount, 0.01f);
  }
}

TEST_F(DrawTest, MasksClipWhatLiesOutside) {
  GameObject* canvasObject = MakeCanvas("Canvas", 1);
  auto* canvas = canvasObject->GetComponent<Canvas>();
  Image* view = MakeImage("View", canvasObject, {0, 0}, {400, 400});
  view->gameObject()->AddComponent<RectMask2D>();
  // Only the image is switched off, so that its own square does not count towards the area; the
  // mask on the same object goes on clipping the children.
  view->setEnabled(false);
  MakeImage("HalfOut", view->gameObject(), {200, 0}, {400, 400});
  MakeImage("AllOut", view->gameObject(), {1000, 0}, {100, 100});
  canvas->Rebuild(true);
  // HalfOut spans x 0 to 400 and the mask ends at 200, which leaves 200 × 400 units, or 100 × 200
  // pixels. AllOut starts at 950 and adds nothing.
  EXPECT_NEAR(Area(*canvas), 100.0f * 200.0f, 1.0f);
  // The mask spans 200 pixels around x = 270, so 170 to 370. Checking the vertices shows that the
  // geometry itself is cut, not just hidden when drawn.
  for (const auto& v : canvas->vertices()) {
    EXPECT_GE(v.x, 170.0f - 0.01f);
    EXPECT_LE(v.x, 370.0f + 0.01f);
  }
}

// A text with a shadow: the same glyphs again, dark and offset down and to the right (a
// reference pixel is half a screen pixel here), drawn under the text.
TEST_F(DrawTest, ATextShadowIsItsGlyphsOffsetUnderIt) {
  GameObject* canvasObject = MakeCanvas("Canvas", 1);
  auto* label = MakeElement("Label", canvasObject, {0, 0}, {600, 300})->AddComponent<Text>();
  label->setText("IIII");
  label->fontSize = 200;
  label->alignment = TextAnchor::MiddleCenter;
  label->setColor(Color::white());
  MakeBackground(Color(0.5f, 0.5f, 0.5f, 1.0f));
  struct Box {
    // Starts inside out, with minima above any pixel and maxima below, so the first match sets all
    // four sides. With no match n stays 0 and the sides mean nothing.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, n = 0;
  };
  auto box = [](const ui_test::Pixels& px, bool dark) {
    Box b;
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x) {
        const float r = px.At(x, y).r;
        // The grey background at 0.5 is neither dark nor lit, and blended glyph edges fall between
        // the thresholds too. Red alone is enough because the picture is made of greys.
        if (!(dark ? r < 0.05f : r > 0.95f)) continue;
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        ++b.n;
      }
    return b;
  };
  const Box plain = box(Render(), false);
  // Makes sure glyphs were drawn at all; otherwise the comparisons below would work on an empty
  // box.
  ASSERT_GT(plain.n, 1000);
  EXPECT_EQ(box(Render(), true).n, 0) << "no shadow while its colour is clear";
  label->shadowColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
  label->shadowDistance = {24.0f, -24.0f};
  const ui_test::Pixels px = Render();
  const Box lit = box(px, false), dark = box(px, true);
  // The shadow goes right and down, so the left and top edges of the text are the ones to compare.
  // Text drawn under its shadow would lose lit pixels in the count that follows.
  EXPECT_EQ(lit.x0, plain.x0) << "the text stays where it was, on top";
  EXPECT_EQ(lit.y1, plain.y1);
  // Edge pixels may change sides: with ordinary alpha blending a white edge needs 90% coverage to
  // pass 0.95 over the grey, but 95% over the black shadow.
  EXPECT_NEAR(lit.n, plain.n, plain.n * 0.02);
  // Its right and lower edges show beyond the text's by the offset: 12 screen pixels.
  EXPECT_NEAR(dark.x1 - plain.x1, 12, 1);
  EXPECT_NEAR(dark.y0 - plain.y0, -12, 1) << "rows count from the bottom";

  // Copies made from a template keep it.
  auto* copy = Object::Instantiate(label->gameObject(), canvasObject->transform(), false)->GetComponent<Text>();
  EXPECT_EQ(copy->shadowColor, label->shadowColor);
  EXPECT_EQ(copy->shadowDistance, label->shadowDistance);
}

TEST_F(DrawTest, GoldenWrappedTextsInThreeScripts) {
  MakeBackground({0.93f, 0.9f, 0.84f, 1});
  GameObject* canvas = MakeCanvas("Canvas", 1);
  struct Line {
    const char* text;
    const char* font;
    float y;
  };
  const Line lines[] = {
      {"The road is clear, drive on and collect every coin!", "", 620},
      {"道路畅通，继续前进，收集每一枚金币！", "HYXiaoBoHuaBaoHeiW", 120},
      {"الطريق مفتوح، تابع القيادة واجمع كل العملات!", "STC-Regular", -420},
  };
  for (const Line& l : lines) {
    // The boxes are 420 units high and centred at 620, 120 and -420, so they don't overlap. The
    // text area is 40 units narrower than its box, which sets the width for wrapping.
    Image* box = MakeImage("Box", canvas, {0, l.y}, {520, 420}, {1, 0.973f, 0.933f, 1});
    auto* t = MakeElement("Text", box->gameObject(), {0, 0}, {480, 400})->AddComponent<Text>();
    t->setFontName(l.font);
    t->fontSize = 52;
    t->alignment = TextAnchor::MiddleCenter;
    t->setColor({0.137f, 0.188f, 0.353f, 1});
    t->setText(l.text);
    // Wrapping is asserted on its own, so a picture stored from unwrapped text could not make the
    // test pass.
    EXPECT_GE(t->Layout(0.5f).lines.size(), 2u) << l.text;
  }
  // The comparison lets one pixel in 200, here 2592, differ by more than 12 of 255 in a colour
  // channel, and ignores alpha.
  ExpectMatchesGolden(Render(), CROSSWAY_TEST_DATA, "wrapped_texts");
}

TEST_F(DrawTest, GoldenColourTagAndQuarterFill) {
  MakeBackground({0.2f, 0.25f, 0.4f, 1});
  GameObject* canvas = MakeCanvas("Canvas", 1);
  auto* t = MakeElement("Text", canvas, {0, 400}, {1000, 300})->AddComponent<Text>();
  t->fontSize = 72;
  t->alignment = TextAnchor::MiddleCenter;
  t->setText("Get <color=#FFC531>500</color> coins <color=#3CCB5A>now</color>!");
  Image* back = MakeImage("Ring", canvas, {0, -300}, {500, 500}, {1, 1, 1, 0.25f});
  back->setSpritePath("UI/Sprites/disc");
  Image* fill = MakeImage("Fill", canvas, {0, -300}, {500, 500}, {0.235f, 0.796f, 0.353f, 1});
  fill->setSpritePath("UI/Sprites/disc");
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  // Origin 2 starts the sweep at the top, which the two pixel probes further down rely on.
  fill->fillOrigin = 2;
  fill->setFillAmount(0.25f);
  ui_test::Pixels px = Render();
  // The tag's gold lands in the picture; the untagged words stay white.
  bool gold = false;
  // The text's rectangle covers rows 605 to 755, so this band holds it and stays above the disc.
  for (int y = 600; y < 800 && !gold; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Color c = px.At(x, y);
      // #FFC531 is about (1.0, 0.77, 0.19). White fails on blue, and the green tag fails on red.
      if (c.r > 0.9f && c.g > 0.65f && c.g < 0.85f && c.b < 0.35f) gold = true;
    }
  EXPECT_TRUE(gold);
  // The quarter runs clockwise from the top: the upper right is green, the upper left is not.
  Color upperRight = px.At(270 + 60, 330 + 60), upperLeft = px.At(270 - 60, 330 + 60);
  // The fill's own green is 0.796. On the left only the faint ring lies over the background: white
  // at 0.25 over 0.25 gives about 0.44, under the limit of 0.6.
  EXPECT_GT(upperRight.g, 0.7f);
  EXPECT_LT(upperLeft.g, 0.6f);
  ExpectMatchesGolden(px, CROSSWAY_TEST_DATA, "colour_tag_and_fill");
}

}  // namespace
