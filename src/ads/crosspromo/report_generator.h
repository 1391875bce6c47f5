#pragma once
// The text of a report to the cross-promotion service: an object of entries in the order added,
// each value a JSON text (written escaped, so server texts such as the rules' uuid cannot break
// the object), a nested object or a list of objects.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace fernwake::ads {

class ReportGenerator {
 public:
  // A missing value is written as an empty text.
  void AddValue(std::string key, std::optional<std::string> value);
  void AddList(std::string key, std::vector<ReportGenerator> items);
  void AddDictionary(std::string key, ReportGenerator value);

  std::string GenerateReport() const;
  size_t Count() const { return entries_.size(); }

  // The text between double quotes, with quotes, backslashes and control characters escaped and
  // malformed UTF-8 replaced by U+FFFD; plain texts come out unchanged.
  static std::string Quote(std::string_view text);

 private:
  using Value = std::variant<std::string, std::vector<ReportGenerator>, std::shared_ptr<ReportGenerator>>;
  std::vector<std::pair<std::string, Value>> entries_;
};

}  // namespace fernwake::ads
