#pragma once
// The base of every statistics part: the part's own save node, read in the constructor (a missing
// key reads as 0, a missing dictionary as empty; a wrong kind reads the same with a logged error)
// and written back whole by Serialize.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "economy/stored_reads.h"
#include "economy/tracked/tracked_property.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

class BaseStats : public persistence::IStorable {
 public:
  BaseStats(const BaseStats&) = delete;
  BaseStats& operator=(const BaseStats&) = delete;

 protected:
  BaseStats(persistence::StorageDictionary storage, std::string_view name)
      : _storage(std::move(storage)), _name(name) {}

  int32_t ReadInt(std::string_view key) const { return stored::ReadInt(_storage, key, _name); }
  std::unique_ptr<TrackedIntProperty> ReadTrackedInt(std::string_view key) const {
    return std::make_unique<TrackedIntProperty>(ReadInt(key));
  }
  app::Currencies ReadCurrencies(std::string_view key) const { return stored::ReadCurrencies(_storage, key, _name); }
  TrackedDictionaryIntProperty ReadIntDictionary(std::string_view key) const {
    return TrackedDictionaryIntProperty(stored::ReadIntDictionary(_storage, key, _name));
  }
  TrackedDictionaryCurrenciesProperty ReadCurrenciesDictionary(std::string_view key) const {
    return TrackedDictionaryCurrenciesProperty(stored::ReadCurrenciesDictionary(_storage, key, _name));
  }

  // The node the part writes into (shared with the save tree).
  persistence::StorageDictionary Storage() const { return _storage; }

 private:
  persistence::StorageDictionary _storage;
  std::string _name;
};

}  // namespace fernwake::economy
