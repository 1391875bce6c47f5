#pragma once
// One SHA-256 over the files a run saved, so that two runs can be compared with one line.

#include <optional>
#include <string>
#include <vector>

namespace host {

struct SaveChecksum {
  std::string sha256;              // 64 lower-case hex digits
  std::vector<std::string> files;  // the files hashed, relative to the folder, in hashing order
};

// The hash over the `entries` of `folder` (files, or folders taken with every file below them),
// in the order of their relative paths; each file adds its relative path, a NUL, its size as
// eight little-endian bytes and its bytes, so that moving bytes between files changes the hash.
// Entries that do not exist are left out. None, with `error` set, when a file cannot be read.
std::optional<SaveChecksum> ChecksumSaveFiles(const std::string& folder, const std::vector<std::string>& entries,
                                              std::string& error);

}  // namespace host
