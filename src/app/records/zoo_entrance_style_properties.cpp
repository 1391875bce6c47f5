/*
 * Builds the entrance style records from their balance nodes, one for each nested entry of the
 * matching type.
 */
#include "app/records/zoo_entrance_style_properties.h"

namespace fernwake::app {

// The fallback identifier is taken from the node rather than from _baseKey, so it does not depend
// on member order.
ZooEntranceStyleProperties::ZooEntranceStyleProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _style(node.GetProperty<foundation::ZooEntranceStyleType>(StyleKey)),
      _identifier(node.GetOptionalProperty<std::string>(IdentifierKey, node.BaseKey())) {}

ZooEntranceStylesProperties::ZooEntranceStylesProperties(const IPropertyDictionary& node)
    : _zooEntranceStyles(node.GetAllNestedPropertyDictionariesWithType(
          ZooEntranceStyleProperties::TypeTag,
          [](const IPropertyDictionary& entry) { return ZooEntranceStyleProperties(entry); })) {}

}  // namespace fernwake::app
