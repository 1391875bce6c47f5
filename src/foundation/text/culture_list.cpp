/*
 * Turns an XML culture list into culture objects, kept in file order. LoadCultures fetches the
 * resource text and passes it to ParseCultures, which builds the tree and hands each Culture
 * element to ReadCulture. Failures cost as little as possible: a missing resource or unreadable
 * document gives an empty list, while a bad entry loses only itself, either through a null result
 * or through an exception caught in the loop.
 */
#include "foundation/text/culture_list.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/text/xml_parser.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/text/culture.h"

namespace fernwake::foundation::culture_list {
namespace {

constexpr const char* kPrefix = "PLAVO Localization: ";

// A failure that skips one culture entry.
class CultureEntryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Takes the first child whatever its node type, while FirstTextChild walks on to the first text
// node. The null check comes before the dereference because child pointers may be empty.
std::string FirstChildValue(IXMLNode& element) {
  XMLNodeList& children = element.Children();
  if (children.empty() || !children.front()) {
    throw CultureEntryError("The \"" + element.value() + "\" element of a Culture has no content");
  }
  return children.front()->value();
}

std::string FirstTextChild(IXMLNode& element) {
  for (const auto& child : element.Children()) {
    if (child && child->type() == XMLNodeType::Text) return child->value();
  }
  throw CultureEntryError("A \"Name\" element of a Culture has no text");
}

// One value that may appear once; a second element replaces the first after a warning.
void Assign(std::optional<std::string>& slot, std::string value, const char* label) {
  // The last element wins: with identifiers "a" and then "b", the warning quotes "a" and the slot
  // ends up holding "b".
  if (slot) {
    host::EngineLog::Warning(std::string(kPrefix) + "Encountered a second " + label + " node for a Culture (existing " +
                             label + " '" + *slot + "')");
  }
  slot = std::move(value);
}

// Gives null when a required part is missing, after logging it here; throws for an element without
// content or an unknown culture name, which ParseCultures logs.
Localization::CulturePtr ReadCulture(IXMLNode& element) {
  std::vector<std::string> names;
  std::optional<std::string> identifier, nativeName, textAsset, isoCode, localizationKey;
  for (const auto& child : element.Children()) {
    // Element names that match none of the branches below are ignored without a log line.
    if (!child || child->type() != XMLNodeType::Element) continue;
    const std::string& name = child->value();
    if (name == Localization::CultureNameNodeName) {
      names.push_back(FirstTextChild(*child));
    } else if (name == Localization::CultureIdentifierNodeName) {
      Assign(identifier, FirstChildValue(*child), "Identifier");
    } else if (name == Localization::NativeNameNodeName) {
      Assign(nativeName, FirstChildValue(*child), "NativeName");
    } else if (name == Localization::CultureTextAssetNodeName) {
      Assign(textAsset, FirstChildValue(*child), "TextAssetName");
    } else if (name == Localization::ISOCodeNodeName) {
      Assign(isoCode, FirstChildValue(*child), "ISOCode");
    } else if (name == Localization::LocalizationKeyName) {
      Assign(localizationKey, FirstChildValue(*child), "LocalizationKey");
    }
  }
  if (names.empty()) {
    host::EngineLog::Warning(std::string(kPrefix) + "No Names encountered for a Culture (skipping)");
    return nullptr;
  }
  // A flag instead of an early return, so that one pass reports all the missing parts of the
  // entry.
  bool skip = false;
  if (!identifier) {
    // Without an identifier the settings could not store the choice: the entry is not offered.
    host::EngineLog::Warning(std::string(kPrefix) + "No Identifier encountered for a Culture");
    skip = true;
  }
  if (!nativeName) {
    host::EngineLog::Warning(std::string(kPrefix) + "No NativeName encountered for a Culture");
    skip = true;
  }
  // These three only warn: a missing text asset is passed on as an empty optional, the other two
  // as empty strings.
  if (!textAsset) host::EngineLog::Warning(std::string(kPrefix) + "No TextAssetName encountered for a Culture");
  if (!isoCode) host::EngineLog::Warning(std::string(kPrefix) + "No ISOCode encountered for a Culture");
  if (!localizationKey) host::EngineLog::Warning(std::string(kPrefix) + "No LocalizationKey encountered for a Culture");
  if (skip) {
    // With both parts missing this line names only the identifier; the warnings above have named
    // both.
    host::EngineLog::Error(std::string(kPrefix) + "Skipping a Culture named \"" + names.front() +
                           "\" that has no " + (identifier ? "NativeName" : "Identifier"));
    return nullptr;
  }
  // Only the first Name is looked up, so the order of the Name elements in the file decides which
  // culture data the entry gets.
  std::optional<host::CultureData> info = host::Cultures::Get(names.front());
  if (!info) throw CultureEntryError("Unknown culture name \"" + names.front() + "\"");
  return std::make_shared<const Localization::Culture>(*identifier, Localization::Literal(*nativeName),
                                                       std::move(names), std::move(*info), textAsset,
                                                       isoCode.value_or(""), localizationKey.value_or(""));
}

}  // namespace

std::vector<Localization::CulturePtr> ParseCultures(const std::string& text) {
  std::vector<Localization::CulturePtr> cultures;
  std::shared_ptr<XMLElement> root;
  try {
    XMLParser parser;
    root = parser.Parse(text);
  } catch (const std::exception& e) {
    host::EngineLog::Error(std::string(kPrefix) + "Could not read the culture list: " + e.what());
    return cultures;
  }
  if (!root || root->value() != Localization::CulturesRootNodeName) {
    host::EngineLog::Error(std::string(kPrefix) + "Unexpected document element: " + (root ? root->value() : ""));
    return cultures;
  }
  for (const auto& child : root->Children()) {
    if (!child || child->type() != XMLNodeType::Element) continue;
    if (child->value() != Localization::CultureNodeName) {
      host::EngineLog::Warning(std::string(kPrefix) + "Encountered an unexpected element in Cultures: " +
                               child->value());
      continue;
    }
    // The try sits inside the loop so that a throwing entry does not end the reading of those
    // after it. A null culture has been logged already and is just left out.
    try {
      if (auto culture = ReadCulture(*child)) cultures.push_back(std::move(culture));
    } catch (const std::exception& e) {
      host::EngineLog::Error(std::string(kPrefix) + "Skipping a Culture: " + e.what());
    }
  }
  return cultures;
}

std::vector<Localization::CulturePtr> LoadCultures(std::string_view resourceName) {
  std::optional<std::string> text = host::Resources::LoadText(resourceName);
  if (!text) {
    host::EngineLog::Error(std::string(kPrefix) + "Could not find the culture list at \"" + std::string(resourceName) +
                           "\"");
    return {};
  }
  return ParseCultures(*text);
}

}  // namespace fernwake::foundation::culture_list
