#include "host/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <map>
#include <unordered_map>

#include "host/core/log.h"

namespace host {
namespace detail {
namespace {

FT_Library Library() {
  // One library for the process; faces outlive no library since it is never freed.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      EngineLog::Error("[Font] FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return lib;
  }();
  return library;
}

}  // namespace

// One face file: the FreeType face and the glyph metrics read from it, per pixel size.
class FontFace {
 public:
  static std::shared_ptr<FontFace> Open(const std::string& path) {
    FT_Library lib = Library();
    if (lib == nullptr) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
      FT_Done_Face(face);
      return nullptr;
    }
    return std::shared_ptr<FontFace>(new FontFace(face));
  }
  ~FontFace() { FT_Done_Face(face_); }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool HasCharacter(char32_t cp) const { return FT_Get_Char_Index(face_, cp) != 0; }

  const GlyphInfo& Glyph(char32_t cp, int size) const {
    Sizes& s = SizeCache(size);
    if (cp < 128) {
      if (!s.asciiLoaded[cp]) {
        s.ascii[cp] = LoadGlyph(cp, size);
        s.asciiLoaded[cp] = true;
      }
      return s.ascii[cp];
    }
    auto it = s.others.find(cp);
    if (it == s.others.end()) it = s.others.emplace(cp, LoadGlyph(cp, size)).first;
    return it->second;
  }

  FaceMetrics Metrics(int size) const { return SizeCache(size).metrics; }

  // Renders a glyph's coverage (8 bits a pixel, rows from the top); `left` and `top` place the
  // bitmap's upper-left corner from the pen, y up. False when it does not render.
  bool Rasterize(char32_t cp, int size, int& left, int& top, int& width, int& height,
                 std::vector<uint8_t>& coverage) const {
    if (activeSize_ != size) {
      if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)) != 0) return false;
      activeSize_ = size;
    }
    const FT_UInt index = FT_Get_Char_Index(face_, cp);
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = face_->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    left = face_->glyph->bitmap_left;
    top = face_->glyph->bitmap_top;
    width = static_cast<int>(bm.width);
    height = static_cast<int>(bm.rows);
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
      const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
      std::copy(row, row + width, coverage.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    return true;
  }

 private:
  struct Sizes {
    FaceMetrics metrics;
    std::array<GlyphInfo, 128> ascii{};
    std::bitset<128> asciiLoaded;
    std::unordered_map<char32_t, GlyphInfo> others;
  };

  explicit FontFace(FT_Face face) : face_(face) {}

  Sizes& SizeCache(int size) const {
    if (last_ != nullptr && lastSize_ == size) return *last_;
    auto& slot = sizes_[size];
    if (!slot) {
      slot = std::make_unique<Sizes>();
      // From the design units, so the line metrics are unrounded like the glyphs.
      const float scale = static_cast<float>(size) / static_cast<float>(face_->units_per_EM);
      slot->metrics.ascender = static_cast<float>(face_->ascender) * scale;
      slot->metrics.descender = static_cast<float>(face_->descender) * scale;
      slot->metrics.lineHeight = static_cast<float>(face_->height) * scale;
    }
    last_ = slot.get();
    lastSize_ = size;
    return *slot;
  }

  GlyphInfo LoadGlyph(char32_t cp, int size) const {
    GlyphInfo g;
    if (activeSize_ != size) {
      if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size)) != 0) return g;
      activeSize_ = size;
    }
    // Index 0 is the face's missing-glyph box, drawn for code points the face lacks.
    const FT_UInt index = FT_Get_Char_Index(face_, cp);
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
    const FT_GlyphSlot slot = face_->glyph;
    g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      g.minX = static_cast<float>(box.xMin) / 64.0f;
      g.maxX = static_cast<float>(box.xMax) / 64.0f;
      g.minY = static_cast<float>(box.yMin) / 64.0f;
      g.maxY = static_cast<float>(box.yMax) / 64.0f;
    }
    return g;
  }

  FT_Face face_;
  mutable std::unordered_map<int, std::unique_ptr<Sizes>> sizes_;
  mutable Sizes* last_ = nullptr;
  mutable int lastSize_ = 0;
  mutable int activeSize_ = 0;
};

}  // namespace detail

