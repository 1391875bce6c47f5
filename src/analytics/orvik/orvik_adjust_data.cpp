/*
 * Maps the attribution data to and from its saved record and to a list of parameter values. Fields
 * holds the names in one fixed order, and Texts lists the text members in that same order without
 * the cost amount. The record constructor, Serialize and Values walk both lists side by side,
 * taking CostAmount at position 10. A new or moved member must be changed in all of these
 * together.
 */
#include "analytics/orvik/orvik_adjust_data.h"

#include "analytics/orvik/internal/record_reads.h"

namespace fernwake::analytics {

// Position is the contract here: entry i names the value at index i of Values, and entry 10 must
// stay the cost amount.
const std::array<OrvikAdjustData::Field, 12>& OrvikAdjustData::Fields() {
  static const std::array<Field, 12> fields{{
      {"SdkVersion", "sdk_version", "adjust_sdk_version"},
      {"Adid", "adid", "adjust_adid"},
      {"Network", "network", "adjust_network"},
      {"Adgroup", "adgroup", "adjust_adgroup"},
      {"Campaign", "campaign", "adjust_campaign"},
      {"Creative", "creative", "adjust_creative"},
      {"ClickLabel", "click_label", "adjust_clickLabel"},
      {"TrackerName", "tracker_name", "adjust_trackerName"},
      {"TrackerToken", "tracker_token", "adjust_trackerToken"},
      {"CostType", "cost_type", "adjust_costType"},
      {"CostAmount", "cost_amount", "adjust_costAmount"},
      {"CostCurrency", "cost_currency", "adjust_costCurrency"},
  }};
  return fields;
}

// The text arguments share one type, so two swapped by a caller still compile and end up under
// each other's keys.
OrvikAdjustData::OrvikAdjustData(Text sdkVersion, Text adid, Text network, Text adgroup, Text campaign,
                                 Text creative, Text clickLabel, Text trackerName, Text trackerToken, Text costType,
                                 std::optional<double> costAmount, Text costCurrency)
    : SdkVersion(std::move(sdkVersion)), Adid(std::move(adid)), Network(std::move(network)),
      Adgroup(std::move(adgroup)), Campaign(std::move(campaign)), Creative(std::move(creative)),
      ClickLabel(std::move(clickLabel)), TrackerName(std::move(trackerName)), TrackerToken(std::move(trackerToken)),
      CostType(std::move(costType)), CostAmount(costAmount), CostCurrency(std::move(costCurrency)) {}

// Pointers into this object, valid only while it lives and is not moved from its place. Leaves out
// CostAmount, so CostCurrency is number 10 here but number 11 in Fields.
std::array<OrvikAdjustData::Text*, 11> OrvikAdjustData::Texts() {
  return {&SdkVersion, &Adid, &Network, &Adgroup, &Campaign, &Creative, &ClickLabel, &TrackerName, &TrackerToken,
          &CostType, &CostCurrency};
}
std::array<const OrvikAdjustData::Text*, 11> OrvikAdjustData::Texts() const {
  return {&SdkVersion, &Adid, &Network, &Adgroup, &Campaign, &Creative, &ClickLabel, &TrackerName, &TrackerToken,
          &CostType, &CostCurrency};
}

OrvikAdjustData::OrvikAdjustData(const persistence::SaveObject& record) {
  const auto& fields = Fields();
  auto texts = Texts();
  // t counts texts only and stands still at the amount: i = 9 reads text 9, i = 10 the amount, i =
  // 11 text 10.
  for (size_t i = 0, t = 0; i < fields.size(); ++i) {
    if (i == 10) {
      CostAmount = internal::ReadOr<std::optional<double>>(record, fields[i].recordKey, std::nullopt);
    } else {
      *texts[t++] = internal::ReadOr<std::optional<std::string>>(record, fields[i].recordKey, std::nullopt);
    }
  }
}

bool OrvikAdjustData::Equals(const OrvikAdjustData* other) const {
  if (!other) return false;
  const auto mine = Texts();
  const auto theirs = other->Texts();
  for (size_t i = 0; i < mine.size(); ++i) {
    if (*mine[i] != *theirs[i]) return false;
  }
  // Two absent amounts are equal, while an absent one differs from 0.0. Present amounts are
  // compared exactly, with no tolerance.
  return CostAmount == other->CostAmount;
}

persistence::SaveObject OrvikAdjustData::Serialize() const {
  persistence::SaveObject record;
  const auto& fields = Fields();
  const auto texts = Texts();
  for (size_t i = 0, t = 0; i < fields.size(); ++i) {
    if (i == 10) record.Set(fields[i].recordKey, CostAmount);
    else record.Set(fields[i].recordKey, *texts[t++]);
  }
  return record;
}

std::array<OrvikValue, 12> OrvikAdjustData::Values() const {
  std::array<OrvikValue, 12> values;
  const auto texts = Texts();
  for (size_t i = 0, t = 0; i < values.size(); ++i) {
    if (i == 10) {
      // Tests presence, not the number, so an amount of 0.0 is passed on; an absent one leaves the
      // default none value.
      if (CostAmount) values[i] = OrvikValue(*CostAmount);
    } else {
      const Text& text = *texts[t++];
      if (text) values[i] = OrvikValue(*text);
    }
  }
  return values;
}

}  // namespace fernwake::analytics
