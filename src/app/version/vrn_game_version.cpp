/*
 * Reads, parses, compares and stores a three-number version. Parsing is all or nothing, while
 * loading from storage falls back to 0 for each number separately. The ordering rests on
 * GreaterThan: LessThan swaps its operands and CompareTo combines the two.
 */
#include "app/version/vrn_game_version.h"

#include <functional>
#include <vector>

#include "app/device/record_reads.h"
#include "foundation/build/game_constants.h"
#include "foundation/general/parsing_utility.h"

namespace fernwake::app {

namespace {
constexpr const char* Owner = "VRNGameVersion";
}

VRNGameVersion::VRNGameVersion(const persistence::StorageDictionary& storage)
    : _major(records::Read<int32_t>(storage, MajorKey, 0, Owner)),
      _minor(records::Read<int32_t>(storage, MinorKey, 0, Owner)),
      _revision(records::Read<int32_t>(storage, RevisionKey, 0, Owner)) {}

const VRNGameVersion& VRNGameVersion::Invalid() {
  // Equal to any version whose numbers are all 0, so a parsed "0.0.0" also counts as invalid.
  static const VRNGameVersion invalid;
  return invalid;
}

VRNGameVersion VRNGameVersion::GetCurrentVersion() {
  std::optional<VRNGameVersion> version;
  return TryParse(foundation::VRNGameConstants::GameVersion, version) ? *version : Invalid();
}

bool VRNGameVersion::TryParse(std::string_view text, std::optional<VRNGameVersion>& version) {
  // Cleared first, so a failed parse leaves the result empty even if the caller passed in a filled
  // one.
  version.reset();
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    // Without a further dot the rest of the text is the last part: "1.12.3" gives "1", "12" and
    // "3". Empty parts are kept, so "1..3" also yields three and is left to the integer parse.
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() != 3) return false;
  int32_t numbers[3] = {};
  for (size_t i = 0; i < 3; ++i) {
    if (!foundation::ParsingUtility::TryParseInt32(parts[i], numbers[i])) return false;
  }
  version = VRNGameVersion(numbers[0], numbers[1], numbers[2]);
  return true;
}

std::string VRNGameVersion::ToString() const {
  return std::to_string(_major) + "." + std::to_string(_minor) + "." + std::to_string(_revision);
}

persistence::StorageDictionary VRNGameVersion::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(MajorKey, _major);
  storage.Set(MinorKey, _minor);
  storage.Set(RevisionKey, _revision);
  return storage;
}

size_t VRNGameVersion::HashCode() const {
  // Equal versions hash alike. Where std::hash leaves an int unchanged, 1.2.3 gives (1 * 31 + 2) *
  // 31 + 3 = 1026; larger values wrap harmlessly in size_t.
  size_t h = std::hash<int32_t>()(_major);
  h = h * 31 + std::hash<int32_t>()(_minor);
  return h * 31 + std::hash<int32_t>()(_revision);
}

bool VRNGameVersion::GreaterThan(const std::optional<VRNGameVersion>& other) const {
  if (!other) return false;
  // The first differing number decides: for 1.10.0 against 1.9.5 the majors tie and 10 > 9 gives
  // true, with the revisions never compared.
  if (_major != other->_major) return _major > other->_major;
  if (_minor != other->_minor) return _minor > other->_minor;
  return _revision > other->_revision;
}

bool VRNGameVersion::LessThan(const std::optional<VRNGameVersion>& other) const {
  return other && other->GreaterThan(*this);
}

int VRNGameVersion::CompareTo(const VRNGameVersion& other) const {
  if (GreaterThan(other)) return -1;
  if (LessThan(other)) return 1;
  return 0;
}

}  // namespace fernwake::app
