#pragma once
// What the backend client tests share: a client over the fake transport at a test address, the
// trusted clock moved by hand, and recorders of the two callbacks.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/web/web_fixture.h"
#include "backend/havrel/havrel_backend_instance.h"
#include "host/core/log.h"

namespace fernwake::backend::testing {

inline constexpr const char* kBase = "https://backend.fern.test";
inline constexpr const char* kApiKey = "0123456789abcdef0123456789abcdef";

inline std::string Route(const std::string& route) { return std::string(kBase) + "/api/fern/" + route; }

// Every answer a call got, in order.
template <class T>
struct Outcomes {
  std::vector<T> successes;
  std::vector<HavrelErrorResponse> errors;
  size_t Count() const { return successes.size() + errors.size(); }
  HavrelWebservice::Success<T> Success() {
    return [this](const T& record) { successes.push_back(record); };
  }
  HavrelWebservice::Error Error() {
    return [this](const HavrelErrorResponse& error) { errors.push_back(error); };
  }
};

class HavrelTest : public app::testing::WebTest {
 protected:
  HavrelTest() { Make(kBase); }
  ~HavrelTest() override { instance.reset(); }

  void Make(const std::string& base) {
    instance.reset();
    instance = std::make_unique<HavrelBackendInstance>(base + "/", "fern", "net.fern.app", "1.2.3", kApiKey, 2);
  }
  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
  void Answer(const std::string& route, long status, std::string body) {
    fx.http->On("POST", Route(route), host::FakeTransport::Reply::Answer(status, std::move(body)));
  }
  // A session valid for an hour from the trusted clock's now.
  void SignIn(const std::string& token = "tok-1") {
    instance->Credentials().SetAuthenticated(
        HavrelAuthenticationToken(token, clock.UtcNow().AddHours(1)),
        nullptr);
  }
  std::optional<std::string> SentHeader(size_t i, const std::string& name) const {
    for (const auto& [key, value] : fx.http->Requests().at(i).headers) {
      if (key == name) return value;
    }
    return std::nullopt;
  }

  host::LogCapture logs;
  std::unique_ptr<HavrelBackendInstance> instance;
};

}  // namespace fernwake::backend::testing
