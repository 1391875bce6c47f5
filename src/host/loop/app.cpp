#include "host/loop/app.h"

#include "host/core/log.h"

namespace host {
namespace {

struct AppState {
  AppFacts facts;
  std::vector<std::string> opened;
};

AppState& State() {
  static AppState state;
  return state;
}

}  // namespace

AppFacts& Application::Facts() { return State().facts; }

void Application::OpenURL(const std::string& url) {
  if (url.empty()) {
    EngineLog::Error("Application.OpenURL: an empty address was not opened");
    return;
  }
  State().opened.push_back(url);
}

const std::vector<std::string>& Application::OpenedUrls() { return State().opened; }

void Application::ResetForTesting() { State() = AppState{}; }

}  // namespace host
