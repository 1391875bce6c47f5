#pragma once
// Local A/B tests: the balance file defines a test with an id, a time window and candidate values;
// the first time the game asks for the value while the test runs, the device draws a group and
// keeps it for good. The manager holds the assignments on the device root's child
// "LocalAbTestManager", so an assignment survives a new game. Assignments are only ever added.

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

template <class T>
class LocalAbTestProperties;

// One stored assignment: the test's id, the drawn group ("A" for the control value, "B", …) and
// the value as text.
class LocalAbTest {
 public:
  static constexpr const char* IdKey = "Id";
  static constexpr const char* GroupKey = "Group";
  static constexpr const char* ValueKey = "Value";

  LocalAbTest(int32_t id, std::string group, std::string value)
      : _id(id), _group(std::move(group)), _value(std::move(value)) {}
  // A missing key reads as -1, "?" or the empty text; one of the wrong kind too (logged).
  explicit LocalAbTest(const persistence::StorageDictionary& storage);

  int32_t Id() const { return _id; }
  const std::string& Group() const { return _group; }
  const std::string& Value() const { return _value; }
  // The id followed by the group: "12B".
  std::string ToString() const { return std::to_string(_id) + _group; }
  persistence::StorageDictionary Serialize() const;

 private:
  int32_t _id = -1;
  std::string _group = "?";
  std::string _value;
};

class LocalAbTestManager {
 public:
  static constexpr const char* LocalAbTestsKey = "LocalAbTests";

  explicit LocalAbTestManager(persistence::StorageDictionary storage);

  // The player's value of the test: the stored assignment's value (also after the window closed);
  // else, while the test runs, a newly drawn and stored one; else the control value, unstored.
  // Defined with LocalAbTestProperties.
  template <class T>
  T GetValue(const LocalAbTestProperties<T>& test);

  // The stored assignment of the test's id, or nullptr.
  template <class T>
  const LocalAbTest* GetLocalAbTest(const LocalAbTestProperties<T>& test) const {
    return Find(test.TestId());
  }

  // "" without assignments, else "_" + the assignments' texts joined by "_" + "_": "_3A_5C_".
  std::string GetUserPropertyValue() const;
  const std::vector<LocalAbTest>& LocalAbTests() const { return _localAbTests; }

  persistence::StorageDictionary Serialize() const;

 private:
  const LocalAbTest* Find(int32_t testId) const;

  persistence::StorageDictionary _storage;
  std::vector<LocalAbTest> _localAbTests;
};

}  // namespace fernwake::app
