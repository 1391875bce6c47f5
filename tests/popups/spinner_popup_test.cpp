/*
 * Checks the requester bookkeeping behind the native busy indicator and a wait popup that ignores
 * the player's attempts to close it. The manager is called through static functions, so its
 * requesters outlive a test unless ResetForTesting drops them. A recorder installed as the native
 * bindings turns show and hide calls into a list of strings that can be compared with the expected
 * order.
 */
#include "popups/spinner_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/native/native_bindings.h"
#include "app/popups/spinner_popup_request.h"
#include "foundation/text/localization.h"
#include "popups/popup_fixture.h"

namespace fernwake::popups {
namespace {

// Native bindings that write the busy indicator's calls.
struct SpinnerBindings final : app::UnknownDeviceBindings {
  // Install hands back the bindings it replaces, and the destructor reinstalls them, so the
  // recorder is in force for exactly its own scope.
  SpinnerBindings() { previous = app::NativeBindings::Install(this); }
  ~SpinnerBindings() override { app::NativeBindings::Install(previous); }
  SpinnerBindings(const SpinnerBindings&) = delete;
  SpinnerBindings& operator=(const SpinnerBindings&) = delete;
  void ShowSpinner() override { calls.push_back("show"); }
  void HideSpinner() override { calls.push_back("hide"); }
  std::vector<std::string> calls;
  app::INativeBindings* previous = nullptr;
};

TEST(SpinnerManagerTest, TheNativeIndicatorShowsWithTheFirstRequesterAndHidesWithTheLast) {
  // Only the addresses serve as requesters; two separate objects differ in address although both
  // hold 0.
  const int a = 0;
  const int b = 0;
  struct Step {
    bool push;
    const void* requester;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> calls;
    size_t requesters;
  };
  // In "two pushed, one popped", &a shows the indicator, &b adds no call, and popping &a leaves
  // &b, so the calls stay at "show" with one requester.
  const Case cases[] = {
      {"one pushed and popped", {{true, &a}, {false, &a}}, {"show", "hide"}, 0},
      {"one pushed twice counts once", {{true, &a}, {true, &a}, {false, &a}}, {"show", "hide"}, 0},
      {"two pushed, one popped", {{true, &a}, {true, &b}, {false, &a}}, {"show"}, 1},
      {"two pushed and popped", {{true, &a}, {true, &b}, {false, &b}, {false, &a}}, {"show", "hide"}, 0},
      {"popped twice", {{true, &a}, {false, &a}, {false, &a}}, {"show", "hide"}, 0},
      {"never pushed", {{false, &a}}, {}, 0},
      {"another popped", {{true, &a}, {false, &b}}, {"show"}, 1},
      {"again after the last went", {{true, &a}, {false, &a}, {true, &b}}, {"show", "hide", "show"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some cases end with a requester still held; without the reset, the next case's first push
    // would not count as the first and would record no "show".
    SpinnerManager::ResetForTesting();
    SpinnerBindings bindings;
    for (const Step& step : c.steps) {
      if (step.push) {
        SpinnerManager::PushSpinnerRequest(step.requester);
      } else {
        SpinnerManager::PopSpinnerRequest(step.requester);
      }
    }
    EXPECT_EQ(bindings.calls, c.calls);
    EXPECT_EQ(SpinnerManager::SpinRequesters().size(), c.requesters);
  }
  // The last case leaves &b registered, the address of a local that ends with this test.
  SpinnerManager::ResetForTesting();
}

TEST(SpinnerManagerTest, WithoutDeviceIntegrationTheIndicatorDoesNothing) {
  SpinnerManager::ResetForTesting();
  const int a = 0;
  SpinnerManager::PushSpinnerRequest(&a);
  SpinnerManager::PopSpinnerRequest(&a);
  EXPECT_TRUE(SpinnerManager::SpinRequesters().empty());
}

TEST(SpinnerPopupTest, OnlyItsOwnerClosesTheWait) {
  testing::PopupFixture fx;
  fx.Initialize({SpinnerPopup::Template()});
  // The request is kept because closing the popup later needs this same object.
  auto request = std::make_shared<app::SpinnerPopupRequest>(foundation::Localization::Literal("Sending..."));
  fx.Manager().RequestSinglePopup(request);
  auto* popup = fx.view.GetPopup<SpinnerPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->_spinnerText->text(), "Sending...");
  EXPECT_EQ(fx.ScreenViews().back(), "ScreenView.UpdateScreenView((none), spinner)");

  // Close button, background and back button are tried in turn, then frames are run so that a
  // delayed close would show up too.
  popup->OnCloseClicked();
  fx.modalBackground.OnBackgroundClicked();
  popup->OnBackButtonPressed();
  fx.Step(3);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(fx.Manager().OpenedPopupRequests().size(), 1u);

  // No frame is stepped after this call, so the popup must already be closed when it returns.
  fx.Manager().ClosePopup(request, true);
  EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
}  // namespace fernwake::popups
