/*
 * Checks how a stored flag survives a round trip through DeviceAnalytics: each case fills a fresh
 * StorageDictionary, builds a record over it, compares the reading and the logged errors, then
 * serializes the record and builds a second one from the result.
 */
#include "analytics/facade/device_analytics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/properties/properties_file_parser.h"
#include "host/core/log.h"

namespace fernwake::analytics {
namespace {

class DeviceAnalyticsTest : public ::testing::Test {
 protected:
  // Declared before devices because members are initialised in declaration order and devices is
  // built from *root.
  std::unique_ptr<app::PropertyDictionary> root =
      app::PropertiesFileParser::ParsePropertyFileFormat("IOSDevice.iPads = [iPad]\nIOSDevice.HighEndDevice = []\n");
  app::IOSDeviceProperties devices{app::records_detail::RootNode(*root, "IOSDevice")};
};

TEST_F(DeviceAnalyticsTest, TheStoredFlagIsKeptAcrossSavesAndAWrongKindReadsAsFalse) {
  struct Case {
    const char* what;
    std::function<void(persistence::StorageDictionary&)> store;
    bool expected;
    size_t errors;
  };
  const char* key = DeviceAnalytics::HasFiredDeviceCheckKey;
  for (const Case& c : {Case{"true", [&](persistence::StorageDictionary& s) { s.Set(key, true); }, true, 0},
                        Case{"false", [&](persistence::StorageDictionary& s) { s.Set(key, false); }, false, 0},
                        Case{"missing", [](persistence::StorageDictionary&) {}, false, 0},
                        Case{"a text", [&](persistence::StorageDictionary& s) { s.Set(key, "yes"); }, false, 1}}) {
    SCOPED_TRACE(c.what);
    host::LogCapture logs;
    persistence::StorageDictionary storage;
    c.store(storage);
    const DeviceAnalytics record(storage, devices);
    EXPECT_EQ(record.HasCheckedIosDevice(), c.expected);
    // Checked before the round trip, so the count covers the first read alone: a missing entry is
    // silent, a text logs one error.
    EXPECT_EQ(logs.Count(host::LogLevel::Error), c.errors);
    const persistence::StorageDictionary saved = record.Serialize();
    // The fallback is the opposite of the expected value, so an entry that Serialize left out
    // would fail here.
    EXPECT_EQ(saved.Get<bool>(DeviceAnalytics::HasFiredDeviceCheckKey, !c.expected), c.expected);
    EXPECT_EQ(DeviceAnalytics(saved, devices).HasCheckedIosDevice(), c.expected);
  }
}

}  // namespace
}  // namespace fernwake::analytics
