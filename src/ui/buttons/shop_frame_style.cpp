/*
 * Resolves a style type through the shared collection, then writes its sprite, header colour and
 * text styles to whichever targets the view has; the first frame takes the same path with the
 * initial type.
 */
#include "ui/buttons/shop_frame_style.h"

namespace fernwake::ui::buttons {

void ShopFrameStyleView::ApplyStyle(ShopFrameStyleType type) {
  if (type == ShopFrameStyleType::None) return;
  if (const ShopFrameStylePtr style = ShopFrameStyleAssetCollection::GetAsset(type)) ApplyStyle(*style);
}

void ShopFrameStyleView::ApplyStyle(const ShopFrameStyle& style) {
  if (_s.frameImage) _s.frameImage->SetSprite(style.FrameSprite);
  if (_s.headerImage) _s.headerImage->SetColor(style.HeaderColor);
  if (_s.textStyleView) _s.textStyleView->ApplyStyle(style.HeaderTextStyle);
  if (_s.subtitleTextStyleView) _s.subtitleTextStyleView->ApplyStyle(style.SubtitleTextStyle);
}

}  // namespace fernwake::ui::buttons
