/*
 * Keeps typed preferences in a sorted map and moves them to and from a line-based text file.
 * Setters and deletions change `entries_` and then call the `Changed` hook, which the file store
 * uses to mark itself dirty. Loading runs once, in the file store's constructor, through `Decode`;
 * saving runs `Encode` into a temporary file that is then renamed over the real one. The last part
 * holds the process-wide pointer to the store in use, which falls back to a memory store while it
 * is null.
 */
#include "host/storage/prefs.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>

#include "host/core/log.h"
#include "host/storage/file_system.h"
#include "host/storage/set_aside.h"
#include "host/text/hex.h"

namespace host {

// ---- entries ----

void PrefEntries::SetInt(std::string_view key, int32_t value) {
  // Replaces whatever the key held, even a value of another kind. `Changed` runs even when the new
  // value equals the old one, so the next `Save` of a file store writes again.
  entries_.insert_or_assign(std::string(key), Value(value));
  Changed();
}

void PrefEntries::SetFloat(std::string_view key, float value) {
  entries_.insert_or_assign(std::string(key), Value(value));
  Changed();
}

void PrefEntries::SetString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), Value(std::string(value)));
  Changed();
}

int32_t PrefEntries::GetInt(std::string_view key, int32_t default_value) const {
  // The map's `std::less<>` comparator lets a `string_view` be looked up without building a
  // `std::string`.
  auto it = entries_.find(key);
  if (it == entries_.end()) return default_value;
  // `get_if` gives null when the key holds another kind, so a float stored as 2.0 reads here as
  // the default and is not converted to 2.
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : default_value;
}

float PrefEntries::GetFloat(std::string_view key, float default_value) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return default_value;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : default_value;
}

std::string PrefEntries::GetString(std::string_view key, std::string_view default_value) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(default_value);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(default_value);
}

bool PrefEntries::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PrefEntries::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  // Deleting a missing key is not a change, so it does not cause a file write.
  if (it == entries_.end()) return;
  entries_.erase(it);
  Changed();
}

void PrefEntries::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  Changed();
}

// ---- file format ----
// A header line, then one entry per line: kind letter, tab, key, tab, value. Keys and texts escape
// backslash, tab, line feed and carriage return; a float is the hex of its 32 bits so that it reads
// back bit for bit.

namespace {

// `Decode` compares the first line with this text exactly, so changing it makes every file already
// written unreadable.
constexpr std::string_view kHeader = "FernwakePrefs 1";

// After escaping, a key or text holds no raw tab or line break, which is what lets `Decode` split
// on those characters before it unescapes anything.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

// Reverses `AppendEscaped`. A lone backslash at the end or an unknown escape such as \x gives
// nullopt, so damage is reported instead of being read as a different text.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// Succeeds only when the whole text is one number that fits T: "12x", "+5" and an empty text are
// refused, and so is "2147483648" for `int32_t`.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, int base) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// The map is sorted by key, so equal entries give the same text whatever order they were set in.
std::string FilePrefStore::Encode(const std::map<std::string, Value, std::less<>>& entries) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      out += "i\t";
      AppendEscaped(out, key);
      out += '\t';
      out += std::to_string(*i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      // Taking the bytes by shifts puts the highest first on any machine: 1.0f has the bits
      // 0x3F800000 and is written as 3f800000. Negative zero and NaN bits survive too, which a
      // decimal text would not promise.
      uint32_t bits = 0;
      std::memcpy(&bits, f, sizeof bits);
      const uint8_t bigEndian[4] = {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
                                    static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
      const std::string hex = ToHex(bigEndian, HexLetters::Lower);
      out += "f\t";
      AppendEscaped(out, key);
      out += '\t';
      out += hex;
    } else {
      out += "s\t";
      AppendEscaped(out, key);
      out += '\t';
      AppendEscaped(out, std::get<std::string>(value));
    }
    out += '\n';
  }
  return out;
}

