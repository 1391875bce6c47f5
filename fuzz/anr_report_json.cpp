// Arbitrary texts and numbers into an ANR report, one field or breadcrumb at a time: after every
// step the report's JSON parses back to the same values, with its keys in the report's order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/anr/anr_watchdog.h"
#include "foundation/text/json_tool.h"
#include "foundation/text/json_value.h"

namespace anr = fernwake::device::anr;
using fernwake::foundation::JsonArray;
using fernwake::foundation::JsonObject;
using fernwake::foundation::JsonTool;
using fernwake::foundation::JsonValue;

namespace {

// Cursor over input bytes it does not own. Once they run out each read gives 0, so callers need no
// bounds checks and a step cut short by the end of the input still completes.
struct Reader {
  const uint8_t* data;
  size_t size;
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // Builds the value from eight bytes, highest first, so 00 00 00 00 00 00 01 02 gives 258. The
  // shift is done unsigned because the top bit may be set. The result can be negative, and callers
  // that take a remainder get negative ones too.
  int64_t Number() {
    int64_t v = 0;
    for (int i = 0; i < 8; ++i) v = static_cast<int64_t>((static_cast<uint64_t>(v) << 8) | Byte());
    return v;
  }
  // Report texts come from the platform's strings, so they are always valid UTF-8: a byte above
  // 0x7F stands for its Latin-1 letter, written as two UTF-8 bytes.
  std::string Text() {
    // Takes at most 23 input bytes, which can become 46 output bytes: 0xE9 turns into 0xC3 0xA9.
    // The size test in the loop stops at the end of the input, where Byte would otherwise pad the
    // text with NULs.
    size_t n = Byte() % 24;
    std::string s;
    while (n-- > 0 && size > 0) {
      const uint8_t b = Byte();
      if (b < 0x80) {
        s += static_cast<char>(b);
      } else {
        s += static_cast<char>(0xC0 | (b >> 6));
        s += static_cast<char>(0x80 | (b & 0x3F));
      }
    }
    return s;
  }
};

// Aborts in every build, whereas an assert would vanish under NDEBUG. The fuzzer records the abort
// as a crash with its input.
void Require(bool ok) {
  if (!ok) std::abort();
}

// The reference points into the object passed in, so the parsed tree must outlive it. A missing
// key aborts before the iterator is dereferenced.
const JsonValue& At(const JsonObject& o, const std::string& key) {
  auto it = o.find(key);
  Require(it != o.end());
  return it->second;
}

// A value of another JSON type gives a null pointer and fails just like a different text.
void Same(const JsonValue& v, const std::string& text) {
  const std::string* s = v.Get<std::string>();
  Require(s && *s == text);
}

double AsNumber(const JsonValue& v) {
  const double* d = v.Get<double>();
  Require(d != nullptr);
  return *d;
}

void Check(const anr::ANRWatchdogData& report) {
  bool ok = false;
  const JsonValue parsed = JsonTool::Decode(report.ToJson(), ok);
  Require(ok);
  const JsonObject* root = parsed.Get<JsonObject>();
  Require(root != nullptr);
  const std::vector<std::string> order = {"userKey", "gameVersion", "screenViewBreadcrumbs", "pluginBreadcrumbs", "anrData"};
  size_t i = 0;
  // The bound is tested before the index is used, so a sixth key fails here without reading past
  // the list. A missing last key passes this loop and is caught by the count after it.
  for (const auto& entry : *root) Require(i < order.size() && entry.first == order[i++]);
  Require(i == order.size());
  Same(At(*root, "userKey"), report.UserKey);
  Same(At(*root, "gameVersion"), report.GameVersion);
  const JsonArray* views = At(*root, "screenViewBreadcrumbs").Get<JsonArray>();
  // Equal sizes are required before the loop, which then indexes both lists with one counter. The
  // lists below follow the same pattern.
  Require(views && views->size() == report.ScreenViewBreadcrumbs.size());
  for (size_t k = 0; k < views->size(); ++k) Same((*views)[k], report.ScreenViewBreadcrumbs[k]);
  const JsonArray* crumbs = At(*root, "pluginBreadcrumbs").Get<JsonArray>();
  Require(crumbs && crumbs->size() == report.PluginBreadcrumbs.size());
  for (size_t k = 0; k < crumbs->size(); ++k) {
    const JsonObject* c = (*crumbs)[k].Get<JsonObject>();
    Require(c != nullptr);
    Same(At(*c, "name"), report.PluginBreadcrumbs[k].Name);
    Require(AsNumber(At(*c, "startTimeSinceStartup")) == report.PluginBreadcrumbs[k].StartTimeSinceStartup);
    const auto& metadata = report.PluginBreadcrumbs[k].Metadata;
    // The key must be there either way: a breadcrumb without metadata has JSON null, and one with
    // metadata must not.
    Require(At(*c, "metadata").IsNull() == !metadata);
    if (metadata) {
      const JsonObject* m = At(*c, "metadata").Get<JsonObject>();
      // Equal sizes together with a lookup of each expected key rule out both missing and extra
      // entries.
      Require(m && m->size() == metadata->size());
      for (const auto& [key, value] : *metadata) Same(At(*m, key), value);
    }
  }
  const JsonObject* data = At(*root, "anrData").Get<JsonObject>();
  Require(data != nullptr);
  const JsonArray* processes = At(*data, "anrProcessData").Get<JsonArray>();
  Require(processes && processes->size() == report.Data.AnrProcessData.size());
  for (size_t k = 0; k < processes->size(); ++k) {
    const JsonObject* p = (*processes)[k].Get<JsonObject>();
    const anr::ANRProcessData& want = report.Data.AnrProcessData[k];
    Require(p != nullptr);
    Same(At(*p, "condition"), want.Condition);
    Same(At(*p, "stackTrace"), want.StackTrace);
    Require(AsNumber(At(*p, "pid")) == want.Pid);
  }
  const JsonArray* threads = At(*data, "threadData").Get<JsonArray>();
  Require(threads && threads->size() == report.Data.Threads.size());
  for (size_t k = 0; k < threads->size(); ++k) {
    const JsonObject* t = (*threads)[k].Get<JsonObject>();
    Require(t != nullptr);
    Same(At(*t, "name"), report.Data.Threads[k].Name);
    Same(At(*t, "stackTrace"), report.Data.Threads[k].StackTrace);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  anr::ANRWatchdogData report;
  // The cap bounds the work, since each step encodes and parses the whole report again.
  for (int step = 0; step < 32 && in.size > 0; ++step) {
    switch (in.Byte() % 6) {
      case 0: report.UserKey = in.Text(); break;
      case 1: report.ScreenViewBreadcrumbs.push_back(in.Text()); break;
      case 2: {
        // Times are small fractions of seconds, as the trail keeps them (a double that reads back
        // the same through the shortest text).
        fernwake::persistence::PluginBreadcrumb crumb(in.Text(), static_cast<double>(in.Number() % 1000000) / 1024.0);
        if (in.Byte() % 2) crumb.AddMetadata(in.Text(), in.Text());
        report.PluginBreadcrumbs.push_back(crumb);
        break;
      }
      case 3: {
        anr::ANRProcessData p;
        p.Condition = in.Text();
        p.StackTrace = in.Text();
        // The remainder fits int32_t and is exact as a double, which the pid comparison relies on.
        // Negative pids occur as well.
        p.Pid = static_cast<int32_t>(in.Number() % 1000000);
        report.Data.AnrProcessData.push_back(p);
        break;
      }
      case 4: {
        anr::ThreadData t;
        t.Name = in.Text();
        t.StackTrace = in.Text();
        report.Data.Threads.push_back(t);
        break;
      }
      default: report.GameVersion = in.Text(); break;
    }
    Check(report);
  }
  return 0;
}
