/*
 * Declares the picture enumerations and specialises EnumInfo for each with a table of its members'
 * names and values. The tables are written by hand and nothing here checks them against the
 * enumerations, so a new enumerator needs its own pair in Values.
 */
#pragma once
// The enumerations of a currency's pictures: its icon sizes and the store pictures of its offers.

#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/text/enum_types.h"

namespace fernwake::ui {

// A new size also needs a case in CurrencySpriteAssetCollection::GetCurrencySprite, which
// otherwise logs an error and returns null for it.
enum class CurrencySpriteSize : int32_t { Smallest = 0, Medium = 1, Large = 2, Special = 3 };

enum class IapVisualisationType : int32_t {
  SmallPile = 0, MediumPile = 1, LargePile = 2, Purse = 3, LockBox = 4, Suitcase = 5, Safe = 6, Chest = 7,
};

}  // namespace fernwake::ui

namespace fernwake::foundation {
// One token supplies both halves, so text and value cannot drift apart: Large gives the string
// "Large" and ui::CurrencySpriteSize::Large. It is undefined after the tables to keep it out of
// including files.
#define FW_UI_V(E, N) std::pair<std::string_view, E>{#N, E::N}
template <>
struct EnumInfo<ui::CurrencySpriteSize> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, ui::CurrencySpriteSize> Values[] = {FW_UI_V(ui::CurrencySpriteSize, Smallest),
                   FW_UI_V(ui::CurrencySpriteSize, Medium), FW_UI_V(ui::CurrencySpriteSize, Large),
                   FW_UI_V(ui::CurrencySpriteSize, Special)};
};
template <>
struct EnumInfo<ui::IapVisualisationType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, ui::IapVisualisationType> Values[] = {FW_UI_V(ui::IapVisualisationType, SmallPile),
                   FW_UI_V(ui::IapVisualisationType, MediumPile), FW_UI_V(ui::IapVisualisationType, LargePile),
                   FW_UI_V(ui::IapVisualisationType, Purse), FW_UI_V(ui::IapVisualisationType, LockBox),
                   FW_UI_V(ui::IapVisualisationType, Suitcase), FW_UI_V(ui::IapVisualisationType, Safe),
                   FW_UI_V(ui::IapVisualisationType, Chest)};
};
#undef FW_UI_V
}  // namespace fernwake::foundation
