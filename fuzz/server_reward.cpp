// Rewards from outside input: the first line of the input as the server's reward text, every
// further line "key=value" as one pair of a push message, both read against a small park of two
// buildings and a walker. Bad tokens, amounts and keys are logged and skipped; nothing may crash or
// throw, and what is read must survive its stored form.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/properties/balance_text.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/multiplier_properties.h"
#include "app/records/walker_properties.h"
#include "app/rewards/reward.h"
#include "host/core/log.h"
// The small records shared with the tests.
#include "../tests/support/minimal_balance.cpp"

using namespace fernwake;
using namespace fernwake::app;

namespace {

// The chest, sign and entrance records the building list requires, a shop decoration, a statue
// from card packs and a pedestrian, built from the test helpers' records.
std::string ParkText() {
  return fernwake::testing::RequiredBuildingRecordsText() +
         std::string("statue.type = specialDecoration\nstatue.blocksX = 2\nstatue.blocksY = 2\nstatue.surface = Grass\n"
         "statue.constructionDurationSeconds = 60\nstatue.demolishDurationSeconds = 30\n"
         "statue.stringReference = statue\nstatue.buildingRarity = Legendary\nstatue.availability = CardPack\n"
         "statue.deteriorationIntervalSeconds = 3600\nstatue.restoreReward = Appeal,20\n") +
         fernwake::testing::DecorationRecordText("bench") + fernwake::testing::WalkerRecordText("visitor");
}

struct Park {
  std::unique_ptr<PropertyDictionary> tree = PropertiesFileParser::ParsePropertyFileFormat(ParkText());
  MultiplierProperties multipliers{static_cast<const IPropertyDictionaryRoot&>(*tree)};
  BuildingPropertiesList buildings{*tree, multipliers};
  WalkerPropertiesList walkers{*tree};
};

void CheckStoredForm(const Reward& reward, const Park& park) {
  const Reward restored(reward.Serialize(), park.buildings, &park.walkers);
  if (!(restored.Currencies() == reward.Currencies()) || restored.Buildings() != reward.Buildings() ||
      restored.Walkers() != reward.Walkers()) {
    std::abort();
  }
  (void)reward.ToString();
  const Reward none = reward - reward;
  if (!none.Buildings().empty() || !none.Walkers().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<Park> park = [] {
    host::EngineLog::SetEcho(false);
    return std::make_unique<Park>();
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const size_t firstEnd = text.find('\n');
  const std::string_view serverText = text.substr(0, firstEnd);
  const Reward server = Reward::ParseFromServer(serverText, park->buildings);
  if (!server.Walkers().empty()) std::abort();
  CheckStoredForm(server, *park);

  Reward::MessageData message;
  if (firstEnd != std::string_view::npos) {
    BalanceText::ForEachLine(text.substr(firstEnd + 1), [&](std::string_view line) {
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) return;
      message.insert({std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
    });
  }
  const Reward push = Reward::ParseFromFirebaseMessage(message, park->buildings);
  if (push.Buildings().size() > message.size()) std::abort();
  CheckStoredForm(push, *park);
  CheckStoredForm(server + push, *park);
  return 0;
}
