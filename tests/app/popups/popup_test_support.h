/*
 * Surrounds a popup manager with simple doubles so that its behaviour can be read as plain text. A
 * test makes requests by name, sets the fields of the fake dialog manager and raises its events by
 * hand, while the log subscribes to four manager events and turns them into strings. The log keeps
 * a reference to the manager, so the manager has to outlive it.
 */
#pragma once
// A small request, a dialog manager double and a recorder of the popup manager's events.

#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"

namespace fernwake::app::testing {

class TestRequest final : public PopupRequest {
 public:
  explicit TestRequest(std::string name, bool enqueue = false, bool firstInQueue = false)
      : PopupRequest(app::PopupType("TestPopup"), enqueue, true, true, firstInQueue, false), Name(std::move(name)) {}
  bool IsValid() const override { return Valid; }
  std::string Name;
  // Can be changed after the request was handed over, to make it invalid while it waits.
  bool Valid = true;
};

inline std::shared_ptr<TestRequest> Request(std::string name, bool enqueue = false, bool firstInQueue = false) {
  return std::make_shared<TestRequest>(std::move(name), enqueue, firstInQueue);
}

class FakeDialogManager final : public IDialogManager {
 public:
  bool HasActiveDialog() const override { return Active; }
  bool IsActiveDialogPaused() const override { return Paused; }
  bool HasDialogScheduled() const override { return Scheduled; }
  host::Event<>& DialogChangedEvent() override { return Changed; }
  host::Event<>& DialogUpdatedEvent() override { return Updated; }
  bool Active = false;
  bool Paused = false;
  bool Scheduled = false;
  host::Event<> Changed;
  host::Event<> Updated;
};

// Records every event as a short text: "opened A", "current A", "closed A", "updated".
class EventLog {
 public:
  // Subscriptions are named by the address of this object and a method; the destructor passes the
  // same four pairs to take them back.
  explicit EventLog(PopupManager& manager) : _manager(manager) {
    manager.PopupOpenedEvent.Subscribe({this, &EventLog::Opened});
    manager.CurrentPopupChangedEvent.Subscribe({this, &EventLog::Current});
    manager.PopupClosedEvent.Subscribe({this, &EventLog::Closed});
    manager.PopupSequenceUpdatedEvent.Subscribe({this, &EventLog::Updated});
  }
  ~EventLog() {
    _manager.PopupOpenedEvent.Unsubscribe({this, &EventLog::Opened});
    _manager.CurrentPopupChangedEvent.Unsubscribe({this, &EventLog::Current});
    _manager.PopupClosedEvent.Unsubscribe({this, &EventLog::Closed});
    _manager.PopupSequenceUpdatedEvent.Unsubscribe({this, &EventLog::Updated});
  }
  std::vector<std::string> Take() {
    auto out = std::move(Entries);
    // A moved-from vector is valid but its content isn't specified, so the clear makes sure that
    // the next Take starts from nothing.
    Entries.clear();
    return out;
  }
  std::vector<std::string> Entries;

 private:
  static std::string NameOf(const PopupManager::RequestPtr& r) {
    auto* t = dynamic_cast<const TestRequest*>(r.get());
    // A null request and one of another type both fail the cast and show up as a question mark.
    return t ? t->Name : "?";
  }
  void Opened(PopupManager::RequestPtr r) { Entries.push_back("opened " + NameOf(r)); }
  void Current(PopupManager::RequestPtr r) { Entries.push_back("current " + NameOf(r)); }
  void Closed(PopupManager::RequestPtr r, bool instant) {
    Entries.push_back(std::string(instant ? "closed! " : "closed ") + NameOf(r));
  }
  void Updated() { Entries.push_back("updated"); }
  PopupManager& _manager;
};

}  // namespace fernwake::app::testing
