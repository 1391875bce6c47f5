// Arbitrary messages, stacks and kinds into the log handler, on a clock the input moves: after every
// step at most one report per report text within a second, none for warnings, plain messages or
// texts naming "[EGL]", each limited text at most once, and the cooldowns within their bound (beyond
// it only texts whose second is not over).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "analytics/reports/log_handler.h"
#include "fuzz_bytes.h"

namespace analytics = fernwake::analytics;
using analytics::LogHandler;
using analytics::LogType;

namespace {

std::string FieldOf(const LogHandler::Report& report, std::string_view name) {
  for (const auto& [key, value] : report.form.Fields()) {
    if (key == name) return value;
  }
  return {};
}

struct World {
  double now = 0;
  // The time of the last report: each one is a new text for the cooldowns, which are pruned then,
  // so the bound holds as of that time.
  double reportedAt = 0;
  LogHandler handler{nullptr, nullptr, [this] { return now; }};
  std::vector<LogHandler::Report> sent;
  std::map<std::string, double> lastReport;  // report text → time
  std::map<std::string_view, int> limitedReports;

  World() {
    handler.SetSenderForTesting([this](LogHandler::Report report) { sent.push_back(std::move(report)); });
  }

  std::string Text(FuzzBytes& in) {
    // Few distinct texts, so that repeats and the cooldown bound are reached.
    static const char* pool[] = {"Shop: price missing", "[EGL] context lost", "Remote Config: Fetch encountered an error",
                                 "Screen position out of view frustum", "Attempting to complete future before FCM initialized",
                                 "say \"hi\"\r\n", ""};
    const uint8_t pick = in.Next();
    if (pick < 160) return pool[pick % (sizeof pool / sizeof pool[0])];
    std::string s;
    for (size_t n = in.Next() % 12; n > 0 && !in.Empty(); --n) s += static_cast<char>(in.Next());
    return s;
  }

  void Run(FuzzBytes& in) {
    const uint8_t op = in.Next();
    if (op < 64) {
      now += static_cast<double>(in.Next()) / 64.0;
      return;
    }
    if (op < 72) {
      // A burst of new texts, to pass the bound.
      const int count = 100 + in.Next() * 4;
      for (int i = 0; i < count; ++i) Log("burst " + std::to_string(now) + " " + std::to_string(i), "", LogType::Error);
      return;
    }
    const auto kind = static_cast<LogType>(in.Next() % 5);
    std::string message = Text(in);
    std::string stack = Text(in);
    Log(message, stack, kind);
  }

  void Log(const std::string& message, const std::string& stack, LogType kind) {
    const size_t before = sent.size();
    handler.HandleLog(message, stack, kind, kind == LogType::Exception, false);
    const size_t added = sent.size() - before;
    if (added > 1) std::abort();
    const bool silent = kind == LogType::Warning || kind == LogType::Log || message.find("[EGL]") != std::string::npos;
    if (silent && added != 0) std::abort();
    if (added == 0) return;
    reportedAt = now;
    const std::string text = FieldOf(sent.back(), "stacktrace");
    if (text.rfind(message + "\n", 0) != 0) std::abort();
    if (auto it = lastReport.find(text); it != lastReport.end() && !(now > it->second + LogHandler::LogCooldownSeconds))
      std::abort();
    lastReport[text] = now;
    for (std::string_view limited : LogHandler::LogLimiterList) {
      if (message.find(limited) != std::string::npos) {
        if (++limitedReports[limited] > 1) std::abort();
        break;
      }
    }
    // Only the newest is looked at; the rest can go.
    if (sent.size() > 64) sent.erase(sent.begin(), sent.end() - 1);
  }

  void Check() const {
    const auto& cooldowns = handler.Cooldowns();
    if (cooldowns.size() <= LogHandler::MaxLogCooldowns) return;
    for (const auto& [key, time] : cooldowns) {
      if (reportedAt > time + LogHandler::LogCooldownSeconds) std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunFuzzSteps<World>(data, size); }
