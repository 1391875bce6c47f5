// Rewards from outside input: the first line of the input as the server's reward text, every
// further line "key=value" as one pair of a push message, both read against the buildings of the
// shipped balance (run from the repository, or with FERNWAKE_SOURCE_DIR set). Bad tokens, amounts
// and keys are logged and skipped; nothing may crash or throw, and what is read must survive its
// stored form.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/properties/balance_text.h"
#include "app/properties/properties.h"
#include "app/rewards/reward.h"
#include "host/core/log.h"

using namespace fernwake;
using namespace fernwake::app;

namespace {

void CheckStoredForm(const Reward& reward, const Properties& properties) {
  const Reward restored(reward.Serialize(), properties.BuildingPropertiesList(), &properties.WalkerPropertiesList());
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
  static const std::unique_ptr<Properties> properties = [] {
    host::EngineLog::SetEcho(false);
    return std::make_unique<Properties>(PropertiesFileParser::Providers{});
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const size_t firstEnd = text.find('\n');
  const std::string_view serverText = text.substr(0, firstEnd);
  const Reward server = Reward::ParseFromServer(serverText, properties->BuildingPropertiesList());
  if (!server.Walkers().empty()) std::abort();
  CheckStoredForm(server, *properties);

  Reward::MessageData message;
  if (firstEnd != std::string_view::npos) {
    BalanceText::ForEachLine(text.substr(firstEnd + 1), [&](std::string_view line) {
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) return;
      message.insert({std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
    });
  }
  const Reward push = Reward::ParseFromFirebaseMessage(message, properties->BuildingPropertiesList());
  if (push.Buildings().size() > message.size()) std::abort();
  CheckStoredForm(push, *properties);
  CheckStoredForm(server + push, *properties);
  return 0;
}
