/*
 * Exercises a popup whose interaction can be switched off, using a small popup with one button and
 * a timed closing animation. The fixture opens it on construction; the tests then press the ways
 * of closing and step frames to see whether the request survives and whether the button follows
 * the popup's state.
 */
#include "popups/toggleable_interaction_popup.h"

#include <gtest/gtest.h>

#include "popup_fixture.h"

namespace fernwake::popups {
namespace {

using namespace testing;

// A purchase-like popup with one button, closing with a 0.5 s animation.
class PurchasePopup final : public ToggleableInteractionPopup {
 public:
  static constexpr app::PopupType Type{"PurchasePopup"};
  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return "purchase"; }

  static PurchasePopup& Build() {
    PopupFrame frame = BuildPopupFrame("PurchasePopup");
    auto& popup = frame.root.Add<PurchasePopup>();
    AttachFrame(popup, frame);
    host::GameObject& buy = host::GameObject::Create("Buy", &frame.panel);
    popup.Buy = &buy.Add<host::Button>();
    // The base class gets the button through this list; the tests expect Buy to follow the popup's
    // interactable state.
    popup._buttons = {popup.Buy};
    host::GameObject& close = host::GameObject::Create("CloseTween", &frame.root);
    popup._closeTweener = &AddPanelTweener(close, frame.panel, 1.0f, 0.5f);
    return popup;
  }

  host::Button* Buy = nullptr;
};

struct ToggleableFixture : PopupFixture {
  ToggleableFixture() {
    Initialize({PopupTemplate::Of<PurchasePopup>(&PurchasePopup::Build)});
    // Member initializers run before the constructor body, so request is already filled here
    // although it is declared further down.
    Manager().RequestSinglePopup(request);
    popup = view.GetPopup<PurchasePopup>();
  }
  std::shared_ptr<TestRequest> request = Request("A", PurchasePopup::Type);
  PurchasePopup* popup = nullptr;
};

TEST(ToggleableInteractionPopup, SwitchedOffItIgnoresEveryCloseButForceClose) {
  ToggleableFixture fx;
  ASSERT_TRUE(fx.popup->Interactable());
  fx.popup->SetInteractable(false);
  EXPECT_FALSE(fx.popup->Buy->interactable());
  fx.popup->OnCloseClicked();
  fx.popup->OnBackButtonPressed();
  fx.modalBackground.OnBackgroundClicked();
  // The next test finishes a whole close in the same ten steps, so a close begun by these presses
  // would have ended by now.
  fx.Step(10);
  EXPECT_TRUE(fx.Manager().IsPopupRequested(fx.request));

  // Checked without stepping: the request must be gone at once, with no wait for the closing
  // animation.
  fx.popup->ForceClose();
  EXPECT_FALSE(fx.Manager().IsPopupRequested(fx.request));
}

TEST(ToggleableInteractionPopup, AClosingPopupTakesNoPressesAndReopensInteractable) {
  ToggleableFixture fx;
  fx.popup->OnCloseClicked();
  ASSERT_TRUE(fx.popup->IsClosing());
  EXPECT_FALSE(fx.popup->Interactable());
  EXPECT_FALSE(fx.popup->Buy->interactable());
  fx.Step(10);
  EXPECT_FALSE(fx.popup->IsOpen());

  // A second request of the same type reuses the popup object that fx.popup points to, so the
  // disabled state left by the close must be undone on opening.
  fx.Manager().RequestSinglePopup(Request("B", PurchasePopup::Type));
  EXPECT_TRUE(fx.popup->Interactable());
  EXPECT_TRUE(fx.popup->Buy->interactable());
}

}  // namespace
}  // namespace fernwake::popups
