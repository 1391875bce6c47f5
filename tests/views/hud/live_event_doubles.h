#pragma once
// Doubles of the live events for the HUD's boost and event strips: a roster whose organizers the
// test moves through their states, running events with scripted timers and content-pack events.
// Also the islands and the roster the boosts manager needs. A milestone organizer runs a plain
// scripted event unless the roster is handed a maker of real milestone events
// (hud_milestones_events.h): their milestones and modules are the model's own.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/content_pack_properties.h"
#include "economy/boosts/boost_ports.h"
#include "foundation/routines/routine_action.h"
#include "foundation/routines/routine_runner.h"
#include "ui/ports/live_events.h"

namespace fernwake::views::testing {

using economy::EventOrganizerState;
using foundation::EventType;
using ui::EventState;

// Downloaded art that has every picture asked for, and remembers the keys.
class RecordingLoadedAsset final : public ui::LoadedAsset {
 public:
  bool TryGetImage(const std::string& key, std::shared_ptr<host::Sprite>& sprite, std::string&) const override {
    askedKeys.push_back(key);
    sprite = picture;
    return true;
  }
  bool TryGetSpriteSheet(const std::string&, foundation::SharedSpriteList&, host::Vector2Int&,
                         std::string&) const override {
    return false;
  }
  bool TryGetText(const std::string&, foundation::LocalizedString&, ui::TextStyleType&, std::string&) const override {
    return false;
  }
  mutable std::vector<std::string> askedKeys;
  std::shared_ptr<host::Sprite> picture = std::make_shared<host::Sprite>();
};

class FakeAsset final : public ui::RequestableAsset {
 public:
  const std::string& Key() const override { return key; }
  bool Downloaded() const override { return true; }
  void DownloadAsset() override {}
  void Dispose() override {}
  std::string key = "TestEvent";
  std::shared_ptr<const ui::LoadedAsset> LoadAsset() override { return loaded; }
  // The keys asked for, most recent last.
  const std::vector<std::string>& AskedKeys() const { return loaded->askedKeys; }
  std::shared_ptr<RecordingLoadedAsset> loaded = std::make_shared<RecordingLoadedAsset>();
};

// What a test scripts of a running event: its state and its end timer.
class IScriptedEvent {
 public:
  virtual ~IScriptedEvent() = default;
  virtual void SetState(EventState state) = 0;
  virtual foundation::RoutineAction& Process() = 0;
};

template <class Base>
class ScriptedEvent : public Base, public IScriptedEvent {
 public:
  ScriptedEvent(foundation::RoutineRunner& runner, double secondsLeft)
      : _process(std::make_unique<foundation::RoutineAction>(&runner, secondsLeft, [] {})) {}
  FakeAsset* EventAsset() const override { return &_asset; }
  foundation::IRoutineAction* EventProcess() const override { return _process.get(); }
  EventState State() const override { return _state; }
  void SetState(EventState state) override {
    _state = state;
    this->StateChangedEvent.Raise(*this);
  }
  foundation::RoutineAction& Process() override { return *_process; }

 private:
  mutable FakeAsset _asset;
  std::unique_ptr<foundation::RoutineAction> _process;
  EventState _state = EventState::Active;
};

using FakeEvent = ScriptedEvent<ui::EventBase>;

class FakeContentPackEvent final : public ScriptedEvent<ui::ContentPackEvent> {
 public:
  using ScriptedEvent::ScriptedEvent;
  const app::ContentPackProperties* EventProperties() const override { return properties; }
  void SetPurchased() override { ++purchased; }
  const app::ContentPackProperties* properties = nullptr;
  int purchased = 0;
};

class FakeOrganizer final : public ui::EventOrganizer, public ui::ITimeBasedEventOrganizer {
 public:
  FakeOrganizer(std::string identifier, foundation::EventType type, foundation::RoutineRunner& runner)
      : _identifier(std::move(identifier)), _type(type), _runner(runner) {}

  EventOrganizerState State() const override { return _state; }
  FakeAsset* EventAsset() const override { return &_asset; }
  host::Event<economy::IEventOrganizer&>& StateChangedEvent() override { return _stateChanged; }
  ui::EventBase* Event() const override { return _event.get(); }
  foundation::EventType EventType() const override { return _type; }
  const std::string& Identifier() const override { return _identifier; }
  void RequestEventPopup(const ui::EventPopupRequestData*) override {
    if (_event) ++eventPopups;
  }
  void RequestPreStartEventPopup(const ui::EventPopupRequestData*) override { ++preStartPopups; }
  bool ShowPreStartEventButton() const override { return showPreStartButton; }
  foundation::IRoutineAction* EventStartProcess() const override { return _startProcess.get(); }

