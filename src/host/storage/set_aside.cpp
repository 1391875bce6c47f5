/*
 * Moves a file to a numbered copy name and removes the oldest copies beyond a fixed count. The
 * folder listing is turned into copy numbers, the highest number decides the next name, and the
 * lowest numbers are deleted first. The move comes before any deletion, so a failed rename costs
 * no earlier copy.
 */
#include "host/storage/set_aside.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "host/core/log.h"

namespace host {

namespace {

// Splits after the last slash and keeps the slash: "a/p.damaged" gives "a/" and "p.damaged", and a
// bare name gives an empty folder.
std::pair<std::string, std::string> SplitStem(std::string_view stem) {
  const size_t slash = stem.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(stem)};
  return {std::string(stem.substr(0, slash + 1)), std::string(stem.substr(slash + 1))};
}

// The copy number of a folder entry: 1 for the stem itself, N for the stem followed by N >= 2.
std::optional<long long> CopyNumber(std::string_view entry, std::string_view name) {
  if (entry.substr(0, name.size()) != name) return std::nullopt;
  const std::string_view digits = entry.substr(name.size());
  if (digits.empty()) return 1;
  // Each number has one accepted spelling, the one `PathOf` writes: "p.damaged2" is copy 2, but
  // "p.damaged02" is no copy.
  if (digits.front() == '0') return std::nullopt;
  long long n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Refuses trailing characters, numbers too large for the type, negative ones, and 1, which
  // belongs to the bare stem.
  if (error != std::errc() || end != digits.data() + digits.size() || n < 2) return std::nullopt;
  return n;
}

struct Copies {
  std::string folder;  // with its trailing '/', or empty
  std::string name;
  std::vector<std::pair<long long, std::string>> found;  // number, entry name; sorted by number
};

Copies FindCopies(FileSystem& fs, std::string_view stem) {
  Copies copies;
  std::tie(copies.folder, copies.name) = SplitStem(stem);
  const std::string listed = copies.folder.empty() ? "." : copies.folder;
  for (const std::string& entry : fs.List(listed)) {
    if (auto n = CopyNumber(entry, copies.name)) copies.found.emplace_back(*n, entry);
  }
  // Orders by number rather than by name, so copy 10 comes after copy 9 and `back()` is the
  // highest.
  std::sort(copies.found.begin(), copies.found.end());
  return copies;
}

std::string PathOf(const Copies& copies, long long n) {
  return copies.folder + copies.name + (n == 1 ? std::string() : std::to_string(n));
}

}  // namespace

// Only computes the name and moves nothing. Gaps are not filled: with copies 1 and 3 the result is
// number 4. A failed listing throws to the caller.
std::string NextAsidePath(FileSystem& fs, std::string_view stem) {
  const Copies copies = FindCopies(fs, stem);
  return PathOf(copies, copies.found.empty() ? 1 : copies.found.back().first + 1);
}

std::string SetAside(FileSystem& fs, std::string_view path, std::string_view stem, std::string_view what) {
  Copies copies;
  bool listed = true;
  try {
    copies = FindCopies(fs, stem);
  } catch (const FileSystemError& e) {
    // Without a listing, probing the names in turn still never lands on an earlier copy.
    listed = false;
    std::tie(copies.folder, copies.name) = SplitStem(stem);
    EngineLog::Warning("Unable to list the copies of " + std::string(stem) + ": " + e.what());
  }
  long long next = 1;
  if (!listed) {
    while (fs.FileExists(PathOf(copies, next))) ++next;
  } else if (!copies.found.empty()) {
    next = copies.found.back().first + 1;
  }
  const std::string target = PathOf(copies, next);
  // A failure here leaves the function as an exception, before anything is logged as set aside or
  // deleted.
  fs.Rename(path, target);
  EngineLog::Warning(std::string(what) + " set aside as " + target);

  // The new copy is one of those kept.
  const size_t older = kKeptAsideCopies - 1;
  // Deletes from the lowest number up until `older` copies remain beside the new one. If
  // `kKeptAsideCopies` were 3, `older` would be 2, and five found copies would lose the first
  // three. After a failed listing `found` is empty and nothing is deleted.
  for (size_t i = 0; i + older < copies.found.size(); ++i) {
    const std::string old = copies.folder + copies.found[i].second;
    try {
      fs.Delete(old);
    } catch (const FileSystemError& e) {
      // The file is already moved, so a copy that cannot be deleted is just logged and the new
      // path is still returned.
      EngineLog::Warning("Unable to delete the old copy " + old + ": " + e.what());
    }
  }
  return target;
}

}  // namespace host
