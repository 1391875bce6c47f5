#pragma once
// The smallest balance text from which the whole balance root builds: every required group with
// every required key, and no records but one land expansion (a balance without any is an error the
// game logs), so every other record list comes back empty. Tests add the
// records they need after it, and take groups or keys out with WithoutKeys to see a build fail.
// A group added to the balance root adds its required keys here in the same change.

#include <initializer_list>
#include <string>
#include <string_view>

namespace fernwake::testing {

std::string MinimalBalanceText();

// The records a building list cannot do without (the multipliers, the expansion chest and sign,
// the entrance and its extension), for a park built without the rest of the balance root.
std::string RequiredBuildingRecordsText();

// Small records to add after it: a 1x1 shop decoration on grass, and a pedestrian walker (with
// the content-pack unlock flags when given).
std::string DecorationRecordText(std::string_view key);
std::string WalkerRecordText(std::string_view key, std::string_view unlockType = {});

// The text without the lines whose key starts with the prefix ("featureFlags." drops the group,
// "featureFlags.vipEnabled" one key).
std::string WithoutKeys(std::string_view text, std::string_view keyPrefix);

// A species (a dinosaur with its son and daughter breeding records), and the card of one, "<key>Card".
std::string SpeciesRecordText(std::string_view key, std::string_view animal, std::string_view rarity);
std::string CardRecordText(std::string_view key, std::string_view animal);

// A currency deal "<key>" for the currency with one Buy option per (cost, profit) pair, in order.
struct CurrencyDealOptionText {
  std::string_view cost;
  std::string_view profit;
  std::string_view dealType = "Buy";
};
std::string CurrencyDealRecordText(std::string_view key, std::string_view currency,
                                   std::initializer_list<CurrencyDealOptionText> options);

}  // namespace fernwake::testing
