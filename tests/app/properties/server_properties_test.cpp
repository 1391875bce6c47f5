/*
 * Checks how a server response of "key = value" lines is split into all properties, the subset
 * meant as overrides, and the A/B group. Each test builds one object from a literal response and
 * compares its maps as ordered text.
 */
#include "app/properties/server_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/log.h"

namespace fernwake::app::testing {
namespace {

using host::LogLevel;

// Keeps the map's iteration order, so the comparisons also fix the order in which keys are stored.
std::vector<std::string> Pairs(const ServerProperties::PropertyMap& map) {
  std::vector<std::string> out;
  for (const auto& [key, value] : map) out.push_back(key + "=" + value);
  return out;
}

// The second x is dropped with a warning and the value 1 stays. "property.a.d" is kept under its
// full name and also appears as override "a.d", without the prefix or the trailing carriage
// return.
TEST(ServerPropertiesTest, FirstKeyWinsAndOverridesAreCollected) {
  host::LogCapture log;
  ServerProperties properties("x = 1\nproperty.a.d = 7\r\nx = 2\nabgroup = B\n", "MABManager");
  EXPECT_EQ(Pairs(properties.Properties()), (std::vector<std::string>{"x=1", "property.a.d=7", "abgroup=B"}));
  EXPECT_EQ(Pairs(properties.OverrideProperties()), (std::vector<std::string>{"a.d=7"}));
  EXPECT_EQ(properties.ABGroup(), "B");
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            (std::vector<std::string>{
                "Duplicate key in 'MABManager' server response. This value will be ignored: 'x = 2'"}));
}

// An empty key is accepted, a leading "#" is part of the key, and a line without "=" is dropped.
// "property." with nothing after it leaves an override whose key is empty.
TEST(ServerPropertiesTest, LinesDifferFromTheBalanceFile) {
  ServerProperties properties("=5\n# c = 1\nno equals\nproperty. = z\n", "WebService");
  EXPECT_EQ(Pairs(properties.Properties()), (std::vector<std::string>{"=5", "# c=1", "property.=z"}));
  EXPECT_EQ(Pairs(properties.OverrideProperties()), (std::vector<std::string>{"=z"}));
  EXPECT_EQ(properties.ABGroup(), "notset");

  ServerProperties empty("", "WebService");
  EXPECT_TRUE(empty.Properties().empty());
  EXPECT_TRUE(empty.OverrideProperties().empty());
  EXPECT_EQ(empty.ABGroup(), "notset");
}

}  // namespace
}  // namespace fernwake::app::testing
