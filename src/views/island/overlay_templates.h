#pragma once
// The stand-in templates of the island's overlays and icons, one builder per kind by class name:
// plain UI elements with a picture where the scene's art would be, and every part a kind reads set.
// The manifests (data/ui/overlays.txtpb, data/ui/grid_tile_icons.txtpb) name a kind per type.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets/asset_store.h"
#include "host/render/sprite.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlays/overlay_type.h"

namespace fernwake::views::overlay_templates {

// The class names a manifest may give.
const std::vector<std::string_view>& OverlayClassNames();
const std::vector<std::string_view>& IconClassNames();

// None for a class name that is not a kind of its list.
OverlayTemplatePtr MakeOverlayTemplate(std::string_view className, const std::string& templateName,
                                       std::shared_ptr<host::Sprite> sprite);
OverlayTemplatePtr MakeIconTemplate(std::string_view className, const std::string& templateName, int priority,
                                    std::shared_ptr<host::Sprite> sprite);

// Fills both collections from their shipped manifests (or takes them from `preparsed`); answers the
// entries added.
size_t LoadShippedCollections(OverlayAssetCollection& overlays, GridTileIconAssetCollection& icons,
                              const host::AssetStore& store,
                              const ui::PreparsedCollectionManifests* preparsed = nullptr);

}  // namespace fernwake::views::overlay_templates
