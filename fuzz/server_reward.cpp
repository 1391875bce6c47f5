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

using namespace fernwake;
using namespace fernwake::app;

namespace {

constexpr std::string_view kPark = R"(multipliers.none = 1
ExpansionChest.blocksX = 1
ExpansionChest.blocksY = 1
ExpansionChest.surface = Grass
BuySign.blocksX = 1
BuySign.blocksY = 1
BuySign.surface = Grass
zooEntrance.blocksX = 1
zooEntrance.blocksY = 1
zooEntrance.surface = Grass
zooEntranceExtension.blocksX = 1
zooEntranceExtension.blocksY = 1
zooEntranceExtension.surface = Grass
bench.type = decoration
bench.blocksX = 1
bench.blocksY = 1
bench.surface = Grass
bench.constructionDurationSeconds = 0
bench.demolishDurationSeconds = 0
bench.stringReference = bench
bench.buildingRarity = Common
bench.availability = Shop
statue.type = specialDecoration
statue.blocksX = 2
statue.blocksY = 2
statue.surface = Grass
statue.constructionDurationSeconds = 60
statue.demolishDurationSeconds = 30
statue.stringReference = statue
statue.buildingRarity = Legendary
statue.availability = CardPack
statue.deteriorationIntervalSeconds = 3600
statue.restoreReward = Appeal,20
visitor.type = walker
visitor.walkerType = Pedestrian
visitor.enabled = true
visitor.spawnTrashMinDelay = 0
visitor.spawnTrashMaxDelay = 0
visitor.spawnTrashAfterDelay = 0
)";

struct Park {
  std::unique_ptr<PropertyDictionary> tree = PropertiesFileParser::ParsePropertyFileFormat(kPark);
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
