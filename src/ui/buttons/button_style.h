#pragma once
// The looks of buttons: per style a background sprite, the text style and the font size of its
// labels, and the collection that holds them by style type.

#include <memory>
#include <utility>

#include "foundation/text/enum_types.h"
#include "host/render/sprite.h"
#include "ui/collections/asset_collection.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui::buttons {

class ButtonStyleSettings {
 public:
  ButtonStyleSettings(std::shared_ptr<host::Sprite> buttonImage, ui::TextStyleType textStyleType, ui::FontSize fontSize)
      : _buttonImage(std::move(buttonImage)), _textStyleType(textStyleType), _fontSize(fontSize) {}

  const std::shared_ptr<host::Sprite>& ButtonImage() const { return _buttonImage; }
  ui::TextStyleType TextStyleType() const { return _textStyleType; }
  ui::FontSize FontSize() const { return _fontSize; }

 private:
  std::shared_ptr<host::Sprite> _buttonImage;
  ui::TextStyleType _textStyleType;
  ui::FontSize _fontSize;
};

using ButtonStylePtr = std::shared_ptr<const ButtonStyleSettings>;

struct ButtonStyleItem : SerializableDictionary<foundation::ButtonStyleType, ButtonStylePtr> {
  using SerializableDictionary::SerializableDictionary;
};

class ButtonStyleAssetCollection
    : public DictionaryAssetCollection<ButtonStyleItem, foundation::ButtonStyleType, ButtonStylePtr,
                                       ButtonStyleAssetCollection> {};

}  // namespace fernwake::ui::buttons
