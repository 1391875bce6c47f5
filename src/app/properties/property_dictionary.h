#pragma once
// The balance key tree. Every dotted key of the balance file ("shop.price.gold = 5") walks down to
// one node (`PropertyDictionary`), which keeps its own string properties, its child nodes and an
// optional "type" tag. Balance records are built from one node and read typed values from it; list
// data is found by type tag among a node's direct children. Children and properties keep the order
// in which the file first names them, and every listing returns that order.
//
// Servers may replace single values: an override provider hands over full dotted keys and texts,
// and the node keeps the first accepted override of each key beside the file value. Overrides never
// create keys or nodes, never touch "type", and a text that does not parse as the asked type is
// logged and the file value used.
//
// Reading (IPropertyDictionary):
//   node.GetProperty<int32_t>("price")               required; throws KeyNotFoundError when missing
//   node.GetOptionalProperty<int32_t>("price", 5)    the default when the node lacks the key
//   node.GetOptionalProperty<int32_t>("price", std::nullopt)   as std::optional
//   node.GetPropertyList<Currencies>("rewards")      "[Cash,5|Gold,1]" as a list
//   node.GetNestedPropertyDictionary("level", [](const IPropertyDictionary& d) { return Level(d); })
//   node.GetAllNestedPropertyDictionariesWithType("level", converter)   typed children, in order
// Value syntax and failures: properties_parser.h. The root of a loaded file is read through
// IPropertyDictionaryRoot; loading goes through IWritablePropertyDictionary
// (properties_file_parser.h).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/properties/properties_parser.h"
#include "app/properties/property_errors.h"
#include "app/properties/property_override_provider.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/values/friendly_type_name.h"

namespace fernwake::app {

namespace properties_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Logs "Failed to parse '<text>' to '<type>': <error>".
void LogOverrideParseFailure(std::string_view text, const std::string& typeName, std::string_view error);
}  // namespace properties_detail

class IPropertyDictionary {
 public:
  virtual ~IPropertyDictionary() = default;

  // The dotted path from the root ("a.b"); the root's is empty.
  virtual const std::string& FullBaseKey() const = 0;
  // The last key part naming this node; "Root" for the root.
  virtual const std::string& BaseKey() const = 0;
  // The value of the node's "type" key, when it has one.
  virtual const std::optional<std::string>& Type() const = 0;

  // The direct child of that base key, or false and nullptr.
  virtual bool TryGetNestedPropertyDictionary(std::string_view baseKey, const IPropertyDictionary*& node) const = 0;
  virtual bool HasNestedPropertyDictionary(std::string_view baseKey) const = 0;
  // The direct children in the order of first appearance.
  virtual size_t NestedPropertyDictionaryCount() const = 0;
  virtual const IPropertyDictionary& NestedPropertyDictionaryAt(size_t index) const = 0;

  // Whether the node itself holds the key (a plain key, never a dotted path).
  virtual bool HasProperty(std::string_view key) const = 0;
  // The file value of a key of this node, or nullptr.
  virtual const std::string* FindProperty(std::string_view key) const = 0;
  // The accepted override of a key of this node, or nullptr.
  virtual const std::string* FindPropertyOverride(std::string_view key) const = 0;
  // FullBaseKey() + "." + key (for the root this starts with ".").
  virtual std::string GetFullKey(std::string_view key) const = 0;

  // converter(child) for the direct child of that base key; a missing child throws
  // KeyNotFoundError "Nested property dictionary does not exist '<full key>'".
  template <class F>
  auto GetNestedPropertyDictionary(std::string_view baseKey, F&& converter) const
      -> std::invoke_result_t<F, const IPropertyDictionary&> {
    const IPropertyDictionary* node = nullptr;
    if (!TryGetNestedPropertyDictionary(baseKey, node)) ThrowMissingNested(baseKey);
    return converter(*node);
  }

  // converter(child) for every direct child whose type equals the tag exactly, in child order.
  template <class F>
  auto GetAllNestedPropertyDictionariesWithType(std::string_view type, F&& converter) const
      -> std::vector<std::invoke_result_t<F, const IPropertyDictionary&>> {
    std::vector<std::invoke_result_t<F, const IPropertyDictionary&>> results;
    for (size_t i = 0, n = NestedPropertyDictionaryCount(); i < n; ++i) {
      const IPropertyDictionary& child = NestedPropertyDictionaryAt(i);
      if (child.Type() && *child.Type() == type) results.push_back(converter(child));
    }
    return results;
  }

  // The file text of a required key; throws KeyNotFoundError "Property does not exist '<full key>'".
  const std::string& GetProperty(std::string_view key) const {
    const std::string* value = FindProperty(key);
    if (!value) ThrowMissingProperty(key);
    return *value;
  }

  // The typed value of a required key: the override when there is one and it parses as M, else
  // the file value (whose parse failure throws).
  template <class M>
  M GetProperty(std::string_view key) const {
    if (const std::string* text = FindPropertyOverride(key)) {
      M value{};
      std::string error;
      if (PropertiesParser::TryParse<M>(*text, value, error)) return value;
      properties_detail::LogOverrideParseFailure(*text, foundation::GetFriendlyName<M>(), error);
    }
    return PropertiesParser::Parse<M>(GetProperty(key));
  }

  template <class M, class D>
    requires(std::is_convertible_v<D, M> && !properties_detail::IsOptional<std::remove_cvref_t<D>>::value &&
             !std::is_same_v<std::remove_cvref_t<D>, std::nullopt_t>)
  M GetOptionalProperty(std::string_view key, D&& defaultValue) const {
    if (!HasProperty(key)) return M(std::forward<D>(defaultValue));
    return GetProperty<M>(key);
  }
  template <class M>
  std::optional<M> GetOptionalProperty(std::string_view key, std::optional<M> defaultValue) const {
    if (!HasProperty(key)) return defaultValue;
    return GetProperty<M>(key);
  }

