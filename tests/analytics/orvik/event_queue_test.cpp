// The event queue over the fake transport: batch sizes and order, failures and the back-off, an
// event logged during an upload, a restart re-sending the same ids, the cap, offline and threads.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analytics/orvik/internal/event_queue.h"
#include "orvik_fixture.h"

namespace fernwake::analytics::testing {
namespace {

using R = host::FakeTransport::Reply;

class EventQueueTest : public OrvikTest {
 protected:
  // Numbering restarts at 0 on each call, so two calls with one prefix log the same names. Tests
  // that need to tell calls apart pass different prefixes.
  void Log(int n, const std::string& prefix = "e") {
    for (int i = 0; i < n; ++i) OrvikAnalytics::LogEvent(prefix + std::to_string(i));
  }
  std::vector<std::string> Logged(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& n : UploadedNames()) {
      // A search backwards from position 0 can match just at the start, which makes this a prefix
      // test.
      if (n.rfind(prefix, 0) == 0) names.push_back(n);
    }
    return names;
  }
};

TEST_F(EventQueueTest, PendingEventsGoInBatchesOfChunkSizePlusOneInQueueOrder) {
  AnswerUploads(R::Answer(200));
  // The settings request stays open, so the defaults hold: a chunk size of 100 and an interval of
  // 10 s. Batches carry one event more than the chunk size, so 250 events go as 101, 101 and 48,
  // at about 10, 20 and 30 s.
  fx.http->On("GET", kProperties, R::Stall());
  Start();
  Log(250);
  Seconds(30.5);  // one batch per send interval
  const auto uploads = Uploads();
  ASSERT_EQ(uploads.size(), 3u);
  EXPECT_EQ(uploads[0].tqanalyticsevents_size(), 101);
  EXPECT_EQ(uploads[1].tqanalyticsevents_size(), 101);
  EXPECT_EQ(uploads[2].tqanalyticsevents_size(), 48);
  std::vector<std::string> expected;
  for (int i = 0; i < 250; ++i) expected.push_back("e" + std::to_string(i));
  EXPECT_EQ(UploadedNames(), expected);
  EXPECT_EQ(uploads[0].table_prefix(), "fern_test");
  const auto& spec = fx.http->Requests().back();
  EXPECT_EQ(spec.contentType, "application/octet-stream");
  EXPECT_EQ(spec.timeoutSeconds, Utilities::RequestTimeoutSeconds);
  EXPECT_EQ(OrvikAnalytics::Core()->Queue().PendingCount(), 0u);
}

TEST_F(EventQueueTest, AFullQueueUploadsAtOnceCuttingTheWaitShort) {
  // The late answer keeps the upload open, so the queue can be seen to have left its wait.
  AnswerUploads(R::Answer(200).After(1000));
  Start();
  // One short of the default maximum of 1000, so the queue goes on waiting for its interval. The
  // next event fills it and the upload is requested inside that LogEvent call, with no frame
  // stepped in between.
  Log(999);
  Frames(1);
  EXPECT_TRUE(Uploads().empty());
  EXPECT_TRUE(OrvikAnalytics::Core()->Queue().IsWaiting());
  Log(1);
  EXPECT_EQ(Uploads().size(), 1u);
  EXPECT_FALSE(OrvikAnalytics::Core()->Queue().IsWaiting());
}

TEST_F(EventQueueTest, FailuresBackOffInRealTimeAndASuccessResetsTheWait) {
  // A short send interval, so the back-off decides when a retry comes.
  fx.http->On("GET", kProperties, R::Answer(200, R"({"sendIntervalSeconds": 1})"));
  AnswerUploads(R::Answer(500));
  Start();
  // Lets the settings answer arrive, so the 1 s interval is in force before the event is logged.
  Frames(2);
  Log(1);
  Seconds(1.1);
  ASSERT_EQ(Uploads().size(), 1u);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "[OrvikAnalytics] POST request failed with status code 500."));
  // Time adds up over the calls: each one steps on from where the last stopped and returns the
  // total number of uploads so far.
  auto uploadsAfter = [&](double seconds) {
    Seconds(seconds);
    return Uploads().size();
  };
  // 2 s, then 4 s of back-off.
  EXPECT_EQ(uploadsAfter(1.8), 1u);
  // 1.8 + 0.3 = 2.1 s after the check above, just past the 2 s wait. The next pair brackets 4 s in
  // the same way, at 3.7 and 4.0 s.
  EXPECT_EQ(uploadsAfter(0.3), 2u);
  EXPECT_EQ(uploadsAfter(3.7), 2u);
  EXPECT_EQ(uploadsAfter(0.3), 3u);
  EXPECT_FLOAT_EQ(OrvikAnalytics::Core()->Queue().BackOffSeconds(), 8.0f);
  // In the background the game's time stands still but real time runs: the 8 s retry still comes.
  fx.Background(9);
  Frames(2);
  EXPECT_EQ(Uploads().size(), 4u);
  // The retry made after the background spell failed too, which doubles the wait to 16 s: nothing
  // has gone at 15.5 s, and the fifth upload is there by 16.5 s. Its success puts the back-off at
  // 2 s again.
  AnswerUploads(R::Answer(200));
  EXPECT_EQ(uploadsAfter(15.5), 4u);
  EXPECT_EQ(uploadsAfter(1), 5u);
  EXPECT_FLOAT_EQ(OrvikAnalytics::Core()->Queue().BackOffSeconds(), 2.0f);
  EXPECT_EQ(OrvikAnalytics::Core()->Queue().PendingCount(), 0u);
}