// Reads line by line and keeps going past damaged entries; just a wrong first line rejects the
// whole text. `origin` serves the log messages alone, and `damaged` may be null.
std::map<std::string, PrefEntries::Value, std::less<>> FilePrefStore::Decode(std::string_view text,
                                                                               std::string_view origin,
                                                                               bool* damaged) {
  if (damaged) *damaged = false;
  std::map<std::string, Value, std::less<>> entries;
  size_t line_no = 0;
  size_t pos = 0;
  bool header_seen = false;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a line feed is still read; `pos` then passes the end of the text and the
    // loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!header_seen) {
      header_seen = true;
      if (line != kHeader) {
        EngineLog::Error("[Prefs] " + std::string(origin) + " is not a preference file (unexpected first line)");
        if (damaged) *damaged = true;
        return entries;
      }
      continue;
    }
    if (line.empty()) continue;
    // Reports the current line. The caller must still skip it: a `continue` inside the switch
    // below goes on to the next line of the text.
    auto bad = [&] {
      if (damaged) *damaged = true;
      EngineLog::Error("[Prefs] Skipping damaged line " + std::to_string(line_no) + " of " + std::string(origin));
    };
    size_t tab1 = line.find('\t');
    size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    // The kind must be exactly one character, so the first tab has to be at index 1. In "i", tab,
    // "volume", tab, "7" the tabs are at 1 and 8, the key is the 6 characters from index 2, and
    // the value starts at 9.
    if (tab1 != 1 || tab2 == std::string_view::npos) {
      bad();
      continue;
    }
    auto key = Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1));
    std::string_view raw = line.substr(tab2 + 1);
    if (!key) {
      bad();
      continue;
    }
    switch (line[0]) {
      case 'i': {
        auto v = ParseNumber<int32_t>(raw, 10);
        if (!v) {
          bad();
          continue;
        }
        // When a key occurs on several readable lines, the last one wins.
        entries.insert_or_assign(*key, Value(*v));
        break;
      }
      case 'f': {
        // All 8 digits are required, because a cut-off value such as "3f8" would still parse as
        // hex but give another float.
        auto bits = raw.size() == 8 ? ParseNumber<uint32_t>(raw, 16) : std::nullopt;
        if (!bits) {
          bad();
          continue;
        }
        float f = 0;
        std::memcpy(&f, &*bits, sizeof f);
        entries.insert_or_assign(*key, Value(f));
        break;
      }
      case 's': {
        auto v = Unescape(raw);
        if (!v) {
          bad();
          continue;
        }
        entries.insert_or_assign(*key, Value(std::move(*v)));
        break;
      }
      default: bad();
    }
  }
  return entries;
}

// ---- file store ----

FilePrefStore::FilePrefStore(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  // A missing file is the normal first start and stays silent; a file that `stat` finds but the
  // stream cannot open is logged. Both leave the store empty and not dirty, so nothing is written
  // until an entry changes.
  if (!in) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0)
      EngineLog::Error("[Prefs] Unable to read " + path_ + ": " + std::strerror(errno));
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  in.close();
  std::string content = text.str();
  bool damaged = false;
  // Assigned directly rather than through the setters, so loading does not mark the store dirty.
  entries_ = Decode(content, path_, &damaged);
  // When something could not be read, keep the original beside the store: the next save
  // replaces the file with what could be read.
  if (damaged) {
    PosixFileSystem disk;
    try {
      SetAside(disk, path_, path_ + ".damaged", "[Prefs] The unreadable preference file " + path_);
    } catch (const FileSystemError& e) {
      EngineLog::Error("[Prefs] Unable to set aside the unreadable preference file " + path_ + ": " + e.what());
    }
    // Setting aside moves the file away from `path_`. Marking the store dirty makes the next
    // `Save`, at the latest the destructor's, write the readable entries back even if no setter is
    // called.
    dirty_ = true;
  }
}

FilePrefStore::~FilePrefStore() { Save(); }

bool FilePrefStore::Save() {
  if (!dirty_) return true;
  const std::string data = Encode(entries_);
  const std::string temp = path_ + ".tmp";
  // Always the real disk: the preferences live beside the game's swappable file system, not in it.
  PosixFileSystem disk;
  // Names the operation in progress, for the error message and to tell the handler whether the
  // temporary file was opened.
  const char* step = "create";
  try {
    auto file = disk.OpenWrite(temp);
    step = "write";
    file->Write(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
    // The bytes must reach the disk before the rename; otherwise a crash could leave the real name
    // on a file whose content was never written.
    file->Sync();
    step = "close";
    file->Close();
    step = "rename";
    disk.Rename(temp, path_);
  } catch (const FileSystemError& e) {
    // After a failed create there is no temporary file of this save to remove. A failing cleanup
    // is ignored so that the original error is the one reported.
    if (std::string_view(step) != "create") {
      try {
        disk.Delete(temp);
      } catch (const FileSystemError&) {
      }
    }
    EngineLog::Error("[Prefs] Unable to save " + path_ + " (" + step + "): " + e.what());
    return false;
  }
  // The new name made durable where the folder allows it; the file itself already is.
  try {
    disk.SyncDirectory(ParentPath(path_));
  } catch (const FileSystemError&) {
  }
  // Cleared only once the rename has succeeded. The failure path returns earlier with the flag
  // still set, so a later `Save` tries again.
  dirty_ = false;
  return true;
}

// ---- the engine's store ----

namespace {
MemoryPrefStore& BuiltIn() {
  static MemoryPrefStore store;
  return store;
}
// Returns a reference to the pointer itself, so that `Set` can assign through it.
PrefStore*& CurrentSlot() {
  static PrefStore* current = nullptr;
  return current;
}
}  // namespace

PrefStore& EnginePrefs::Current() {
  PrefStore* store = CurrentSlot();
  return store ? *store : BuiltIn();
}

void EnginePrefs::Set(PrefStore* store) { CurrentSlot() = store; }

// `previous_` takes the raw slot before `Set` overwrites it. It may be null, and restoring null
// brings back the built-in memory store. Nested scopes must end in reverse order, and the store
// must outlive its scope.
ScopedEnginePrefs::ScopedEnginePrefs(PrefStore& store) : previous_(CurrentSlot()) { EnginePrefs::Set(&store); }

ScopedEnginePrefs::~ScopedEnginePrefs() { EnginePrefs::Set(previous_); }

}  // namespace host
