// The backend stand-in's analytics routes, spoken to directly over the loopback: a batch stored one
// row per event, a batch sent again counted once, a body that is no batch refused, and the scripted
// settings answer with its length.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "analytics/orvik/TQAnalyticsEvent.pb.h"
#include "support/backend_standin.h"

namespace fernwake::analytics::testing {
namespace {

std::string Batch(const std::string& prefix, std::initializer_list<std::pair<const char*, int64_t>> events) {
  TQAnalyticsContainer container;
  container.set_table_prefix(prefix);
  for (const auto& [name, id] : events) {
    auto* e = container.add_tqanalyticsevents();
    e->set_event_name(name);
    e->set_unique_event_id(id);
    e->set_event_timestamp(1000 + id);
  }
  return container.SerializeAsString();
}

TEST(BackendStandinTest, StoresEachEventOnceByPrefixAndId) {
  fernwake::testing::BackendStandin standin;
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  httplib::Client client("127.0.0.1", standin.Port());
  const std::string batch = Batch("fern", {{"first_open", 7}, {"engagement", 8}});
  for (int i = 0; i < 2; ++i) {
    auto res = client.Post("/analytics/events", batch, "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
  // The same id under another prefix is another event.
  ASSERT_TRUE(client.Post("/analytics/events", Batch("other", {{"first_open", 7}}), "application/octet-stream"));
  auto refused = client.Post("/analytics/events", std::string("\xff\xff\xff", 3), "application/octet-stream");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);

  const auto rows = standin.Received();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].prefix, "fern");
  EXPECT_EQ(rows[0].id, "7");
  EXPECT_EQ(rows[0].name, "first_open");
  EXPECT_EQ(rows[0].time, "1007");
  EXPECT_EQ(rows[1].name, "engagement");
  EXPECT_EQ(rows[2].prefix, "other");
}

TEST(BackendStandinTest, AnswersTheScriptedSettingsWithTheirLength) {
  fernwake::testing::BackendStandin standin({"--properties-answer", R"({"chunkSize": 5})", "--properties-status", "503"});
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  httplib::Client client("127.0.0.1", standin.Port());
  auto res = client.Get("/analytics/get_properties");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 503);
  EXPECT_EQ(res->body, R"({"chunkSize": 5})");
  EXPECT_EQ(res->get_header_value("Content-Length"), "16");
}

TEST(BackendStandinTest, AStallEndsWhenTheStandinStops) {
  fernwake::testing::BackendStandin standin({"--properties-stall"});
  ASSERT_TRUE(standin.Running()) << standin.Failure();
  httplib::Client client("127.0.0.1", standin.Port());
  client.set_read_timeout(0, 300000);
  EXPECT_FALSE(client.Get("/analytics/get_properties"));  // no answer within the client's bound
  standin.Stop();  // and the stand-in still stops
  EXPECT_FALSE(standin.Running());
}

}  // namespace
}  // namespace fernwake::analytics::testing
