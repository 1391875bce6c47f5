#pragma once
// The engine's key-value preference store: 32-bit integers, 32-bit floats and texts under text keys,
// kept per install and outside the save tree. A key holds one kind at a time; reading it as
// another kind gives the caller's default, as if it were missing.
//
// The program opens a file-backed store; tests use the memory store. Setters change the store at
// once; `Save` makes the changes durable (the file store also saves when it is destroyed).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace host {

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual int32_t GetInt(std::string_view key, int32_t default_value = 0) const = 0;
  virtual float GetFloat(std::string_view key, float default_value = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view default_value = {}) const = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Makes every change so far durable. False when that failed (the changes stay in memory and
  // the next `Save` tries again).
  virtual bool Save() = 0;
};

// The entries of a store, shared by the two implementations.
class PrefEntries : public PrefStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  int32_t GetInt(std::string_view key, int32_t default_value = 0) const override;
  float GetFloat(std::string_view key, float default_value = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view default_value = {}) const override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  const std::map<std::string, Value, std::less<>>& Entries() const { return entries_; }

 protected:
  virtual void Changed() {}
  std::map<std::string, Value, std::less<>> entries_;
};

// For tests and for storages that never touch disk.
class MemoryPrefStore final : public PrefEntries {
 public:
  bool Save() override { return true; }
};

// One small text file. It is replaced atomically on every save (a temporary file beside it,
// flushed to disk, renamed over the old one, then the folder synced), so a crash leaves either the
// old or the new file, never a torn one.
class FilePrefStore final : public PrefEntries {
 public:
  // Reads the file when it exists. A missing file is an empty store; a damaged line is logged
  // as an error and skipped, the readable entries are kept.
  explicit FilePrefStore(std::string path);
  ~FilePrefStore() override;
  FilePrefStore(const FilePrefStore&) = delete;
  FilePrefStore& operator=(const FilePrefStore&) = delete;

  // Writes only when something changed since the last successful save.
  bool Save() override;
  const std::string& Path() const { return path_; }

  // The file's text for a set of entries, and back (exposed for the tests of the format).
  static std::string Encode(const std::map<std::string, Value, std::less<>>& entries);
  // `damaged` tells whether any line could not be read (each such line is logged and skipped).
  static std::map<std::string, Value, std::less<>> Decode(std::string_view text, std::string_view origin,
                                                          bool* damaged = nullptr);

 private:
  void Changed() override { dirty_ = true; }
  std::string path_;
  bool dirty_ = false;
};

// The process-wide store the game's preference facades read. Until the program installs one, a
// memory store serves.
class EnginePrefs {
 public:
  static PrefStore& Current();
  // The store is not owned; nullptr restores the built-in memory store.
  static void Set(PrefStore* store);
};

// Installs a store as the engine's for one scope (tests), restoring the previous one after.
class ScopedEnginePrefs {
 public:
  explicit ScopedEnginePrefs(PrefStore& store);
  ~ScopedEnginePrefs();
  ScopedEnginePrefs(const ScopedEnginePrefs&) = delete;
  ScopedEnginePrefs& operator=(const ScopedEnginePrefs&) = delete;

 private:
  PrefStore* previous_;
};

}  // namespace host
