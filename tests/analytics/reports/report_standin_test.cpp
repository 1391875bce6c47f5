// The backend stand-in's report routes, spoken to directly over the loopback: each report stored
// with its fields in order and its bytes unchanged, also when the answer is scripted to refuse or
// to stall.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "support/backend_standin.h"

namespace fernwake::analytics {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST(ReportStandinTest, StoresEachReportWithItsFieldsInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;  // 0: no answer in time
  };
  const Case cases[] = {
      {"answers", {}, 200},
      {"refuses", {"--reports-status", "503"}, 503},
      {"stalls", {"--reports-stall"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fernwake::testing::BackendStandin standin(c.arguments);
    ASSERT_TRUE(standin.Running()) << standin.Failure();
    httplib::Client client("127.0.0.1", standin.Port());
    client.set_read_timeout(0, 300000);
    auto error = client.Post("/v2/fern/error.php", "uid=u%201&stacktrace=say+%22hi%22%0D%0A%FF&log=error",
                             "application/x-www-form-urlencoded");
    auto anr = client.Post("/v2/fern/anr.php", "data=%7B%22userKey%22%3A%22%22%7D", "application/x-www-form-urlencoded");
    if (c.status) {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->status, c.status);
      ASSERT_TRUE(anr);
      EXPECT_EQ(anr->status, c.status);
    } else {
      EXPECT_FALSE(error);
      EXPECT_FALSE(anr);
    }
    const auto reports = standin.ReceivedReports();
    // A stalled answer still stores its report first.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].script, "error.php");
    EXPECT_EQ(reports[0].fields, (Fields{{"uid", "u 1"}, {"stacktrace", "say \"hi\"\r\n\xFF"}, {"log", "error"}}));
    EXPECT_EQ(reports[1].script, "anr.php");
    EXPECT_EQ(reports[1].Field("data"), "{\"userKey\":\"\"}");
  }
}

}  // namespace
}  // namespace fernwake::analytics
