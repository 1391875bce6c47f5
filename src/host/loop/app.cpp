/*
 * The facts and the record of requests live in one static object, built on first use. Opening an
 * address, moving to the back and ending the app are only recorded there, while the low-memory
 * event is a separate static that a reset leaves alone.
 */
#include "host/loop/app.h"

#include "host/core/log.h"

namespace host {
namespace {

struct AppState {
  AppFacts facts;
  std::vector<std::string> opened;
  int moveTaskToBack = 0;
  int endNow = 0;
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

void Application::MoveTaskToBack() {
  EngineLog::Log("Application: the task moves to the back");
  ++State().moveTaskToBack;
}
int Application::MoveTaskToBackRequests() { return State().moveTaskToBack; }

void Application::EndNow() {
  EngineLog::Log("Application: the app ends now");
  ++State().endNow;
}
int Application::EndNowRequests() { return State().endNow; }

Event<>& Application::LowMemoryEvent() {
  static Event<> event;
  return event;
}
void Application::RaiseLowMemory() { LowMemoryEvent().Raise(); }

// Assigns into the same object, so references from Facts() and OpenedUrls() stay valid and then
// show the defaults and an empty list.
void Application::ResetForTesting() { State() = AppState{}; }

}  // namespace host
