#pragma once
// Files the game could not use are set aside instead of deleted, by one rule for every such file:
// a copy never replaces an earlier one ("<stem>", then "<stem>2", "<stem>3", ..., always one past
// the highest number there), only the newest few copies of a stem are kept, and the log says
// where each copy went.

#include <string>
#include <string_view>

#include "host/storage/file_system.h"

namespace host {

inline constexpr int kKeptAsideCopies = 5;

// The path the next copy of `stem` takes.
std::string NextAsidePath(FileSystem& fs, std::string_view stem);

// Moves `path` to the next copy of `stem`, then deletes the oldest copies beyond
// kKeptAsideCopies, and logs a warning "<what> set aside as <copy>". Returns the copy's path.
// A failed move throws its FileSystemError (the file stays where it was); a failed clean-up of
// old copies is only logged.
std::string SetAside(FileSystem& fs, std::string_view path, std::string_view stem, std::string_view what);

}  // namespace host
