#pragma once
// The pieces the stand-in templates of these popups are built from: plain UI elements, labels,
// pictures, buttons and scale tweeners. The looks are stand-ins; what matters is that every
// authored reference a view reads is wired.

#include <string>
#include <string_view>

#include "host/core/game_object.h"
#include "host/math/vector.h"
#include "host/ui/image.h"
#include "popups/template_parts.h"
#include "ui/buttons/vrn_button.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tracks.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views::parts {
using namespace economy;

// Plain elements and labels are the popups library's own.
using popups::parts::Element;
using popups::parts::Label;
using popups::parts::WithSprite;

// A picture showing the stand-in sprite `spriteKey` names (none: a plain rectangle).
inline host::Image& Picture(const std::string& name, host::GameObject& parent, host::Vector2 size = {100, 100},
                            host::Vector2 position = {0, 0}, std::string_view spriteKey = {}) {
  host::Image& image = Element(name, parent, size, position).Add<host::Image>();
  return spriteKey.empty() ? image : WithSprite(image, spriteKey);
}

// A button with one label, handed back for the views that write to it, over a background picture:
// the stand-in sprite `spriteKey` names, or with none the popups' own button, green under its white
// label. A plain background would draw white, the labels' colour, and no label would read.
inline ui::buttons::VRNButton& Button(const std::string& name, host::GameObject& parent, ui::VRNText*& label,
                                      host::Vector2 size = {360, 120}, host::Vector2 position = {0, 0},
                                      std::string key = {}, std::string_view spriteKey = {}) {
  if (spriteKey.empty()) {
    ui::buttons::VRNButton& button = popups::parts::Button(name, parent, size, position, std::move(key));
    label = button.texts().front().get();
    return button;
  }
  host::GameObject& object = Element(name, parent, size, position);
  host::Image& background = WithSprite(object.Add<host::Image>(), spriteKey);
  label = &Label("Label", object, size, {0, 0}, std::move(key));
  return object.Add<ui::buttons::VRNButton>(
      ui::buttons::VRNButtonSettings{.buttonImage = &background, .texts = {label}});
}

// A tweener on its own object under `parent` that scales `target` from `from` to `to`.
inline ui::tweening::Tweener& ScaleTweener(const std::string& name, host::GameObject& parent, host::Transform& target,
                                           float from, float to, float duration, bool loop = false, float delay = 0) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  auto& track = object.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
      .component = &target,
      .from = {from, from, 1},
      .to = {to, to, 1},
      .timing = {.delay = delay, .duration = duration}});
  return object.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.loop = loop, .tracks = {&track}});
}

}  // namespace fernwake::views::parts
