#pragma once
// Typed preferences over the engine's key-value store, for the few states that must not live in
// the save file. The encodings are fixed: stored values outlive updates of the app.
//
//   bool       integer 1 / 0; any stored integer > 0 reads as true
//   long       invariant decimal text
//   date-time  the long text of its 64-bit binary form
//   enum       the value's name (flag combinations: names joined by ", ")
//
// Enumerations take part by declaring, next to the enum, a function found by argument lookup:
//   constexpr std::span<const fernwake::persistence::EnumName<E>> EnumNames(E);
// and, for flag enumerations, `constexpr bool EnumIsFlags(E) { return true; }`.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/values/date_time.h"
#include "host/storage/prefs.h"

namespace fernwake::persistence {

template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

template <class E>
concept PrefEnum = std::is_enum_v<E> && requires(E e) {
  { EnumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

namespace prefs_detail {

// The invariant integer number style: white space around, a leading sign, "," between digits.
std::optional<int64_t> ParseInvariantLong(std::string_view text);

struct NamedValue {
  int64_t value;
  std::string_view name;
};
std::string FormatEnum(int64_t value, std::span<const NamedValue> names, bool flags);
// By name ignoring case, names joined by "," (combined), or a decimal number.
std::optional<int64_t> ParseEnum(std::string_view text, std::span<const NamedValue> names);

template <PrefEnum E>
std::vector<NamedValue> Names() {
  std::vector<NamedValue> out;
  for (const EnumName<E>& n : std::span<const EnumName<E>>(EnumNames(E{})))
    out.push_back({static_cast<int64_t>(n.value), n.name});
  return out;
}

template <PrefEnum E>
constexpr bool IsFlags() {
  if constexpr (requires(E e) { { EnumIsFlags(e) } -> std::convertible_to<bool>; })
    return EnumIsFlags(E{});
  else
    return false;
}

}  // namespace prefs_detail

class PlayerProjectPrefs {
 public:
  static bool GetBool(std::string_view key, bool defaultValue);
  static void SetBool(std::string_view key, bool value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue);
  static void SetInt(std::string_view key, int32_t value);
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  static int64_t GetLong(std::string_view key, int64_t defaultValue);
  static void SetLong(std::string_view key, int64_t value);
  static foundation::DateTime GetDateTime(std::string_view key, foundation::DateTime defaultValue);
  static void SetDateTime(std::string_view key, foundation::DateTime value);

  template <PrefEnum E>
  static E GetEnum(std::string_view key, E defaultValue) {
    auto names = prefs_detail::Names<E>();
    if (!HasKey(key)) return defaultValue;
    const std::string text = Store().GetString(key, "");
    auto parsed = prefs_detail::ParseEnum(text, names);
    return parsed ? static_cast<E>(*parsed) : defaultValue;
  }
  template <PrefEnum E>
  static void SetEnum(std::string_view key, E value) {
    auto names = prefs_detail::Names<E>();
    Store().SetString(key, prefs_detail::FormatEnum(static_cast<int64_t>(value), names, prefs_detail::IsFlags<E>()));
  }

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static bool ToBool(int32_t value) { return value > 0; }
  static int32_t ToInt(int32_t value) { return value; }

 private:
  static host::PrefStore& Store() { return host::EnginePrefs::Current(); }
};

// The widgets of one edit row of a debug screen; the screen itself belongs to the debug tools.
class PrefEditRow {
 public:
  virtual ~PrefEditRow() = default;
  // A toggle with its label; returns the (possibly changed) state.
  virtual bool Toggle(std::string_view label, bool value) = 0;
  // A label of the given width (0: as wide as its text).
  virtual void Label(std::string_view label, float width) = 0;
  // A text field showing the text; returns the text as typed.
  virtual std::string TextField(std::string_view text) = 0;
  // A grid of the names; returns the selected position.
  virtual int SelectionGrid(int selected, const std::vector<std::string>& names, int columns) = 0;
};

namespace prefs_detail {
std::string FloatText(float value);
// The float number style: white space around, a sign, "," between digits, a decimal point, an exponent.
std::optional<float> ParseInvariantFloat(std::string_view text);
}  // namespace prefs_detail

// One preference value cached at construction; writing a different value stores it at once.
// Later writes to the same key by other code are not seen.
template <class T>
class PlayerProjectPref {
 public:
  virtual ~PlayerProjectPref() = default;

  // Shows the edit row; an edit is saved at once, an unchanged value is not written.
  void DrawEditorGUI(std::string_view label, PrefEditRow& gui) { SetValue(DrawEditFieldGUI(label, _value, gui)); }

  const T& Value() const { return _value; }
  void SetValue(const T& value) {
    if (value == _value) return;
    _value = value;
    SaveValueToStorage(_key, value);
  }
  const std::string& Key() const { return _key; }

 protected:
  // Derived classes call Load from their constructor: the read goes through their own
  // GetValueFromStorage, which a base constructor cannot reach.
  explicit PlayerProjectPref(std::string key) : _key(std::move(key)) {}
  void Load(const T& defaultValue) {
    _value = GetValueFromStorage(_key, defaultValue);
    _valueLoaded = true;
  }
  virtual T GetValueFromStorage(const std::string& key, const T& defaultValue) = 0;
  virtual void SaveValueToStorage(const std::string& key, const T& value) = 0;
  virtual T DrawEditFieldGUI(std::string_view label, const T& currentValue, PrefEditRow& gui) = 0;

  std::string _key;
  bool _valueLoaded = false;
  T _value{};
};

class PlayerProjectPrefBool final : public PlayerProjectPref<bool> {
 public:
  PlayerProjectPrefBool(std::string key, bool defaultValue) : PlayerProjectPref(std::move(key)) { Load(defaultValue); }

 protected:
  bool GetValueFromStorage(const std::string& key, const bool& d) override { return PlayerProjectPrefs::GetBool(key, d); }
  void SaveValueToStorage(const std::string& key, const bool& v) override { PlayerProjectPrefs::SetBool(key, v); }
  bool DrawEditFieldGUI(std::string_view label, const bool& current, PrefEditRow& gui) override {
    return gui.Toggle(label, current);
  }
};

class PlayerProjectPrefInt final : public PlayerProjectPref<int32_t> {
 public:
  PlayerProjectPrefInt(std::string key, int32_t defaultValue) : PlayerProjectPref(std::move(key)) { Load(defaultValue); }

 protected:
  int32_t GetValueFromStorage(const std::string& key, const int32_t& d) override {
    return PlayerProjectPrefs::GetInt(key, d);
  }
  void SaveValueToStorage(const std::string& key, const int32_t& v) override { PlayerProjectPrefs::SetInt(key, v); }
  int32_t DrawEditFieldGUI(std::string_view label, const int32_t& current, PrefEditRow& gui) override {
    gui.Label(label, 200);
    auto typed = prefs_detail::ParseInvariantLong(gui.TextField(std::to_string(current)));
    if (!typed || *typed < INT32_MIN || *typed > INT32_MAX) return current;
    return static_cast<int32_t>(*typed);
  }
};

class PlayerProjectPrefFloat final : public PlayerProjectPref<float> {
 public:
  PlayerProjectPrefFloat(std::string key, float defaultValue) : PlayerProjectPref(std::move(key)) { Load(defaultValue); }

 protected:
  float GetValueFromStorage(const std::string& key, const float& d) override {
    return PlayerProjectPrefs::GetFloat(key, d);
  }
  void SaveValueToStorage(const std::string& key, const float& v) override { PlayerProjectPrefs::SetFloat(key, v); }
  float DrawEditFieldGUI(std::string_view label, const float& current, PrefEditRow& gui) override {
    gui.Label(label, 200);
    auto typed = prefs_detail::ParseInvariantFloat(gui.TextField(prefs_detail::FloatText(current)));
    return typed ? *typed : current;
  }
};

class PlayerProjectPrefString final : public PlayerProjectPref<std::string> {
 public:
  PlayerProjectPrefString(std::string key, std::string defaultValue) : PlayerProjectPref(std::move(key)) {
    Load(defaultValue);
  }

 protected:
  std::string GetValueFromStorage(const std::string& key, const std::string& d) override {
    return PlayerProjectPrefs::GetString(key, d);
  }
  void SaveValueToStorage(const std::string& key, const std::string& v) override {
    PlayerProjectPrefs::SetString(key, v);
  }
  std::string DrawEditFieldGUI(std::string_view label, const std::string& current, PrefEditRow& gui) override {
    gui.Label(label, 0);
    return gui.TextField(current);
  }
};

template <PrefEnum E>
class PlayerProjectPrefEnum final : public PlayerProjectPref<E> {
 public:
  PlayerProjectPrefEnum(std::string key, E defaultValue) : PlayerProjectPref<E>(std::move(key)) {
    this->Load(defaultValue);
    for (const EnumName<E>& n : std::span<const EnumName<E>>(EnumNames(E{}))) _names.emplace_back(n.name);
    _selectedIndex = 0;
    for (size_t i = 0; i < _names.size(); ++i) {
      if (std::span<const EnumName<E>>(EnumNames(E{}))[i].value == this->_value) {
        _selectedIndex = static_cast<int>(i);
        break;
      }
    }
  }
  const std::vector<std::string>& Names() const { return _names; }
  int SelectedIndex() const { return _selectedIndex; }

 protected:
  E GetValueFromStorage(const std::string& key, const E& d) override { return PlayerProjectPrefs::GetEnum<E>(key, d); }
  void SaveValueToStorage(const std::string& key, const E& v) override { PlayerProjectPrefs::SetEnum<E>(key, v); }
  E DrawEditFieldGUI(std::string_view label, const E& current, PrefEditRow& gui) override {
    gui.Label(label, 200);
    const int selected = gui.SelectionGrid(_selectedIndex, _names, 1);
    if (selected < 0 || static_cast<size_t>(selected) >= _names.size()) return current;
    _selectedIndex = selected;
    auto parsed = prefs_detail::ParseEnum(_names[static_cast<size_t>(selected)], prefs_detail::Names<E>());
    return parsed ? static_cast<E>(*parsed) : current;
  }

 private:
  std::vector<std::string> _names;
  int _selectedIndex = 0;
};

}  // namespace fernwake::persistence
