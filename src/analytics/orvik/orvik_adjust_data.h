#pragma once
// The attribution SDK's data as the analytics package keeps and sends it: eleven texts and an
// optional cost amount, in a fixed order that the event parameters and the Campaign properties follow.

#include <array>
#include <optional>
#include <string>

#include "analytics/orvik/orvik_value.h"
#include "persistence/savegame/save_object.h"

namespace fernwake::analytics {

class OrvikAdjustData {
 public:
  using Text = std::optional<std::string>;

  // One member: its record key, its "adjust_data" parameter and its Campaign property.
  struct Field {
    const char* recordKey;
    const char* parameter;
    const char* campaignProperty;
  };
  // The twelve members in order; CostAmount (the double) is the eleventh.
  static const std::array<Field, 12>& Fields();

  OrvikAdjustData(Text sdkVersion, Text adid, Text network, Text adgroup, Text campaign, Text creative,
                  Text clickLabel, Text trackerName, Text trackerToken, Text costType,
                  std::optional<double> costAmount, Text costCurrency);
  // Absent keys (and values of another kind, logged) are none.
  explicit OrvikAdjustData(const persistence::SaveObject& record);

  bool Equals(const OrvikAdjustData* other) const;
  persistence::SaveObject Serialize() const;
  // The twelve values in order, as parameters (none for an absent one).
  std::array<OrvikValue, 12> Values() const;

  Text SdkVersion, Adid, Network, Adgroup, Campaign, Creative, ClickLabel, TrackerName, TrackerToken, CostType;
  std::optional<double> CostAmount;
  Text CostCurrency;

 private:
  std::array<Text*, 11> Texts();
  std::array<const Text*, 11> Texts() const;
};

}  // namespace fernwake::analytics
