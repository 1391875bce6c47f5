/*
 * Builds popup parts as child objects, each helper resting on the simpler ones: a label is an
 * element with text, a button an element with an image and a label. The parent owns the place in
 * the hierarchy; callers get references for wiring.
 */
#include "popups/template_parts.h"

#include "host/math/color.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "ui/collections/template_sprites.h"
#include "ui/safearea/safe_area_rect.h"

namespace fernwake::popups::parts {

host::GameObject& Element(const std::string& name, host::GameObject& parent, host::Vector2 size,
                          host::Vector2 position) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  host::RectTransform& rect = host::RectTransform::Ensure(object);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return object;
}

host::Image& WithSprite(host::Image& image, std::string_view key) {
  image.SetSprite(ui::TemplateSpriteCollection::Get(key));
  return image;
}

ui::VRNText& Label(const std::string& name, host::GameObject& parent, host::Vector2 size, host::Vector2 position,
                   std::string key) {
  return Element(name, parent, size, position)
      .Add<ui::VRNText>(ui::VRNTextSettings{.localizedTextKey = std::move(key), .alignment = host::TextAnchor::MiddleCenter});
}

ui::buttons::VRNButton& Button(const std::string& name, host::GameObject& parent, host::Vector2 size,
                               host::Vector2 position, std::string key) {
  host::GameObject& object = Element(name, parent, size, position);
  auto& background = object.Add<host::Image>();
  background.SetColor(ButtonColor);
  // Image and label are made before the button, whose settings take pointers to both. The label
  // has the button's full size, so its text is centred on the background.
  ui::VRNText& label = Label("Label", object, size, {0, 0}, std::move(key));
  return object.Add<ui::buttons::VRNButton>(ui::buttons::VRNButtonSettings{.buttonImage = &background, .texts = {&label}});
}

host::GameObject& SafeAreaLayout(host::GameObject& panel, host::Vector2 size) {
  // With anchors on opposite corners the size delta is added to the parent's size, so zero fills
  // the parent exactly. This also replaces the fixed size BuildPopupFrame gave the panel.
  const auto stretch = [](host::GameObject& object) {
    host::RectTransform& rect = host::RectTransform::Ensure(object);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
  };
  stretch(panel);
  host::GameObject& safe = host::GameObject::Create("SafeArea", &panel);
  stretch(safe);
  // Sits on a child rather than the panel, so the panel still covers the whole screen.
  safe.Add<ui::safearea::SafeAreaRect>();
  return Element("Layout", safe, size);
}

}  // namespace fernwake::popups::parts
