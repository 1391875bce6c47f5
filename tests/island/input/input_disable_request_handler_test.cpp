// Switching input consumers off while open disable requests cover them.
#include "island/input/input_disable_request_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace fernwake::island {
namespace {

using app::InputDisableRequest;
using app::InputDisableRequestSource;
using app::InputHandlerFlags;
using Source = InputDisableRequestSource;
using Flags = InputHandlerFlags;

// Remembers its last state in disabled and counts each call in switches, which also shows calls
// that changed nothing.
class Consumer : public host::Behaviour, public IInputHandler {
 public:
  app::InputHandlerFlags flags = app::InputHandlerFlags::None;
  bool disabled = false;
  int switches = 0;
  app::InputHandlerFlags Flags() const override { return flags; }
  void EnableInput() override {
    disabled = false;
    ++switches;
  }
  void DisableInput() override {
    disabled = true;
    ++switches;
  }
};

// Registers four consumers with one flag each, so a request's flags can be read off from which of
// them are switched off.
struct HandlerFixture {
  HandlerFixture() {
    // Pairs the address of each pointer field with its flag, so the loop can create the consumer
    // and store it in the field.
    for (auto [c, f] : {std::pair{&camera, Flags::IslandCamera}, std::pair{&input, Flags::IslandInput},
                        std::pair{&overlay, Flags::IslandOverlay}, std::pair{&worldMap, Flags::WorldMapInput}}) {
      *c = &host::GameObject::Create("consumer").Add<Consumer>();
      (*c)->flags = f;
      // The flags are set before this call, because registering already compares them with the
      // open requests.
      handler->RegisterInputHandler(*c);
    }
  }
  // Names the consumers that are off, in a fixed order and separated by spaces. With input and
  // overlay off it gives "input overlay", with none off an empty string.
  std::string Disabled() const {
    std::string s;
    for (auto [c, name] : {std::pair{camera, "camera"}, std::pair{input, "input"}, std::pair{overlay, "overlay"},
                           std::pair{worldMap, "worldMap"}}) {
      if (c->disabled) s += s.empty() ? name : std::string(" ") + name;
    }
    return s;
  }
  // Stands before handler, whose initialiser already creates a game object.
  host::HeadlessHost fx;
  InputDisableRequestHandler* handler = &host::GameObject::Create("Requests").Add<InputDisableRequestHandler>();
  Consumer* camera = nullptr;
  Consumer* input = nullptr;
  Consumer* overlay = nullptr;
  Consumer* worldMap = nullptr;
};

const Flags kRoadFlags = static_cast<Flags>(6);  // IslandInput + IslandOverlay

// A consumer stays off as long as at least one open request covers it. Requests are told apart by
// value, source and flags together, so an equal one built anew withdraws the first, and filing the
// same one twice opens it only once.
TEST(InputDisableRequestHandler, OpenRequestsAgainstTheConsumersTheyDisable) {
  struct Case {
    const char* name;
    std::vector<InputDisableRequest> filed;
    std::vector<InputDisableRequest> withdrawn;
    std::string disabled;
  } cases[] = {
      {"none", {}, {}, ""},
      {"road editing", {{Source::RoadBuilder, kRoadFlags}}, {}, "input overlay"},
      {"the splash", {{Source::SplashScreen, Flags::IslandAndWorldMap}}, {}, "camera input overlay worldMap"},
      {"tutorial and dialog", {{Source::Tutorial, Flags::IslandCamera}, {Source::Dialog, Flags::Island}}, {},
       "camera input overlay"},
      {"the dialog's withdrawn: the camera stays off for the tutorial",
       {{Source::Tutorial, Flags::IslandCamera}, {Source::Dialog, Flags::Island}},
       {{Source::Dialog, Flags::Island}},
       "camera"},
      {"withdrawn with a request built again", {{Source::Tutorial, Flags::Island}}, {{Source::Tutorial, Flags::Island}}, ""},
      {"two holders of the same request share it: one withdrawal opens it",
       {{Source::PhotoMode, Flags::IslandInput}, {Source::PhotoMode, Flags::IslandInput}},
       {{Source::PhotoMode, Flags::IslandInput}},
       ""},
      {"a request not open is withdrawn: nothing", {{Source::Dialog, Flags::Island}}, {{Source::Tutorial, Flags::Island}},
       "camera input overlay"},
      {"the same source with other flags is another request",
       {{Source::Tutorial, Flags::IslandCamera}, {Source::Tutorial, Flags::Island}},
       {{Source::Tutorial, Flags::Island}},
       "camera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new handler for each case, so no request stays open from the one before.
    HandlerFixture f;
    for (const auto& r : c.filed) f.handler->RequestDisableInput(r);
    // Withdrawn only after all are filed, so each case checks what the remaining requests still
    // cover.
    for (const auto& r : c.withdrawn) f.handler->RequestEnableInput(r);
    EXPECT_EQ(f.Disabled(), c.disabled);
  }
}

TEST(InputDisableRequestHandler, EveryConsumerIsSwitchedOnEveryChange) {
  HandlerFixture f;
  f.handler->RequestDisableInput({Source::RoadBuilder, kRoadFlags});
  f.handler->RequestDisableInput({Source::RoadBuilder, kRoadFlags});  // already open: nothing
  // The first request reaches all four consumers, also the uncovered world map, which is enabled
  // once more. The repeated request is dropped before it reaches any of them; otherwise the count
  // would be 2.
  EXPECT_EQ(f.worldMap->switches, 1) << "switched on again, although it was on";
  EXPECT_EQ(f.handler->CurrentFlags(), kRoadFlags);
  // Asking twice leaves a single entry, so one withdrawal is enough to close it.
  EXPECT_EQ(f.handler->OpenRequests().size(), 1u);
}

TEST(InputDisableRequestHandler, RegisteringWhileCoveredDisablesAndUnregisteringEnables) {
  HandlerFixture f;
  f.handler->RequestDisableInput({Source::Dialog, Flags::Island});
  auto& late = host::GameObject::Create("late").Add<Consumer>();
  late.flags = Flags::IslandOverlay;
  f.handler->RegisterInputHandler(&late);
  EXPECT_TRUE(late.disabled) << "covered: off at once";
  auto& uncovered = host::GameObject::Create("uncovered").Add<Consumer>();
  // A flag outside the open request, so registering must not call this consumer at all.
  uncovered.flags = Flags::WorldMapCamera;
  f.handler->RegisterInputHandler(&uncovered);
  EXPECT_EQ(uncovered.switches, 0) << "left as it is";
  f.handler->UnregisterInputHandler(&late);
  // Leaving switches a consumer on, since the handler will not reach it with a later withdrawal.
  EXPECT_FALSE(late.disabled) << "on, though the request still covers it";
  f.handler->RequestEnableInput({Source::Dialog, Flags::Island});
  EXPECT_FALSE(late.disabled);
}

TEST(InputDisableRequestHandler, LogsRequestsAndSurvivesConsumersDestroyedFirst) {
  HandlerFixture f;
  // Destroyed while still registered, so both requests below have to pass over it. The fixture's
  // overlay pointer is dead from here on, which rules out Disabled(), as that reads all four
  // consumers.
  host::DestroyNow(f.overlay->gameObject());
  f.handler->RequestDisableInput({Source::SplashScreen, Flags::IslandAndWorldMap});
  f.handler->RequestEnableInput({Source::SplashScreen, Flags::IslandAndWorldMap});
  EXPECT_TRUE(f.fx.logs.Contains(host::LogLevel::Log,
                                 "[InputDisableRequestHandler] Disable requested: SplashScreen, IslandAndWorldMap"));
  EXPECT_TRUE(f.fx.logs.Contains(host::LogLevel::Log,
                                 "[InputDisableRequestHandler] Disable withdrawn: SplashScreen, IslandAndWorldMap"));
  // Calling into a destroyed consumer would surface here as a logged exception.
  EXPECT_EQ(f.fx.logs.Count(host::LogLevel::Exception), 0u);
}

TEST(InputDisableRequest, ComparesByValueWithTheCachedHash) {
  const InputDisableRequest tutorial{Source::Tutorial, Flags::Island};
  // Pins the exact hash, so a change in how it is computed fails here even if equal requests still
  // compare equal.
  EXPECT_EQ(tutorial.Hash(), 2377);
  EXPECT_EQ(tutorial, (InputDisableRequest{Source::Tutorial, Flags::Island}));
  EXPECT_NE(tutorial, (InputDisableRequest{Source::Tutorial, Flags::IslandCamera}));
  // One comparison differs only in the flags and this one only in the source, so equality has to
  // look at both.
  EXPECT_NE(tutorial, (InputDisableRequest{Source::Dialog, Flags::Island}));
}

}  // namespace
}  // namespace fernwake::island
