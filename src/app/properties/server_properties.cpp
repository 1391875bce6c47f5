#include "app/properties/server_properties.h"

#include "app/properties/balance_text.h"
#include "host/core/log.h"

namespace fernwake::app {

ServerProperties::ServerProperties(std::string_view text, std::string_view context) {
  BalanceText::ForEachLine(text, [&](std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    std::string key = BalanceText::Trim(line.substr(0, equals));
    std::string value = BalanceText::Trim(line.substr(equals + 1));
    if (_properties.find(key) != _properties.end()) {
      host::EngineLog::Warning("Duplicate key in '" + std::string(context) +
                               "' server response. This value will be ignored: '" + key + " = " + value + "'");
      return;
    }
    if (key.starts_with(OverriddenPropertiesPrefix)) {
      _overrideProperties.insert({key.substr(OverriddenPropertiesPrefix.size()), value});
    }
    _properties.insert({std::move(key), std::move(value)});
  });
  auto group = _properties.find(std::string(ABGroupKey));
  _abGroup = group == _properties.end() ? std::string(DefaultABGroupValue) : group->second;
}

}  // namespace fernwake::app