  // Moves to the state without raising anything; the roster raises.
  void Enter(EventOrganizerState state) { _state = state; }
  void SetEvent(std::unique_ptr<ui::EventBase> event) { _event = std::move(event); }
  void SetStartProcess(double secondsLeft) {
    _startProcess = std::make_unique<foundation::RoutineAction>(&_runner, secondsLeft, [] {});
  }
  ui::EventBase* RunningEvent() const { return _event.get(); }
  IScriptedEvent* Scripted() const { return dynamic_cast<IScriptedEvent*>(_event.get()); }
  void RaiseStateChanged() { _stateChanged.Raise(*this); }

  bool showPreStartButton = true;
  int eventPopups = 0;
  int preStartPopups = 0;

 private:
  std::string _identifier;
  foundation::EventType _type;
  foundation::RoutineRunner& _runner;
  EventOrganizerState _state = EventOrganizerState::Pending;
  mutable FakeAsset _asset;
  std::unique_ptr<ui::EventBase> _event;
  std::unique_ptr<foundation::RoutineAction> _startProcess;
  host::Event<economy::IEventOrganizer&> _stateChanged;
};

class FakeRoster final : public ui::EventRoster {
 public:
  explicit FakeRoster(foundation::RoutineRunner& runner) : _runner(runner) {}

  // Joins in the given state, with a running event of that many seconds when Active.
  FakeOrganizer& Add(const std::string& id, EventType type, EventOrganizerState state, double secondsLeft = 600,
                     bool raise = true) {
    auto organizer = std::make_unique<FakeOrganizer>(id, type, _runner);
    FakeOrganizer& o = *organizer;
    o.Enter(state);
    if (state == EventOrganizerState::Active) o.SetEvent(MakeEvent(type, secondsLeft, id));
    if (state == EventOrganizerState::PreStart) o.SetStartProcess(secondsLeft);
    _organizers.push_back(std::move(organizer));
    if (raise) _added.Raise(o);
    return o;
  }
  // Raises the joining of an organizer added without it.
  void Announce(FakeOrganizer& o) { _added.Raise(o); }
  // Moves the organizer on and raises both its own and the roster's notice.
  void Move(FakeOrganizer& o, EventOrganizerState state, double secondsLeft = 600) {
    o.Enter(state);
    if (state == EventOrganizerState::Active && !o.RunningEvent())
      o.SetEvent(MakeEvent(o.EventType(), secondsLeft, o.Identifier()));
    if (state != EventOrganizerState::Active && state != EventOrganizerState::Expired) o.SetEvent(nullptr);
    o.RaiseStateChanged();
    _stateChanged.Raise(o);
  }
  void Remove(FakeOrganizer& o) {
    _removed.Raise(o);
    std::erase_if(_organizers, [&](const auto& p) { return p.get() == &o; });
  }
  std::unique_ptr<ui::EventBase> MakeEvent(EventType type, double secondsLeft, const std::string& id = "") {
    if ((type == EventType::ZovUzid || type == EventType::ZuderAdazuv) && milestonesEvents)
      return milestonesEvents(id, secondsLeft);
    if (type == EventType::ContentPack) return std::make_unique<FakeContentPackEvent>(_runner, secondsLeft);
    return std::make_unique<FakeEvent>(_runner, secondsLeft);
  }
  const std::vector<std::unique_ptr<FakeOrganizer>>& Organizers() const { return _organizers; }
  // Makes the running event of a milestone organizer (its identifier, its seconds left).
  std::function<std::unique_ptr<ui::EventBase>(const std::string&, double)> milestonesEvents;

  economy::IEventOrganizer* FindEventOrganizerById(std::string_view id) override {
    for (const auto& o : _organizers)
      if (o->Identifier() == id) return o.get();
    return nullptr;
  }
  host::Event<economy::IEventOrganizer&>& EventOrganizerRemovedEvent() override { return _removed; }
  host::Event<economy::IEventOrganizer&>& EventOrganizerAddedEvent() override { return _added; }
  host::Event<economy::IEventOrganizer&>& EventOrganizerStateChangedEvent() override { return _stateChanged; }
  std::vector<ui::EventOrganizer*> FindEventOrganizers(const OrganizerPredicate& predicate) override {
    std::vector<ui::EventOrganizer*> out;
    for (const auto& o : _organizers)
      if (predicate(*o)) out.push_back(o.get());
    return out;
  }

 private:
  foundation::RoutineRunner& _runner;
  std::vector<std::unique_ptr<FakeOrganizer>> _organizers;
  host::Event<economy::IEventOrganizer&> _added, _removed, _stateChanged;
};

class NoFacilities final : public economy::IIslandFacilities {
 public:
  std::vector<economy::IProfitFacility*> CurrentIslandFacilities() override { return {}; }
};

}  // namespace fernwake::views::testing
