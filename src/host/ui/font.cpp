#include "host/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <bitset>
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

FaceMetrics Font::Metrics(int pixelSize, bool bold) const {
  const detail::FontFace* face = FaceFor(bold);
  return face != nullptr ? face->Metrics(ClampSize(pixelSize)) : FaceMetrics{};
}

}  // namespace host
