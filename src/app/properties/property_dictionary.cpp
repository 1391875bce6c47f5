/*
 * Builds the tree of balance keys and answers lookups in it. AddProperty splits a dotted key part
 * by part, creating child nodes on the way, and stores the text in the last node. Overrides walk
 * the same path but create nothing, and land in a separate map beside the file values. They must
 * therefore be added after the properties they replace, or they are ignored with a warning. The
 * typed reads of the header then go through FindPropertyOverride and FindProperty.
 */
#include "app/properties/property_dictionary.h"

#include "host/core/log.h"

namespace fernwake::app {

namespace properties_detail {

// Parsed values are not kept, so an override that does not parse is logged again on each typed
// read of its key.
void LogOverrideParseFailure(std::string_view text, const std::string& typeName, std::string_view error) {
  host::EngineLog::Error("Failed to parse '" + std::string(text) + "' to '" + typeName + "': " + std::string(error));
}

}  // namespace properties_detail

void IPropertyDictionary::ThrowMissingProperty(std::string_view key) const {
  throw KeyNotFoundError("Property does not exist '" + GetFullKey(key) + "'");
}

void IPropertyDictionary::ThrowMissingNested(std::string_view baseKey) const {
  throw KeyNotFoundError("Nested property dictionary does not exist '" + GetFullKey(baseKey) + "'");
}

PropertyDictionary::PropertyDictionary() : PropertyDictionary(std::string(RootBaseKey), std::string()) {}

PropertyDictionary::PropertyDictionary(std::string baseKey, std::string fullBaseKey)
    : _baseKey(std::move(baseKey)), _fullBaseKey(std::move(fullBaseKey)) {}

bool PropertyDictionary::TryGetNestedPropertyDictionary(std::string_view baseKey,
                                                        const IPropertyDictionary*& node) const {
  auto it = _nestedPropertyDictionaries.find(baseKey);
  node = it == _nestedPropertyDictionaries.end() ? nullptr : it->second.get();
  return node != nullptr;
}

bool PropertyDictionary::HasNestedPropertyDictionary(std::string_view baseKey) const {
  return _nestedPropertyDictionaries.find(baseKey) != _nestedPropertyDictionaries.end();
}

const IPropertyDictionary& PropertyDictionary::NestedPropertyDictionaryAt(size_t index) const {
  // The index is not checked here; it must be below NestedPropertyDictionaryCount().
  return *_nestedPropertyDictionaries.nth(index)->second;
}

bool PropertyDictionary::HasProperty(std::string_view key) const { return _properties.find(key) != _properties.end(); }

const std::string* PropertyDictionary::FindProperty(std::string_view key) const {
  auto it = _properties.find(key);
  return it == _properties.end() ? nullptr : &it->second;
}

const std::string* PropertyDictionary::FindPropertyOverride(std::string_view key) const {
  if (_propertyOverrides.empty()) return nullptr;
  auto it = _propertyOverrides.find(key);
  return it == _propertyOverrides.end() ? nullptr : &it->second;
}

std::string PropertyDictionary::GetFullKey(std::string_view key) const {
  std::string full;
  full.reserve(_fullBaseKey.size() + 1 + key.size());
  full.append(_fullBaseKey).append(".").append(key);
  return full;
}

bool PropertyDictionary::TrySplitKey(std::string_view key, std::string_view& baseKey, std::string_view& rest) {
  size_t dot = key.find('.');
  // A leading dot does not split, so ".gold" stays one plain key. "a..b" splits into "a" and ".b",
  // and the latter becomes a property of node "a". On false the two outputs are left untouched.
  if (dot == std::string_view::npos || dot == 0) return false;
  baseKey = key.substr(0, dot);
  rest = key.substr(dot + 1);
  return true;
}

PropertyDictionary* PropertyDictionary::GetOrCreateNestedPropertyDictionary(std::string_view baseKey, bool create) {
  auto it = _nestedPropertyDictionaries.find(baseKey);
  if (it != _nestedPropertyDictionaries.end()) return it->second.get();
  if (!create) return nullptr;
  // The root's path is empty, so its children get "shop" rather than ".shop"; the next level gets
  // "shop.price".
  std::string fullBaseKey = _fullBaseKey.empty() ? std::string(baseKey) : _fullBaseKey + "." + std::string(baseKey);
  auto child = std::make_unique<PropertyDictionary>(std::string(baseKey), std::move(fullBaseKey));
  // The pointer is taken before ownership moves into the map. It stays valid when the map's vector
  // grows, since that moves the unique_ptr and not the node.
  PropertyDictionary* node = child.get();
  _nestedPropertyDictionaries.insert({std::string(baseKey), std::move(child)});
  return node;
}

void PropertyDictionary::AddProperty(std::string_view key, std::string_view value) {
  PropertyDictionary* node = this;
  std::string_view baseKey;
  std::string_view rest;
  // For "shop.price.gold" the walk goes from this node to "shop" and then "price", leaving "gold"
  // as the key to store there.
  while (TrySplitKey(key, baseKey, rest)) {
    node = node->GetOrCreateNestedPropertyDictionary(baseKey, true);
    key = rest;
  }
  // Tested after the walk, so "shop.type" tags the node "shop". The tag is not stored as a
  // property, and HasProperty("type") stays false.
  if (key == TypeKey) {
    node->_type = std::string(value);
    return;
  }
  // insert leaves an existing entry alone and reports false, so the first value survives the
  // throw. Properties and children are separate maps: "a" and "a.b" can both be added without a
  // clash.
  if (!node->_properties.insert({std::string(key), std::string(value)}).second) {
    throw DuplicateKeyError("An item with the same key has already been added. Key: " + node->GetFullKey(key));
  }
}

void PropertyDictionary::AddPropertyOverrides(const IPropertyOverrideProvider& provider) {
  std::optional<IPropertyOverrideProvider::PropertyOverrides> overrides = provider.GetPropertyOverrides();
  if (!overrides) return;
  const std::string context = provider.ContextName();
  for (const auto& [key, value] : *overrides) AddPropertyOverride(context, key, value);
}

void PropertyDictionary::WarnIgnoredOverride(std::string_view context, std::string_view key, std::string_view value,
                                             std::string_view reason, bool error) const {
  std::string text = "Property override from '" + std::string(context) + "' will be ignored. " + std::string(reason) +
                     ": '" + GetFullKey(key) + " = " + std::string(value) + "'";
  if (error) {
    host::EngineLog::Error(text);
  } else {
    host::EngineLog::Warning(text);
  }
}

void PropertyDictionary::AddPropertyOverride(std::string_view context, std::string_view key, std::string_view value) {
  PropertyDictionary* node = this;
  std::string_view baseKey;
  std::string_view rest;
  while (TrySplitKey(key, baseKey, rest)) {
    PropertyDictionary* child = node->GetOrCreateNestedPropertyDictionary(baseKey, false);
    if (!child) {
      // The warning is issued by the node where the walk stopped, with the rest of the key. If
      // "shop" has no "price", GetFullKey joins "shop" and "price.gold" back into the full path.
      node->WarnIgnoredOverride(context, key, value, "The key does not exist in the balance", false);
      return;
    }
    node = child;
    key = rest;
  }
  // This test comes before HasProperty because "type" is never among the properties and would
  // otherwise be reported as an unknown key.
  if (key == TypeKey) {
    node->WarnIgnoredOverride(context, key, value, "The key 'type' can not be overridden", true);
  } else if (!node->HasProperty(key)) {
    node->WarnIgnoredOverride(context, key, value, "The key does not exist in the balance", false);
  } else if (node->FindPropertyOverride(key)) {
    node->WarnIgnoredOverride(context, key, value, "The key has already been overriden", false);
  } else {
    // The text is stored unparsed, as the wanted type is known only when the key is read. The file
    // value stays in _properties as the fallback.
    node->_propertyOverrides.insert({std::string(key), std::string(value)});
  }
}

}  // namespace fernwake::app
