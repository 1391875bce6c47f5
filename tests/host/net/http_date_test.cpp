/*
 * Gives ParseHttpDate one moment in the three date forms of HTTP, all to become the same count of
 * seconds since 1970, and texts it must answer with no value.
 */
#include "host/net/http_date.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpDate, ReadsTheFormsHttpAllowsAndRefusesTheRest) {
  const struct {
    const char* text;
    std::optional<int64_t> seconds;
  } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {"Mon, 28 Dec 2026 19:46:34 GMT", 1798487194},
      {"", std::nullopt},
      {"not a date", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(host::ParseHttpDate(c.text), c.seconds) << c.text;
}

}  // namespace