namespace {

struct Installed {
  const char* name;
  const char* regular;
  const char* bold;
};
constexpr Installed kInstalled[] = {
    {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
};

std::string& FolderSetting() {
  static std::string folder = "/usr/share/fonts/truetype/dejavu";
  return folder;
}

// Faces shared by path, so fonts over the same file share one glyph cache.
std::shared_ptr<detail::FontFace> OpenShared(const std::string& path) {
  static std::map<std::string, std::weak_ptr<detail::FontFace>> open;
  if (auto face = open[path].lock()) return face;
  auto face = detail::FontFace::Open(path);
  if (face) open[path] = face;
  return face;
}

const GlyphInfo kNoGlyph{};

int ClampSize(int size) { return std::clamp(size, Font::kMinPixelSize, Font::kMaxPixelSize); }

// The one glyph atlas: places packed in shelves (rows of the height of their tallest glyph), each
// glyph's ink box rounded out to whole pixels plus one pixel of gap. Glyphs reserved since the last
// draw wait in `pending` until the atlas texture is asked for.
struct AtlasSlot {
  int x = 0, y = 0;      // the slot's lower-left pixel (texture rows count from the bottom)
  int x0 = 0, y1 = 0;    // the ink box's whole-pixel left edge and top edge, from the pen
  int width = 0, height = 0;
  TextureCoords uv;
};
struct PendingGlyph {
  std::shared_ptr<detail::FontFace> face;
  char32_t cp;
  int size;
  int slot;
};
struct Atlas {
  std::vector<AtlasSlot> slots;
  std::vector<PendingGlyph> pending;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  bool fullLogged = false;
  std::shared_ptr<Texture> texture;
  std::vector<uint8_t> coverage;  // a glyph's rasterized bitmap, its room kept for the next
};
Atlas& TheAtlas() {
  static Atlas atlas;
  return atlas;
}
constexpr int kAtlasGap = 1;

}  // namespace

Font::~Font() = default;

std::vector<std::string> Font::InstalledFontNames() {
  std::vector<std::string> names;
  for (const auto& f : kInstalled) names.emplace_back(f.name);
  return names;
}

void Font::SetInstalledFontFolder(std::string folder) { FolderSetting() = std::move(folder); }
std::string Font::InstalledFontFolder() { return FolderSetting(); }

std::shared_ptr<Font> Font::CreateInstalled(std::string_view name) {
  // Installed fonts live for the process, as the device's own fonts do.
  static std::map<std::string, std::shared_ptr<Font>, std::less<>> made;
  for (const auto& f : kInstalled) {
    if (name != f.name) continue;
    const std::string key = FolderSetting() + "|" + f.name;
    if (auto& font = made[key]) return font;
    auto font = Load(f.name, FolderSetting() + "/" + f.regular, FolderSetting() + "/" + f.bold);
    made[key] = font;
    return font;
  }
  EngineLog::Error("[Font] No installed font is named \"" + std::string(name) + "\"");
  return nullptr;
}

std::shared_ptr<Font> Font::Load(std::string name, const std::string& regularPath, const std::string& boldPath) {
  std::shared_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  font->regular_ = OpenShared(regularPath);
  if (!font->regular_) {
    EngineLog::Error("[Font] The font file \"" + regularPath + "\" of " + font->name_ +
                     " is missing or unreadable; its texts draw nothing");
  }
  if (!boldPath.empty()) {
    font->bold_ = OpenShared(boldPath);
    if (!font->bold_) {
      EngineLog::Error("[Font] The bold font file \"" + boldPath + "\" of " + font->name_ +
                       " is missing or unreadable; bold texts use the regular face");
    }
  }
  return font;
}

const detail::FontFace* Font::FaceFor(bool bold) const {
  if (!regular_) return nullptr;
  return bold && bold_ ? bold_.get() : regular_.get();
}

bool Font::HasCharacter(char32_t codepoint) const { return regular_ && regular_->HasCharacter(codepoint); }

const GlyphInfo& Font::Glyph(char32_t codepoint, int pixelSize, bool bold) const {
  const detail::FontFace* face = FaceFor(bold);
  return face != nullptr ? face->Glyph(codepoint, ClampSize(pixelSize)) : kNoGlyph;
}

TextureCoords Font::GlyphCoords(const GlyphInfo& glyph, char32_t codepoint, int pixelSize, bool bold) const {
  Atlas& atlas = TheAtlas();
  if (glyph.atlasSlot >= 0) return atlas.slots[static_cast<size_t>(glyph.atlasSlot)].uv;
  const std::shared_ptr<detail::FontFace>& face = bold && bold_ ? bold_ : regular_;
  if (!face || !glyph.HasInk()) return TextureCoords{0, 0, 0, 0};
  const int x0 = static_cast<int>(std::floor(glyph.minX)), x1 = static_cast<int>(std::ceil(glyph.maxX));
  const int y0 = static_cast<int>(std::floor(glyph.minY)), y1 = static_cast<int>(std::ceil(glyph.maxY));
  const int w = x1 - x0, h = y1 - y0;
  constexpr int kSize = kGlyphAtlasSize;
  if (atlas.shelfX + w + kAtlasGap > kSize) {  // a new shelf above the last
    atlas.shelfY += atlas.shelfHeight + kAtlasGap;
    atlas.shelfX = 0;
    atlas.shelfHeight = 0;
  }
  if (w + kAtlasGap > kSize || atlas.shelfY + h + kAtlasGap > kSize) {
    if (!atlas.fullLogged) {
      atlas.fullLogged = true;
      EngineLog::Error("[Font] The glyph atlas is full; glyphs not drawn before draw nothing");
    }
    return TextureCoords{0, 0, 0, 0};
  }
  AtlasSlot slot;
  slot.x = atlas.shelfX + kAtlasGap;
  slot.y = atlas.shelfY + kAtlasGap;
  slot.x0 = x0;
  slot.y1 = y1;
  slot.width = w;
  slot.height = h;
  const float size = static_cast<float>(kSize);
  slot.uv = {(static_cast<float>(slot.x) + glyph.minX - static_cast<float>(x0)) / size,
             (static_cast<float>(slot.y) + glyph.minY - static_cast<float>(y0)) / size,
             (static_cast<float>(slot.x) + glyph.maxX - static_cast<float>(x0)) / size,
             (static_cast<float>(slot.y) + glyph.maxY - static_cast<float>(y0)) / size};
  atlas.shelfX += w + kAtlasGap;
  atlas.shelfHeight = std::max(atlas.shelfHeight, h);
  glyph.atlasSlot = static_cast<int>(atlas.slots.size());
  atlas.slots.push_back(slot);
  atlas.pending.push_back({face, codepoint, ClampSize(pixelSize), glyph.atlasSlot});
  return slot.uv;
}

std::shared_ptr<Texture> Font::GlyphAtlas() {
  Atlas& atlas = TheAtlas();
  if (!atlas.texture) {
    // Made from its filled pixels: filling a default texture again cost four times the one fill.
    atlas.texture = std::make_shared<Texture>(
        kGlyphAtlasSize, kGlyphAtlasSize,
        std::vector<Color32>(static_cast<size_t>(kGlyphAtlasSize) * kGlyphAtlasSize, Color32{255, 255, 255, 0}));
    atlas.texture->name = "GlyphAtlas";
    atlas.texture->wrapMode = TextureWrapMode::Clamp;
  }
  if (atlas.pending.empty()) return atlas.texture;
  // New glyphs are written into the atlas's pixels in place: a copy of its 16 MiB for each
  // frame with new glyphs cost more than all the rest of such a frame's draw list.
  Texture& texture = *atlas.texture;
  std::vector<uint8_t>& coverage = atlas.coverage;
  for (const PendingGlyph& p : atlas.pending) {
    const AtlasSlot& slot = atlas.slots[static_cast<size_t>(p.slot)];
    int left = 0, top = 0, width = 0, height = 0;
    if (!p.face->Rasterize(p.cp, p.size, left, top, width, height, coverage)) continue;
    // Bitmap row r (from the top) lies `top - r` pixels above the baseline; the slot's top row is
    // the ink box's whole-pixel top edge.
    for (int r = 0; r < height; ++r) {
      const int fromTop = slot.y1 - top + r;
      if (fromTop < 0 || fromTop >= slot.height) continue;
      const int ty = slot.y + slot.height - 1 - fromTop;
      for (int c = 0; c < width; ++c) {
        const int fromLeft = left - slot.x0 + c;
        if (fromLeft < 0 || fromLeft >= slot.width) continue;
        Color32 pixel = texture.GetPixel(slot.x + fromLeft, ty);
        pixel.a = coverage[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c)];
        texture.SetPixel(slot.x + fromLeft, ty, pixel);
      }
    }
  }
  atlas.pending.clear();
  texture.Apply(false);
  return atlas.texture;
}

FaceMetrics Font::Metrics(int pixelSize, bool bold) const {
  const detail::FontFace* face = FaceFor(bold);
  return face != nullptr ? face->Metrics(ClampSize(pixelSize)) : FaceMetrics{};
}

}  // namespace host
