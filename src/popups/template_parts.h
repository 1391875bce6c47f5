#pragma once
// What the stand-in art of this library's popup templates is made of: plain UI elements, labels
// and buttons with a background and one label. Only the wiring matters: every authored reference a
// popup reads is set; the looks stand in for the scene's art.

#include <string>
#include <string_view>

#include "host/core/game_object.h"
#include "host/math/vector.h"
#include "host/ui/image.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"

namespace fernwake::popups::parts {

// A UI element of that size at that position under the parent.
host::GameObject& Element(const std::string& name, host::GameObject& parent, host::Vector2 size = {100, 100},
                          host::Vector2 position = {0, 0});
// Shows the stand-in sprite the key names on the image (TemplateSpriteCollection: the marker when
// the key finds nothing). An image given no key stays a plain rectangle of its colour.
host::Image& WithSprite(host::Image& image, std::string_view key);
// A centred label showing the key's translation (none: empty until code sets it).
ui::VRNText& Label(const std::string& name, host::GameObject& parent, host::Vector2 size = {300, 60},
                   host::Vector2 position = {0, 0}, std::string key = {});
// The stand-in buttons' green: the labels are white, so a plain (white) background would hide them.
inline constexpr host::Color ButtonColor{0.36f, 0.62f, 0.25f, 1};
// A button with a ButtonColor background and one label with the key's translation.
ui::buttons::VRNButton& Button(const std::string& name, host::GameObject& parent, host::Vector2 size,
                               host::Vector2 position, std::string key);
// A full-screen popup's frame panel stretched over the screen, with a "SafeArea" child that keeps
// to the screen's safe area and holds the "Layout" element of that size, which is answered.
host::GameObject& SafeAreaLayout(host::GameObject& panel, host::Vector2 size);

}  // namespace fernwake::popups::parts
