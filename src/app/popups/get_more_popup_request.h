#pragma once
// The get-more popup: trade deals for a missing currency, the missing cards of an animal, or an
// extra copy of a building beyond its limit.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/popups/popup_request.h"
#include "app/popups/popup_types.h"
#include "app/records/building_properties.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// What the popup offers; the popup tells the kinds apart.
class IGetMoreData {
 public:
  virtual ~IGetMoreData() = default;
};

// Deals for a currency; for a card, the amount that reaches its next level.
class CurrencyDealsRequestData final : public IGetMoreData {
 public:
  CurrencyDealsRequestData(std::string currencyName, int64_t amountNeededForLevel)
      : _currencyName(std::move(currencyName)), _amountNeededForLevel(amountNeededForLevel) {}

  const std::string& CurrencyName() const { return _currencyName; }
  int64_t AmountNeededForLevel() const { return _amountNeededForLevel; }
  foundation::CurrencyType CurrencyType() const { return foundation::EnumExtensions::ToCurrencyType(_currencyName); }

 private:
  std::string _currencyName;
  int64_t _amountNeededForLevel;
};

// An extra copy of a building. The record belongs to the balance, which outlives every popup of
// its game.
class BuildingRequestData final : public IGetMoreData {
 public:
  explicit BuildingRequestData(const TARNBuildingProperties* buildingProperties)
      : _buildingProperties(buildingProperties) {}
  const TARNBuildingProperties* BuildingProperties() const { return _buildingProperties; }

 private:
  const TARNBuildingProperties* _buildingProperties;
};

// Dismissable, over the modal background, default HUD regions hidden.
class GetMorePopupRequest final : public PopupRequest {
 public:
  enum class OpenReason : int32_t {
    BuyCards = 0,
    NotEnoughCards = 1,
    GetMoreGenericCurrency = 2,
    GetExtraBuilding = 3,
    NotEnoughFoodFeedMode = 4,
  };

  GetMorePopupRequest(std::shared_ptr<const IGetMoreData> getMoreData, OpenReason reason)
      : PopupRequest(PopupTypes::GetMorePopup, false, true, true, false, false),
        _getMoreData(std::move(getMoreData)),
        _reason(reason) {}

  // None: the popup logs it and lists nothing.
  const IGetMoreData* GetMoreData() const { return _getMoreData.get(); }
  OpenReason Reason() const { return _reason; }

 private:
  std::shared_ptr<const IGetMoreData> _getMoreData;
  OpenReason _reason;
};

}  // namespace fernwake::app