TEST_F(EventQueueTest, AnEventLoggedDuringAnUploadGoesWithTheNext) {
  // The delay leaves the first upload open while the late event is logged.
  AnswerUploads(R::Answer(200).After(30));
  Start();
  Log(2, "first");
  Seconds(10.1);
  ASSERT_EQ(Uploads().size(), 1u);
  Log(1, "late");
  Seconds(1);
  // The answer has come by now and removed the two events it covered. An upload that emptied the
  // whole queue on success would lose the late one.
  EXPECT_EQ(OrvikAnalytics::Core()->Queue().PendingCount(), 1u);
  Seconds(10);
  const auto uploads = Uploads();
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(uploads[0].tqanalyticsevents_size(), 2);
  ASSERT_EQ(uploads[1].tqanalyticsevents_size(), 1);
  EXPECT_EQ(uploads[1].tqanalyticsevents(0).event_name(), "late0");
}

TEST_F(EventQueueTest, ABatchSentAgainAfterARestartCarriesTheSameIds) {
  AnswerUploads(R::Stall());
  Start();
  Log(3);
  Seconds(10.1);
  ASSERT_EQ(Uploads().size(), 1u);
  std::vector<int64_t> first;
  // Kept in a named variable because Uploads returns by value: looping over a part of the
  // temporary would read freed memory.
  const auto sent = Uploads();
  for (const auto& e : sent[0].tqanalyticsevents()) first.push_back(e.unique_event_id());
  // Events in an open upload still count as pending, so this save writes them and the next start
  // can send them again.
  Stop(true);  // the app ends while the upload is open

  AnswerUploads(R::Answer(200));
  Start();
  Seconds(10.1);
  const auto uploads = Uploads();
  // The transport belongs to the fixture and outlives the restart, so the list holds the upload of
  // the first run followed by that of the second.
  ASSERT_EQ(uploads.size(), 2u);
  std::vector<int64_t> again;
  for (const auto& e : uploads[1].tqanalyticsevents()) again.push_back(e.unique_event_id());
  EXPECT_EQ(again, first);
  EXPECT_EQ(uploads[1].tqanalyticsevents(0).event_timestamp(), uploads[0].tqanalyticsevents(0).event_timestamp());
  // Guards the comparison above against passing with three equal ids.
  EXPECT_EQ(std::set<int64_t>(first.begin(), first.end()).size(), 3u);
}

TEST_F(EventQueueTest, WhileUploadsFailTheQueueKeepsTenTimesItsLengthDroppingTheOldest) {
  fx.http->On("GET", kProperties, R::Answer(200, R"({"maxQueueLength": 5})"));
  AnswerUploads(R::Fail(host::HttpFailure::CannotConnect));
  Start();
  Frames(2);
  // With a maximum length of 5 the cap is 50, so 60 events push out e0 to e9 and leave e10 at the
  // front. Ten drops give a single warning.
  Log(60);
  auto& queue = OrvikAnalytics::Core()->Queue();
  EXPECT_EQ(queue.PendingCount(), 50u);
  EXPECT_EQ(queue.PendingEvents().front().EventName, "e10");
  int warnings = 0;
  for (const auto& line : fx.logs.Entries()) {
    if (line.text.find("oldest are dropped") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
  Frames(2);
  // No HTTP answer came back from the failed connection, so the status is reported as 0.
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "status code 0."));
}

TEST_F(EventQueueTest, OfflineEventsAreKeptAndNothingIsSent) {
  // Has to come before Start and after the fixture's constructor, which sets the address. Without
  // one, not even the settings request is made.
  Utilities::Settings().BaseUrl.clear();
  Start();
  Log(3);
  Seconds(20);
  EXPECT_TRUE(fx.http->Requests().empty());
  EXPECT_EQ(OrvikAnalytics::Core()->Queue().PendingCount(), 3u);
  Stop(true);
  Start();
  EXPECT_EQ(OrvikAnalytics::Core()->Queue().PendingCount(), 3u);
  int notices = 0;
  for (const auto& line : fx.logs.Entries()) {
    if (line.text.find("No analytics address is set") != std::string::npos) ++notices;
  }
  EXPECT_EQ(notices, 2);  // once per start
}

TEST_F(EventQueueTest, EventsFromOtherThreadsAreQueuedAndDecidedOnTheMainThread) {
  AnswerUploads(R::Answer(200));
  Start();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) {
        OrvikAnalytics::LogEvent("t" + std::to_string(t));
        // Runs alongside LogEvent to put both calls under contention; i % 3 makes the four threads
        // write the same three keys.
        OrvikAnalytics::SetUserProperty(OrvikUserPropertyType::User, "k" + std::to_string(i % 3), OrvikValue(i));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 threads with 50 events each, counted before a frame has run, so the events were queued by
  // the calling threads themselves.
  EXPECT_EQ(OrvikAnalytics::Core()->Queue().PendingCount(), 200u);
  // 101 events go at the first interval and the other 99 at the second.
  Seconds(20.5);  // two batches
  EXPECT_EQ(Logged("t").size(), 200u);
}

}  // namespace
}  // namespace fernwake::analytics::testing