  template <class M>
  std::vector<M> GetPropertyList(std::string_view key) const {
    if (const std::string* text = FindPropertyOverride(key)) {
      std::vector<M> value;
      std::string error;
      if (PropertiesParser::TryParseList<M>(*text, value, error)) return value;
      properties_detail::LogOverrideParseFailure(*text, "List<" + foundation::GetFriendlyName<M>() + ">", error);
    }
    return PropertiesParser::ParseList<M>(GetProperty(key));
  }

  // An empty list when the node lacks the key.
  template <class M>
  std::vector<M> GetOptionalPropertyList(std::string_view key) const {
    if (!HasProperty(key)) return {};
    return GetPropertyList<M>(key);
  }

 protected:
  [[noreturn]] void ThrowMissingProperty(std::string_view key) const;
  [[noreturn]] void ThrowMissingNested(std::string_view baseKey) const;
};

// How balance groups and list builders read the root of a loaded balance file.
class IPropertyDictionaryRoot {
 public:
  virtual ~IPropertyDictionaryRoot() = default;
  virtual const IPropertyDictionary& RootPropertyDictionary() const = 0;

  bool HasPropertyDictionary(std::string_view baseKey) const {
    return RootPropertyDictionary().HasNestedPropertyDictionary(baseKey);
  }
  bool TryGetPropertyDictionary(std::string_view baseKey, const IPropertyDictionary*& node) const {
    return RootPropertyDictionary().TryGetNestedPropertyDictionary(baseKey, node);
  }
  template <class F>
  decltype(auto) GetPropertyDictionary(std::string_view baseKey, F&& converter) const {
    return RootPropertyDictionary().GetNestedPropertyDictionary(baseKey, std::forward<F>(converter));
  }
  template <class F>
  auto GetPropertyDictionariesWithType(std::string_view type, F&& converter) const {
    return RootPropertyDictionary().GetAllNestedPropertyDictionariesWithType(type, std::forward<F>(converter));
  }
};

// Used only while loading.
class IWritablePropertyDictionary {
 public:
  virtual ~IWritablePropertyDictionary() = default;
  // Walks the dotted key down the tree, creating nodes. "type" sets the node's tag (a later one
  // replaces it); a key the node already holds throws DuplicateKeyError naming the full key.
  virtual void AddProperty(std::string_view key, std::string_view value) = 0;
  // Applies the provider's map, pair by pair in its order. Unknown keys and nodes are warned
  // about and ignored, "type" is refused with an error, and a key overridden before keeps the
  // earlier value (the first provider wins).
  virtual void AddPropertyOverrides(const IPropertyOverrideProvider& provider) = 0;
};

class PropertyDictionary final : public IPropertyDictionary,
                                 public IPropertyDictionaryRoot,
                                 public IWritablePropertyDictionary {
 public:
  static constexpr std::string_view TypeKey = "type";
  static constexpr std::string_view RootBaseKey = "Root";

  // A root node: base key "Root", full base key empty.
  PropertyDictionary();
  PropertyDictionary(std::string baseKey, std::string fullBaseKey);
  PropertyDictionary(const PropertyDictionary&) = delete;
  PropertyDictionary& operator=(const PropertyDictionary&) = delete;

  const std::string& FullBaseKey() const override { return _fullBaseKey; }
  const std::string& BaseKey() const override { return _baseKey; }
  const std::optional<std::string>& Type() const override { return _type; }

  bool TryGetNestedPropertyDictionary(std::string_view baseKey, const IPropertyDictionary*& node) const override;
  bool HasNestedPropertyDictionary(std::string_view baseKey) const override;
  size_t NestedPropertyDictionaryCount() const override { return _nestedPropertyDictionaries.size(); }
  const IPropertyDictionary& NestedPropertyDictionaryAt(size_t index) const override;

  bool HasProperty(std::string_view key) const override;
  const std::string* FindProperty(std::string_view key) const override;
  const std::string* FindPropertyOverride(std::string_view key) const override;
  std::string GetFullKey(std::string_view key) const override;

  const IPropertyDictionary& RootPropertyDictionary() const override { return *this; }

  void AddProperty(std::string_view key, std::string_view value) override;
  void AddPropertyOverrides(const IPropertyOverrideProvider& provider) override;
  // One override, by the key's path below this node; context names the sender in messages.
  void AddPropertyOverride(std::string_view context, std::string_view key, std::string_view value);

  // Splits at the first "." when that dot is not the key's first character.
  static bool TrySplitKey(std::string_view key, std::string_view& baseKey, std::string_view& rest);
  // The direct child of that base key, created when missing and create is set (else nullptr).
  PropertyDictionary* GetOrCreateNestedPropertyDictionary(std::string_view baseKey, bool create);

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  // Kept in a vector rather than the default deque: a balance has thousands of small nodes, most
  // with a few keys or none, and a deque allocates on construction. Values are only looked up
  // right after they were found, never held across an insertion.
  template <class V>
  using TextMap = tsl::ordered_map<std::string, V, TextHash, std::equal_to<>, std::allocator<std::pair<std::string, V>>,
                                   std::vector<std::pair<std::string, V>>>;

  void WarnIgnoredOverride(std::string_view context, std::string_view key, std::string_view value,
                           std::string_view reason, bool error) const;

  std::string _baseKey;
  std::string _fullBaseKey;
  std::optional<std::string> _type;
  TextMap<std::string> _properties;
  TextMap<std::string> _propertyOverrides;
  TextMap<std::unique_ptr<PropertyDictionary>> _nestedPropertyDictionaries;
};

}  // namespace fernwake::app
