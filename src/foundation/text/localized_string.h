#pragma once
// Text values: every text the game shows is a small immutable tree of these, turned into a string
// only when shown (Translate), in the language current at that moment. Values hold no translated
// text, so the same value reads in the new language after a switch. Children are shared freely.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"

namespace fernwake::foundation {

class ILocalizedString {
 public:
  virtual ~ILocalizedString() = default;
  // The text in the current culture.
  virtual std::string Translate() const = 0;
  // A debug text for logs.
  virtual std::string ToString() const = 0;
};

// A shared text value; an empty pointer is an absent value.
using LocalizedString = std::shared_ptr<const ILocalizedString>;
using LocalizedStrings = std::vector<LocalizedString>;

class RawLiteralString final : public ILocalizedString {
 public:
  explicit RawLiteralString(std::string s) : _string(std::move(s)) {}
  std::string Translate() const override { return _string; }
  std::string ToString() const override;

 private:
  std::string _string;
};

class RawIntegerString final : public ILocalizedString {
 public:
  explicit RawIntegerString(int32_t value) : _int(value) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  int32_t _int;
};

class RawLongString final : public ILocalizedString {
 public:
  explicit RawLongString(int64_t value) : _long(value) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  int64_t _long;
};

class RawFloatString final : public ILocalizedString {
 public:
  RawFloatString(float value, std::string format) : _float(value), _format(std::move(format)) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  float _float;
  std::string _format;
};

class RawDoubleString final : public ILocalizedString {
 public:
  RawDoubleString(double value, std::string format) : _double(value), _format(std::move(format)) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  double _double;
  std::string _format;
};

class RawDecimalString final : public ILocalizedString {
 public:
  RawDecimalString(decimal value, std::string format) : _decimal(value), _format(std::move(format)) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  decimal _decimal;
  std::string _format;
};

// A value already in percent, shown through the "percentage" translation.
class RawPercentageString final : public ILocalizedString {
 public:
  RawPercentageString(float percentage, int32_t decimals) : _percentage(percentage), _decimals(decimals) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  float _percentage;
  int32_t _decimals;
};

class RawDateTimeString final : public ILocalizedString {
 public:
  RawDateTimeString(DateTime value, std::string format) : _dateTime(value), _format(std::move(format)) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  DateTime _dateTime;
  std::string _format;
};

// A duration in up to four parts (days, hours, minutes, seconds).
class RawTimeSpanString final : public ILocalizedString {
 public:
  RawTimeSpanString(TimeSpan value, bool hidePartWhenZero, int32_t showParts)
      : _dateTime(value), _hidePartWhenZero(hidePartWhenZero), _showParts(showParts) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  TimeSpan _dateTime;
  bool _hidePartWhenZero;
  int32_t _showParts;
};

class FormatString final : public ILocalizedString {
 public:
  // Throws std::invalid_argument when the format is absent.
  FormatString(LocalizedString format, LocalizedStrings args);
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  LocalizedString _format;
  LocalizedStrings _args;
};

class LocalizedConcat final : public ILocalizedString {
 public:
  explicit LocalizedConcat(LocalizedStrings args) : _args(std::move(args)) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  LocalizedStrings _args;
};

class LocalizedJoin final : public ILocalizedString {
 public:
  // An absent separator joins with nothing between.
  LocalizedJoin(LocalizedString separator, LocalizedStrings args);
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  LocalizedString _seperator;
  LocalizedStrings _args;
};

class RawCapitalizedString final : public ILocalizedString {
 public:
  explicit RawCapitalizedString(LocalizedString original) : _original(std::move(original)) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  LocalizedString _original;
};

class RawLowercasedString final : public ILocalizedString {
 public:
  explicit RawLowercasedString(LocalizedString original) : _original(std::move(original)) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  LocalizedString _original;
};

class RawFirstCharCapitalizedString final : public ILocalizedString {
 public:
  explicit RawFirstCharCapitalizedString(LocalizedString original) : _original(std::move(original)) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  LocalizedString _original;
};

// Rich-text tags around a value, mirrored while the current culture reads right to left.
class StylizedString final : public ILocalizedString {
 public:
  static constexpr const char* BoldTag = "b";
  static constexpr const char* ItalicTag = "i";
  static constexpr const char* ColorTag = "color";
  static constexpr const char* FontSizeTag = "size";

  StylizedString(LocalizedString original, std::string openTag, std::string closeTag)
      : _originalString(std::move(original)), _openTag(std::move(openTag)), _closeTag(std::move(closeTag)) {}
  std::string Translate() const override;
  std::string ToString() const override;

 private:
  LocalizedString _originalString;
  std::string _openTag;
  std::string _closeTag;
};

// The translation of a value, or the empty text for an absent one.
std::string TranslateOrEmpty(const LocalizedString& value);
// The debug text of a value, or "null" for an absent one.
std::string DebugTextOf(const LocalizedString& value);

}  // namespace fernwake::foundation
