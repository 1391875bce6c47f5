// Text layout with real font metrics: a 1,000-character paragraph wrapped in a popup-wide box, warm
// (its glyphs already cached), as a label is laid out again when its rectangle or value changes.

#include <benchmark/benchmark.h>

#include <string>

#include "host/ui/font.h"
#include "host/ui/text_generator.h"

namespace {

std::string Paragraph(size_t length) {
  const std::string words =
      "Your zoo opens its gates at dawn and the first visitors ask for the <b>new</b> enclosure; feed the "
      "penguins, collect 1,250 coins and finish the quest before the event ends. ";
  std::string text;
  while (text.size() < length) text += words;
  text.resize(length);
  return text;
}

void BM_WrappedText(benchmark::State& state) {
  host::TextGenerationSettings s;
  s.font = host::Font::CreateInstalled("DejaVu Sans");
  s.fontSize = 30;
  s.textAnchor = host::TextAnchor::UpperLeft;
  s.generationExtents = {600, 2000};
  const std::string text = Paragraph(1000);
  host::TextGenerator gen;
  gen.Populate(text, s);  // warm the glyph cache and the scratch
  for (auto _ : state) {
    gen.Populate(text, s);
    benchmark::DoNotOptimize(gen.verts().data());
  }
  state.counters["lines"] = gen.lineCount();
  state.counters["quads"] = static_cast<double>(gen.vertexCount() / 4);
}
BENCHMARK(BM_WrappedText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
