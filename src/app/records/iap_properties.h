#pragma once
// Balance records of the currency shop: the cash and gold offers ("currencyIap" entries of the
// "cashIaps" and "goldIaps" groups) and the combined gold-and-cash deals ("combiDealIap" entries of
// "combiDealIaps"). Each offer names the store products it sells by their game product name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// The picture of a cash or gold offer.
enum class IapVisualisationType : int32_t {
  SmallPile = 0, MediumPile = 1, LargePile = 2, Purse = 3, LockBox = 4, Suitcase = 5, Safe = 6, Chest = 7,
};
// The badge of an offer.
enum class IapValueType : int32_t { None = 0, MostPopular = 1, BestValue = 2 };
// The picture of a combined deal.
enum class CombiDealVisualisationType : int32_t { Suitcase = 0, Chest = 1 };

class IapBaseProperties {
 public:
  virtual ~IapBaseProperties() = default;
  // The offer's game product name, matched against the store products'.
  const std::string& Identifier() const { return _identifier; }
  // A disabled offer gets no bundle.
  bool Enabled() const { return _enabled; }

 protected:
  explicit IapBaseProperties(const IPropertyDictionary& node);

 private:
  std::string _identifier;
  bool _enabled;
};

class CurrencyIapProperties final : public IapBaseProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "currencyIap";
  explicit CurrencyIapProperties(const IPropertyDictionary& node);

  // Shown before the player asks for all offers.
  bool IsDefaultOffer() const { return _isDefaultOffer; }
  app::IapVisualisationType IapVisualisationType() const { return _iapVisualisationType; }
  app::IapValueType IapValueType() const { return _iapValueType; }
  // Event currencies granted on top while an event that earns them runs; none when not listed.
  const std::optional<std::vector<Currency>>& BonusEventCurrencies() const { return _bonusEventCurrencies; }

 private:
  bool _isDefaultOffer;
  app::IapVisualisationType _iapVisualisationType;
  app::IapValueType _iapValueType;
  std::optional<std::vector<Currency>> _bonusEventCurrencies;
};

// "cashIaps" or "goldIaps": the group's offers in node order.
class CurrencyIapsProperties {
 public:
  static constexpr std::string_view CashPropertiesBaseKey = "cashIaps";
  static constexpr std::string_view GoldPropertiesBaseKey = "goldIaps";
  explicit CurrencyIapsProperties(const IPropertyDictionary& node);
  // The group of that base key; a balance without it sells no offers of the currency.
  CurrencyIapsProperties(const IPropertyDictionaryRoot& root, std::string_view baseKey);

  const std::vector<CurrencyIapProperties>& IapProperties() const { return _iapProperties; }
  // The bonus currencies of the first offer of that identifier; none when no offer has it or it
  // lists none.
  const std::vector<Currency>* GetBonusCurrencies(std::string_view identifier) const;

 private:
  std::vector<CurrencyIapProperties> _iapProperties;
};

class CombiDealIapProperties final : public IapBaseProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "combiDealIap";
  explicit CombiDealIapProperties(const IPropertyDictionary& node);

  // The localization key part of the deal's title.
  const std::string& StringReference() const { return _stringReference; }
  app::CombiDealVisualisationType CombiDealVisualisationType() const { return _combiDealVisualisationType; }

 private:
  std::string _stringReference;
  app::CombiDealVisualisationType _combiDealVisualisationType;
};

class CombiDealIapsProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "combiDealIaps";
  explicit CombiDealIapsProperties(const IPropertyDictionary& node);
  // A balance without the group sells no combined deals.
  explicit CombiDealIapsProperties(const IPropertyDictionaryRoot& root);
  const std::vector<CombiDealIapProperties>& IapProperties() const { return _iapProperties; }

 private:
  std::vector<CombiDealIapProperties> _iapProperties;
};

}  // namespace fernwake::app

namespace fernwake::foundation {
template <>
struct EnumInfo<app::IapVisualisationType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, app::IapVisualisationType> Values[] = {
      std::pair<std::string_view, app::IapVisualisationType>{"SmallPile", app::IapVisualisationType::SmallPile},
      std::pair<std::string_view, app::IapVisualisationType>{"MediumPile", app::IapVisualisationType::MediumPile},
      std::pair<std::string_view, app::IapVisualisationType>{"LargePile", app::IapVisualisationType::LargePile},
      std::pair<std::string_view, app::IapVisualisationType>{"Purse", app::IapVisualisationType::Purse},
      std::pair<std::string_view, app::IapVisualisationType>{"LockBox", app::IapVisualisationType::LockBox},
      std::pair<std::string_view, app::IapVisualisationType>{"Suitcase", app::IapVisualisationType::Suitcase},
      std::pair<std::string_view, app::IapVisualisationType>{"Safe", app::IapVisualisationType::Safe},
      std::pair<std::string_view, app::IapVisualisationType>{"Chest", app::IapVisualisationType::Chest}};
};
template <>
struct EnumInfo<app::IapValueType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, app::IapValueType> Values[] = {
      std::pair<std::string_view, app::IapValueType>{"None", app::IapValueType::None},
      std::pair<std::string_view, app::IapValueType>{"MostPopular", app::IapValueType::MostPopular},
      std::pair<std::string_view, app::IapValueType>{"BestValue", app::IapValueType::BestValue}};
};
template <>
struct EnumInfo<app::CombiDealVisualisationType> {
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, app::CombiDealVisualisationType> Values[] = {
      std::pair<std::string_view, app::CombiDealVisualisationType>{"Suitcase", app::CombiDealVisualisationType::Suitcase},
      std::pair<std::string_view, app::CombiDealVisualisationType>{"Chest", app::CombiDealVisualisationType::Chest}};
};
}  // namespace fernwake::foundation
