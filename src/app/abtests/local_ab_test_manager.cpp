/*
 * Loads the stored test assignments into a vector, finds them by test id and writes them back. The
 * whole storage record is kept beside the vector, and Serialize puts the current list over it, so
 * the record's other keys survive a save.
 */
#include "app/abtests/local_ab_test_manager.h"

#include <utility>

#include "app/device/record_reads.h"

namespace fernwake::app {

namespace {
constexpr const char* Owner = "LocalAbTestManager";
}

LocalAbTest::LocalAbTest(const persistence::StorageDictionary& storage)
    : _id(records::Read<int32_t>(storage, IdKey, -1, Owner)),
      _group(records::ReadText(storage, GroupKey, "?", Owner)),
      _value(records::ReadText(storage, ValueKey, "", Owner)) {}

persistence::StorageDictionary LocalAbTest::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(IdKey, _id);
  storage.Set(GroupKey, _group);
  storage.Set(ValueKey, _value);
  return storage;
}

LocalAbTestManager::LocalAbTestManager(persistence::StorageDictionary storage) : _storage(std::move(storage)) {
  // Read element by element: one damaged entry must not cost the player the other assignments.
  const persistence::SaveMap& node = *_storage.InternalDictionary();
  const auto it = node.find(LocalAbTestsKey);
  // No stored list is the normal state before a first assignment, so nothing is logged.
  if (it == node.end()) return;
  const persistence::SaveList* list = it->second.AsList();
  if (!list) {
    records::LogBadValue(Owner, "The stored \"" + std::string(LocalAbTestsKey) + "\" is not a list.");
    return;
  }
  for (size_t i = 0; i < list->items.size(); ++i) {
    if (const auto* map = list->items[i].MapHandle()) {
      _localAbTests.emplace_back(persistence::StorageDictionary(*map));
    } else {
      records::LogBadValue(Owner, "Entry " + std::to_string(i) + " of \"" + std::string(LocalAbTestsKey) +
                                      "\" is not a record and is left out.");
    }
  }
}

// With a repeated id the first entry wins. The pointer leads into the vector, so adding an
// assignment may invalidate it.
const LocalAbTest* LocalAbTestManager::Find(int32_t testId) const {
  for (const LocalAbTest& test : _localAbTests) {
    if (test.Id() == testId) return &test;
  }
  return nullptr;
}

std::string LocalAbTestManager::GetUserPropertyValue() const {
  if (_localAbTests.empty()) return std::string();
  // Puts every entry between two underscores: 12B and 3A give "_12B_3A_", where a search for
  // "_2B_" finds nothing.
  std::string text = "_";
  for (const LocalAbTest& test : _localAbTests) text += test.ToString() + "_";
  return text;
}

persistence::StorageDictionary LocalAbTestManager::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(LocalAbTestsKey, _localAbTests);
  return storage;
}

}  // namespace fernwake::app
