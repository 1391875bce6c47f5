#pragma once
// The park entrance's styles, from the group "zooEntranceStyles": one "zooEntranceStyle" entry per
// style, in file order. An entry names its look ("style", required) and may name the key its state
// is saved under ("identifier"); without one the entry's base key is that key, so renaming a shipped
// entry without giving it its old identifier loses which style the players chose.

#include <string>
#include <string_view>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class ZooEntranceStyleProperties {
 public:
  static constexpr std::string_view TypeTag = "zooEntranceStyle";
  static constexpr std::string_view StyleKey = "style";
  static constexpr std::string_view IdentifierKey = "identifier";

  explicit ZooEntranceStyleProperties(const IPropertyDictionary& node);

  const std::string& BaseKey() const { return _baseKey; }
  foundation::ZooEntranceStyleType Style() const { return _style; }
  // The style's save key.
  const std::string& Identifier() const { return _identifier; }

 private:
  std::string _baseKey;
  foundation::ZooEntranceStyleType _style;
  std::string _identifier;
};

class ZooEntranceStylesProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "zooEntranceStyles";

  // The "zooEntranceStyles" node.
  explicit ZooEntranceStylesProperties(const IPropertyDictionary& node);

  const std::vector<ZooEntranceStyleProperties>& ZooEntranceStyles() const { return _zooEntranceStyles; }

 private:
  std::vector<ZooEntranceStyleProperties> _zooEntranceStyles;
};

}  // namespace fernwake::app
