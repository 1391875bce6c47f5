// Feeds arbitrary text, tags, sizes and rectangles to the text generator. The first eight bytes
// pick the settings, the rest is the text. Every run must end with whole quads of finite vertices.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/core/log.h"
#include "host/ui/font.h"
#include "host/ui/text_generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::shared_ptr<host::Font> font = [] {
    host::EngineLog::SetEcho(false);
    return host::Font::CreateInstalled("DejaVu Sans");
  }();
  if (size < 8) return 0;
  host::TextGenerationSettings s;
  s.font = font;
  s.fontSize = static_cast<int8_t>(data[0]);  // negative and zero sizes too
  s.generationExtents = {static_cast<float>(data[1]) * 4, static_cast<float>(data[2]) * 2};
  s.textAnchor = static_cast<host::TextAnchor>(data[3] % 9);
  s.horizontalOverflow = (data[3] & 0x10) ? host::HorizontalWrapMode::Overflow : host::HorizontalWrapMode::Wrap;
  s.verticalOverflow = (data[3] & 0x20) ? host::VerticalWrapMode::Overflow : host::VerticalWrapMode::Truncate;
  s.richText = (data[3] & 0x40) == 0;
  s.fontStyle = static_cast<host::FontStyle>(data[4] % 4);
  s.lineSpacing = static_cast<float>(static_cast<int8_t>(data[5])) / 16.0f;
  s.scaleFactor = data[6] == 255 ? NAN : static_cast<float>(data[6]) / 32.0f;
  s.pivot = {static_cast<float>(data[7] & 0x0F) / 8.0f, static_cast<float>(data[7] >> 4) / 8.0f};
  const std::string_view text(reinterpret_cast<const char*>(data) + 8, size - 8);

  host::TextGenerator gen;
  gen.Populate(text, s);
  if (gen.vertexCount() % 4 != 0) std::abort();
  for (const auto& v : gen.verts()) {
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) std::abort();
  }
  const host::Rect r = gen.rectExtents();
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !(r.width >= 0) || !(r.height >= 0)) std::abort();
  (void)gen.GetPreferredWidth(text, s);
  (void)gen.GetPreferredHeight(text, s);
  return 0;
}
