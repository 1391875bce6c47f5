#pragma once
// The game's own version number, Major.Minor.Revision, as the save keeps it (the first version a
// player ran, the version that started a game) and as servers are told it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class VRNGameVersion {
 public:
  static constexpr const char* MajorKey = "Major";
  static constexpr const char* MinorKey = "Minor";
  static constexpr const char* RevisionKey = "Revision";

  constexpr VRNGameVersion() = default;
  constexpr VRNGameVersion(int32_t major, int32_t minor, int32_t revision)
      : _major(major), _minor(minor), _revision(revision) {}
  // From the stored form: a missing key reads as 0; a value of another kind reads as 0 with a
  // logged error.
  explicit VRNGameVersion(const persistence::StorageDictionary& storage);

  // 0.0.0.
  static const VRNGameVersion& Invalid();
  bool IsInvalid() const { return *this == Invalid(); }
  // The version of this build, parsed from its constant text (0.0.0 were it unparsable).
  static VRNGameVersion GetCurrentVersion();

  // "a.b.c": exactly three parts, each an integer (white space around and a leading sign allowed).
  static bool TryParse(std::string_view text, std::optional<VRNGameVersion>& version);

  int32_t Major() const { return _major; }
  int32_t Minor() const { return _minor; }
  int32_t Revision() const { return _revision; }

  std::string ToString() const;
  VRNGameVersion WithoutRevision() const { return VRNGameVersion(_major, _minor, 0); }
  persistence::StorageDictionary Serialize() const;

  bool Equals(const std::optional<VRNGameVersion>& other) const { return other && *this == *other; }
  friend constexpr bool operator==(const VRNGameVersion&, const VRNGameVersion&) = default;
  size_t HashCode() const;

  // Major, then minor, then revision; false against an absent version.
  bool GreaterThan(const std::optional<VRNGameVersion>& other) const;
  bool LessThan(const std::optional<VRNGameVersion>& other) const;
  // Newer versions first: -1 when this one is greater, 1 when smaller, 0 when equal.
  int CompareTo(const VRNGameVersion& other) const;

  friend bool operator>(const VRNGameVersion& a, const VRNGameVersion& b) { return a.GreaterThan(b); }
  friend bool operator<(const VRNGameVersion& a, const VRNGameVersion& b) { return a.LessThan(b); }
  friend bool operator>=(const VRNGameVersion& a, const VRNGameVersion& b) { return a == b || a.GreaterThan(b); }
  friend bool operator<=(const VRNGameVersion& a, const VRNGameVersion& b) { return a == b || a.LessThan(b); }

 private:
  int32_t _major = 0;
  int32_t _minor = 0;
  int32_t _revision = 0;
};

}  // namespace fernwake::app
