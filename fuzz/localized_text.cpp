// Feeds arbitrary UTF-8 with rich-text tags to a localized text under an Arabic, Persian, Hebrew or
// English culture: the right-to-left fix, the size search and the mesh build must end with whole
// quads of finite vertices whatever the text holds. The first byte picks the culture and the
// component's options, the second the rectangle; the rest is the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/font.h"
#include "host/ui/rect_transform.h"
#include "ui/text/vrn_text.h"

using fernwake::foundation::Localization;
using fernwake::ui::FontSize;
using fernwake::ui::VRNText;
using fernwake::ui::VRNTextSettings;

namespace {

// The two low bits of an input's first byte index this table, so it must keep at least four
// entries. The first two letters of each name serve as the culture's identifier.
constexpr const char* kCultures[] = {"en-US", "ar-AE", "fa-IR", "he-IL"};

struct World {
  World() {
    host::EngineLog::SetEcho(false);
    std::string xml = "<Cultures>";
    for (const char* name : kCultures) {
      const std::string iso = std::string(name).substr(0, 2);
      xml += "<Culture><Name>" + std::string(name) + "</Name><Identifier>" + iso + "</Identifier><NativeName>" + iso +
             "</NativeName><ISOCode>" + iso + "</ISOCode><LocalizationKey>k</LocalizationKey></Culture>";
    }
    // The override is set before the reset, so cultures loaded after it come from this list.
    host::Resources::SetOverrideForTesting("Localization/Cultures", xml + "</Cultures>");
    Localization::ResetForTesting();
    host::RectTransform::Ensure(canvasObject);
    host::GameObject& object = host::GameObject::Create("Label", &canvasObject);
    host::RectTransform::Ensure(object);
    text = &object.Add<VRNText>(VRNTextSettings{.dynamicFontSize = true,
                                                .fontSize = FontSize::Size60,
                                                .minFontSize = FontSize::Size18,
                                                .font = host::Font::CreateInstalled("DejaVu Sans")});
  }
  // Members are built in the order they are declared and destroyed in reverse, so the host is
  // there before the canvas object and outlives the members below.
  host::HeadlessHost fx;
  host::GameObject& canvasObject = host::GameObject::Create("Canvas");
  host::Canvas& canvas = canvasObject.Add<host::Canvas>();
  VRNText* text = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for all later ones, so each run sets every option of the
  // label again.
  static World world;
  // Exactly two bytes are enough and give an empty text.
  if (size < 2) return 0;
  const std::string identifier = std::string(kCultures[data[0] & 3]).substr(0, 2);
  for (const auto& culture : Localization::AvailableCultures()) {
    if (culture->Identifier() == identifier) Localization::SetCurrentCulture(culture);
  }
  VRNText& text = *world.text;
  text.SetHorizontalOverflow((data[0] & 4) ? host::HorizontalWrapMode::Overflow : host::HorizontalWrapMode::Wrap);
  text.SetVerticalOverflow((data[0] & 8) ? host::VerticalWrapMode::Overflow : host::VerticalWrapMode::Truncate);
  // Four bits give 0 to 15, wrapped into 0 to 8: 0xC0 gives 12 % 9 = 3. The top bit also turns on
  // upper case below, so 7 comes only without it and 8 only with it.
  text.SetAlignment(static_cast<host::TextAnchor>((data[0] >> 4) % 9));
  // Width runs from 0 to 600 and height from 0 to 300: 0x35 gives 5 * 40 = 200 by 3 * 20 = 60.
  text.rectTransform().SetSizeDelta({static_cast<float>(data[1] & 0x0F) * 40, static_cast<float>(data[1] >> 4) * 20});
  const std::string value(reinterpret_cast<const char*>(data) + 2, size - 2);
  text.SetLocalizedString((data[0] & 0x80) ? Localization::ToUpper(Localization::Literal(value))
                                           : Localization::Literal(value));
  text.UpdateGeometry();
  const auto& mesh = text.mesh();
  // Each quad has four vertices; an empty mesh passes.
  if (mesh.vertexCount() % 4 != 0) std::abort();
  for (const auto& v : mesh.vertices()) {
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) std::abort();
  }
  // Checked apart from the vertices, since an empty mesh leaves the loop above nothing to test.
  if (!std::isfinite(text.preferredWidth()) || !std::isfinite(text.preferredHeight())) std::abort();
  return 0;
}
