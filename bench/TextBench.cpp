// Text layout (shaping, bidi, wrapping, atlas look-ups) and stepping many live tweens.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/tween/Tweens.h"

namespace {

// Times text layout at a fixed size, with best fit and through a reused layout object, and then
// frames full of running tweens. The font library is built on first use and shared by the layout
// benchmarks, while each run has its own glyph atlas. The benchmark argument picks a text and its
// font from two parallel arrays.
engine::FontLibrary& Fonts() {
  // The folder is derived from this source file's path: /src/bench/TextBench.cpp gives
  // /src/assets/Font.
  static engine::FontLibrary library(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets/Font");
  return library;
}

// The first has a colour tag to parse, the second mixes right-to-left script with digits, and the
// third has no spaces to wrap at.
const char* kTexts[] = {
    "Hold the screen to drive and let go to stop before the <color=#de4a3f>traffic</color> crosses the road.",
    ("\u0627\u0636\u063A\u0637 \u0639\u0644\u0649 \u0627\u0644\u0634\u0627\u0634\u0629 \u0644\u0644\u062A\u0642\u062F\u0645 "
     "\u0648\u0627\u0631\u0641\u0639 \u0625\u0635\u0628\u0639\u0643 \u0644\u0644\u062A\u0648\u0642\u0641 123"),
    "按住屏幕前进，松开停车，小心来往的车辆！解锁新车辆，再来一局。",
};
// Same order as kTexts; nullptr selects the library's default font.
const char* kFonts[] = {nullptr, "STC-Regular", "HYXiaoBoHuaBaoHeiW"};

void BM_TextLayout(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  engine::GlyphAtlas atlas(1024);
  engine::TextSettings s;
  s.font = kFonts[which] ? Fonts().Get(kFonts[which]) : Fonts().Default();
  s.fontSize = 36;
  s.width = 400;
  s.height = 400;
  engine::TextLayout::Layout(kTexts[which], s, &atlas);  // glyphs rendered once
  for (auto _ : state) {
    auto r = engine::TextLayout::Layout(kTexts[which], s, &atlas);
    benchmark::DoNotOptimize(r.quads.data());
  }
}
BENCHMARK(BM_TextLayout)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"latin0_arabic1_cjk2"});

void BM_TextLayoutBestFit(benchmark::State& state) {
  engine::GlyphAtlas atlas(1024);
  engine::TextSettings s;
  s.font = Fonts().Default();
  s.width = 300;
  s.height = 120;
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 60;
  // Unlike BM_TextLayout there is no layout before the loop, so the first iteration also pays for
  // rendering glyphs.
  for (auto _ : state) {
    auto r = engine::TextLayout::Layout(kTexts[0], s, &atlas);
    benchmark::DoNotOptimize(r.quads.data());
  }
}
BENCHMARK(BM_TextLayoutBestFit);

void BM_TextLayoutCached(benchmark::State& state) {
  engine::GlyphAtlas atlas(1024);
  // Kept across iterations and given identical input, so all but the first Build measure the
  // unchanged-text case. The string is made once outside the loop to keep its construction out of
  // the figure.
  engine::TextLayout layout;
  engine::TextSettings s;
  s.font = Fonts().Default();
  s.width = 400;
  const std::string text = kTexts[0];
  for (auto _ : state) benchmark::DoNotOptimize(&layout.Build(text, s, &atlas));
}
BENCHMARK(BM_TextLayoutCached);

void BM_StepTweens(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* t = engine::GameObject::Create("t")->transform();
    // Endless loops keep every tween alive; a single 1 s pass would end after about 60 frames and
    // leave the rest of the run idle.
    engine::Tweens::LocalMove(t, {1, 2, 3}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  // Counts one item per tween per frame, so the runs with 100 and 1000 can be compared per tween.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepTweens)->Arg(100)->Arg(1000);

}  // namespace
