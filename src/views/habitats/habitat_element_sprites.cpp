#include "views/habitats/habitat_element_sprites.h"

#include <algorithm>
#include <map>
#include <vector>

#include "host/render/texture.h"

namespace fernwake::views {

namespace {
// Texture pixels per scene unit, as the building stand-ins.
constexpr float kPixelsPerUnit = 0.5f;
}  // namespace

std::shared_ptr<host::Sprite> HabitatElementSprites::StandIn(const std::string& name, host::Color32 color, int width,
                                                             int height) {
  // The name alone is the cache key: a later call with the same name gets the first sprite,
  // whatever colour or size it passes.
  static std::map<std::string, std::shared_ptr<host::Sprite>> made;
  std::shared_ptr<host::Sprite>& cached = made[name];
  if (cached) return cached;
  // At half a pixel per unit a 60 × 30 tray becomes 30 × 15 pixels. The floor of 2 keeps tiny or
  // zero sizes from giving an empty texture and a division by zero below.
  const int pw = std::max(2, static_cast<int>(static_cast<float>(width) * kPixelsPerUnit));
  const int ph = std::max(2, static_cast<int>(static_cast<float>(height) * kPixelsPerUnit));
  const host::Color32 edge{static_cast<uint8_t>(color.r / 2), static_cast<uint8_t>(color.g / 2),
                           static_cast<uint8_t>(color.b / 2), 255};
  std::vector<host::Color32> pixels(static_cast<size_t>(pw) * static_cast<size_t>(ph), host::Color32{0, 0, 0, 0});
  // An ellipse filling the rectangle, with a darker rim.
  const float cx = static_cast<float>(pw) / 2, cy = static_cast<float>(ph) / 2;
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      // Samples the pixel's centre, scaled so the ellipse's border lies at d = 1. In the 30 × 15
      // tray, pixel (0, 0) gives about 1.8 and stays transparent, (0, 7) gives about 0.93 and is
      // rim, (15, 7) is near 0 and takes the full colour.
      const float dx = (static_cast<float>(x) + 0.5f - cx) / cx, dy = (static_cast<float>(y) + 0.5f - cy) / cy;
      const float d = dx * dx + dy * dy;
      if (d > 1) continue;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)] = d > 0.7f ? edge : color;
    }
  }
  auto texture = std::make_shared<host::Texture>(pw, ph, host::TextureFormat::RGBA32, false);
  texture->wrapMode = host::TextureWrapMode::Clamp;
  texture->SetPixels(std::move(pixels));
  texture->Apply(false, false);
  cached = host::Sprite::Create(texture, host::Rect{0, 0, static_cast<float>(pw), static_cast<float>(ph)},
                                host::Vector2{0.5f, 0}, kPixelsPerUnit);
  cached->name = name;
  return cached;
}

std::shared_ptr<host::Sprite> HabitatFoodTraySprites::Get(std::string_view themeBaseKey, habitats::AnimalNeeds food) {
  // These defaults are the empty tray; a food without a case of its own keeps them too.
  host::Color32 color{120, 90, 60, 255};
  const char* content = "empty";
  switch (food) {
    case habitats::AnimalNeeds::Fish: color = {90, 150, 220, 255}; content = "fish"; break;
    case habitats::AnimalNeeds::Vegetables: color = {110, 190, 70, 255}; content = "vegetables"; break;
    case habitats::AnimalNeeds::Meat: color = {200, 70, 60, 255}; content = "meat"; break;
    case habitats::AnimalNeeds::None: break;
  }
  // Pictures of buildings leave trays out by the "tray" in the name.
  return HabitatElementSprites::StandIn("HabitatFoodtray_" + std::string(themeBaseKey) + "_" + content, color, 60, 30);
}

HabitatElementViewSprites& HabitatElementViewSprites::Instance() {
  static HabitatElementViewSprites sprites;
  return sprites;
}

void HabitatElementViewSprites::Register(const std::string& baseKey, std::shared_ptr<host::Sprite> sprite,
                                         bool isFoodTray) {
  _entries[baseKey] = Entry{std::move(sprite), isFoodTray};
}

std::shared_ptr<host::Sprite> HabitatElementViewSprites::ObjectSprite(std::string_view baseKey) const {
  // Uses find, so asking for an unknown key adds no entry. Null can also mean a key registered
  // with a null sprite.
  auto it = _entries.find(std::string(baseKey));
  return it != _entries.end() ? it->second.sprite : nullptr;
}

bool HabitatElementViewSprites::IsFoodTray(std::string_view baseKey) const {
  auto it = _entries.find(std::string(baseKey));
  return it != _entries.end() && it->second.isFoodTray;
}

}  // namespace fernwake::views
