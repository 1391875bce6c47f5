#pragma once
// What the game-server client tests stand on: the per-install record fixture (headless host with
// its fake transport, trusted clock moved by hand, native bindings the test sets), the build's
// server hosts set to test names, and a routine host that runs the routines under test frame by
// frame. Every frame moves the trusted clock and the host's real time by a step the test chooses.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/device/device_fixture.h"
#include "app/web/server_settings.h"
#include "host/net/http.h"
#include "host/routines/routine_host.h"

namespace fernwake::app::testing {

class WebTest : public DeviceRecordTest {
 protected:
  static constexpr const char* kGameApiHost = "api.fern.test";
  static constexpr const char* kUserPropsUrl = "https://api.fern.test/v2/fern/userprops.php";

  WebTest() {
    ServerSettings::ResetForTesting();
    ServerSettings::Settings().GameApiHost = kGameApiHost;
    ServerSettings::Settings().MABServerHost = "ab.fern.test";
  }
  ~WebTest() override { ServerSettings::ResetForTesting(); }

  // One frame of `clockSeconds`, after moving the trusted clock on by as much.
  void Frame(double clockSeconds = 1.0 / 60.0) {
    clock.Advance(clockSeconds);
    fx.host.Tick(static_cast<float>(clockSeconds));
  }
  // Starts the routine (its first step runs now) and runs frames until it ends, at most `limit`.
  // True when it ended.
  bool RunToEnd(host::Routine routine, double clockSecondsPerFrame = 1.0 / 60.0, int limit = 2000) {
    if (!runner.StartRoutine(routine)) return false;
    for (int i = 0; i < limit && runner.IsRunningRoutine(routine); ++i) Frame(clockSecondsPerFrame);
    return !runner.IsRunningRoutine(routine);
  }

  // The fields of the i-th request the fake transport was asked to send, decoded.
  std::vector<std::pair<std::string, std::string>> SentFields(size_t i) const {
    std::vector<std::pair<std::string, std::string>> fields;
    const auto& requests = fx.http->Requests();
    if (i >= requests.size()) {
      ADD_FAILURE() << "no request " << i;
      return fields;
    }
    const std::string& body = requests[i].body;
    size_t start = 0;
    while (start < body.size()) {
      size_t end = body.find('&', start);
      if (end == std::string::npos) end = body.size();
      std::string piece = body.substr(start, end - start);
      size_t equals = piece.find('=');
      fields.emplace_back(Decode(piece.substr(0, equals)),
                          equals == std::string::npos ? std::string() : Decode(piece.substr(equals + 1)));
      start = end + 1;
    }
    return fields;
  }
  std::vector<std::string> SentFieldNames(size_t i) const {
    std::vector<std::string> names;
    for (const auto& [name, value] : SentFields(i)) names.push_back(name);
    return names;
  }
  std::string SentField(size_t i, const std::string& name) const {
    for (const auto& [key, value] : SentFields(i)) {
      if (key == name) return value;
    }
    ADD_FAILURE() << "request " << i << " has no field " << name;
    return {};
  }
  bool HasField(size_t i, const std::string& name) const {
    for (const auto& [key, value] : SentFields(i)) {
      if (key == name) return true;
    }
    return false;
  }

  host::RoutineHost runner;

 private:
  static std::string Decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  }
};

}  // namespace fernwake::app::testing
