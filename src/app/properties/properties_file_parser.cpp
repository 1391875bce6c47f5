/*
 * Parses balance text line by line into a new PropertyDictionary and applies the overrides last.
 * Both loading methods fetch the text with LoadFromAsset and pass it to the text form of
 * ParsePropertyFileFormat; the form that takes ready lines runs the same two steps.
 */
#include "app/properties/properties_file_parser.h"

#include <optional>

#include "app/properties/balance_text.h"
#include "host/storage/resources.h"

namespace fernwake::app {
namespace {

void ParseLine(PropertyDictionary& root, std::string_view line) {
  if (line.empty() || line.front() == '#') return;
  // Only the first equals sign splits: speed = a=b gives the key speed and the value a=b.
  size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0) return;
  // One room each, since both views are in use during the call; a shared one would be overwritten
  // by the other trim.
  std::string keyRoom;
  std::string valueRoom;
  root.AddProperty(BalanceText::Trim(line.substr(0, equals), keyRoom),
                   BalanceText::Trim(line.substr(equals + 1), valueRoom));
}

// Runs after the last line, so overrides meet the complete tree, and later providers are applied
// after earlier ones.
void ApplyOverrides(PropertyDictionary& root, PropertiesFileParser::Providers providers) {
  for (const IPropertyOverrideProvider* provider : providers) {
    // Null entries in the span are skipped.
    if (provider) root.AddPropertyOverrides(*provider);
  }
}

}  // namespace

std::unique_ptr<PropertyDictionary> PropertiesFileParser::LoadProperties(Providers providers,
                                                                         bool /*allowLocalOverrides*/,
                                                                         std::string& source) {
  source = "Resources";
  // The temporary text lives until this statement ends, so the view given to the parser stays
  // valid throughout the parse.
  return ParsePropertyFileFormat(LoadFromAsset(), providers);
}

std::unique_ptr<PropertyDictionary> PropertiesFileParser::LoadFromResources(Providers providers) {
  return ParsePropertyFileFormat(LoadFromAsset(), providers);
}

std::string PropertiesFileParser::LoadFromAsset() {
  std::optional<std::string> text = host::Resources::LoadText(PropertiesFileName);
  if (!text) throw PropertyError("Unable to load properties file: " + std::string(PropertiesFileName));
  return std::move(*text);
}

std::unique_ptr<PropertyDictionary> PropertiesFileParser::ParsePropertyFileFormat(std::string_view text,
                                                                                  Providers providers) {
  auto root = std::make_unique<PropertyDictionary>();
  BalanceText::ForEachLine(text, [&](std::string_view line) { ParseLine(*root, line); });
  ApplyOverrides(*root, providers);
  return root;
}

std::unique_ptr<PropertyDictionary> PropertiesFileParser::ParsePropertyFileFormat(std::span<const std::string> lines,
                                                                                  Providers providers) {
  auto root = std::make_unique<PropertyDictionary>();
  for (const std::string& line : lines) ParseLine(*root, line);
  ApplyOverrides(*root, providers);
  return root;
}

}  // namespace fernwake::app
