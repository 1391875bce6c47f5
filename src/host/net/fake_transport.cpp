#include "host/net/fake_transport.h"

#include <algorithm>
#include <utility>

namespace host {

FakeTransport& FakeTransport::On(std::string method, std::string url, Reply reply) {
  for (auto& route : routes_) {
    if (route.method == method && route.url == url) {
      route.reply = std::move(reply);
      return *this;
    }
  }
  routes_.push_back(Route{std::move(method), std::move(url), std::move(reply)});
  return *this;
}

void FakeTransport::Clear() { routes_.clear(); }

void FakeTransport::SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

double FakeTransport::Now() const { return clock_ ? clock_() : static_cast<double>(polls_) / 60.0; }

uint64_t FakeTransport::Begin(HttpRequestSpec spec, DoneCallback done) {
  Reply reply;
  auto route = std::find_if(routes_.begin(), routes_.end(),
                            [&](const Route& r) { return r.method == spec.method && r.url == spec.url; });
  if (route != routes_.end()) {
    reply = route->reply;
  } else {
    reply.failure = HttpFailure::CannotResolve;
  }
  uint64_t id = next_id_++;
  active_.push_back(Active{id, std::move(reply), 0, 0, Now(), spec.timeoutSeconds, std::move(done)});
  requests_.push_back(std::move(spec));
  return id;
}

void FakeTransport::Cancel(uint64_t id) {
  std::erase_if(active_, [id](const Active& a) { return a.id == id; });
}

float FakeTransport::DownloadProgress(uint64_t id) const {
  auto active = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.id == id; });
  if (active == active_.end()) return 0.0f;
  float progress = 0.0f;
  for (const auto& [poll, value] : active->reply.progress) {
    if (poll > active->age) break;
    progress = value;
  }
  return progress;
}

void FakeTransport::Poll() {
  ++polls_;
  double now = Now();
  std::vector<std::pair<DoneCallback, HttpResponse>> finished;
  for (auto it = active_.begin(); it != active_.end();) {
    Active& a = *it;
    ++a.age;
    std::optional<HttpResponse> response;
    if (a.timeout > 0 && now - a.started >= a.timeout) {
      response = HttpResponse::Failed(HttpFailure::Timeout);
    } else if (!a.reply.stall && a.polls++ >= a.reply.latencyFrames) {
      if (a.reply.failure) {
        response = HttpResponse::Failed(*a.reply.failure);
      } else {
        response = HttpResponse::Answered(a.reply.status, a.reply.headers, a.reply.body);
      }
    }
    if (response) {
      finished.emplace_back(std::move(a.done), std::move(*response));
      it = active_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks last: they may start or cancel requests.
  for (auto& [done, response] : finished) {
    if (done) done(std::move(response));
  }
}

}  // namespace host
