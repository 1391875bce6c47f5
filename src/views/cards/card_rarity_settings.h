#pragma once
// The game's look of each visual rarity for the card-pack reward views, made from the shipped
// card frames and borders: Common, Rare and Legendary frames of their own, Special in the common
// frame; a border for Rare and Legendary only.

#include "views/habitats/rarity_settings_asset_collection.h"

namespace fernwake::views {

// Adds the four rarities' settings to a collection not yet initialized. The UI sprites must be
// available (their collection initialized).
void AddShippedRaritySettings(RaritySettingsAssetCollection& collection);

}  // namespace fernwake::views
