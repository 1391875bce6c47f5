/*
 * Checks what a generic popup shows for a request and which of the request's actions run when it
 * closes. Each test fills a request with texts, buttons, icons or callbacks, opens it through the
 * manager and inspects the parts of the popup built from the template. Tests that loop have one
 * request closed before the next is opened, so what a row shows comes from its own request.
 * Actions write to local counters or lists, which reveal whether they ran and, for the green
 * button, at what moment.
 */
#include "popups/generic_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/multiplier_properties.h"
#include "foundation/text/localization.h"
#include "foundation/time/fake_events.h"
#include "host/math/rect.h"
#include "host/render/texture.h"
#include "host/ui/rect_transform.h"
#include "popups/popup_fixture.h"
#include "support/minimal_balance.h"
#include "ui/ports/live_events.h"
#include "ui/ports/recording_building_image.h"

namespace fernwake::popups {
namespace {

using app::GenericPopupRequest;
using foundation::Localization;
using host::TextAnchor;
using testing::PopupFixture;

std::shared_ptr<host::Sprite> SpriteOf(float width, float height) {
  return host::Sprite::Create(nullptr, host::Rect{0, 0, width, height}, {0.5f, 0.5f});
}

// An expansion discount with the pictures of a downloaded asset (none here).
class DiscountEvent final : public ui::EventBase {
 public:
  // The event brings no asset or process and reports itself active at all times; the test starts
  // and ends it by handing it to the query or taking it away.
  ui::RequestableAsset* EventAsset() const override { return nullptr; }
  foundation::IRoutineAction* EventProcess() const override { return nullptr; }
  ui::EventState State() const override { return ui::EventState::Active; }
};

// Opens generic popups in a fixture with a fake event querier, and holds one decoration record for
// the building case.
class GenericPopupTest : public ::testing::Test {
 protected:
  GenericPopupTest() {
    // The querier is declared after the popup fixture, so the two are joined in the constructor
    // body, when both exist, and before the template is installed.
    fx.model.Events = &events;
    // The template has no building image until the buildings land; the test brings its double.
    fx.Initialize({PopupTemplate::Of<GenericPopup>([]() -> GenericPopup& {
      GenericPopup& popup = GenericPopup::Build();
      popup._genericPopupImage->_buildingImage =
          &popup._genericPopupImage->_buildingImageRoot->Add<ui::testing::RecordingBuildingImage>();
      return popup;
    })});
  }

  std::shared_ptr<GenericPopupRequest> Request(const std::string& title = "Title") {
    auto request = std::make_shared<GenericPopupRequest>("test_notice", false);
    // The arguments are title, body, subtitle and warning, in that order. A null text hides its
    // label, so this request shows a title alone.
    request->SetTexts(Localization::Literal(title), nullptr, nullptr, nullptr);
    return request;
  }
  GenericPopup* Open(const std::shared_ptr<GenericPopupRequest>& request) {
    // The popup is shown within the request call, with no frame step, so its parts can be
    // inspected as soon as this returns. The result is a pointer that callers check before use.
    fx.Manager().RequestSinglePopup(request);
    return fx.view.GetPopup<GenericPopup>();
  }
  // activeInHierarchy also looks at the parents, so a part that is itself active counts as hidden
  // inside an inactive root. A null part counts as hidden too.
  static bool Shown(const host::Component* part) { return part != nullptr && part->gameObject().activeInHierarchy(); }
  static bool Shown(const host::Ref<host::GameObject>& object) { return object && object->activeInHierarchy(); }
  static std::string Text(const host::Ref<ui::VRNText>& label) { return label ? label->text() : "<none>"; }

  PopupFixture fx;
  foundation::testing::FakeEventQuerier events;
  std::unique_ptr<app::PropertyDictionary> balance = app::PropertiesFileParser::ParsePropertyFileFormat(
      fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench"));
  // Built from the dictionary above and needed by the buildings below, so the three must keep this
  // order of declaration.
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*balance)};
  app::BuildingPropertiesList buildings{*balance, multipliers};
};

TEST_F(GenericPopupTest, ATitleOnlyShowsNoOtherPartAndACloseButtonOnlyWhenDismissable) {
  for (bool dismissable : {true, false}) {
    SCOPED_TRACE(dismissable);
    auto request = Request("Saved");
    request->SetDismissable(dismissable);
    GenericPopup* popup = Open(request);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(popup->_titleLabel), "Saved");
    EXPECT_TRUE(Shown(popup->_titleLabel.get()));
    for (const host::Ref<ui::VRNText>* label : {&popup->_subtitleLabel, &popup->_bodyLabel, &popup->_warningLabel}) {
      EXPECT_FALSE(Shown(label->get()));
    }
    for (const GenericPopupButton* button : {&popup->_greenButton, &popup->_redButton, &popup->_goldButton}) {
      EXPECT_FALSE(button->IsShown());
    }
    EXPECT_FALSE(Shown(popup->_genericPopupImage->_imageRoot));
    EXPECT_FALSE(Shown(popup->_genericPopupImage->_smallImage.get()));
    EXPECT_FALSE(Shown(popup->_goldCurrencyBar.get()));
    EXPECT_EQ(Shown(popup->_closeButton.get()), dismissable);
    // A request that sets no maximum width leaves the preferred width at -1, its unset value.
    EXPECT_EQ(popup->_windowLayoutElement->preferredWidth(), -1);
    // The request's name is reported as the screen view. Its predecessor is (none) in the second
    // pass too, because the close at the end of the loop ended the first view.
    EXPECT_EQ(fx.ScreenViews().back(), "ScreenView.UpdateScreenView((none), test_notice)");
    fx.Manager().ClosePopup(request, true);
  }
}

TEST_F(GenericPopupTest, EveryPartOfTheRequestShows) {
  auto request = Request("Buy?");
  request->SetTexts(Localization::Literal("Buy?"), Localization::Literal("Body"), Localization::Literal("Sub"),
                    Localization::Literal("Careful"));
  // The sprite selects the button layout with an icon, and the last argument adds a currency above
  // it. The red button has neither and uses the other layout.
  request->SetGreenButton(Localization::Literal("Yes"), Localization::Literal("Best"), nullptr, SpriteOf(10, 10),
                          app::Currency("Gold", 5));
  request->SetRedButton(Localization::Literal("No"));
  request->SetGoldButton(Localization::Literal("Pay"), nullptr, nullptr, nullptr, app::Currency::Invalid(),
                         TextAnchor::MiddleLeft);
  request->SetShowGoldCurrencyBar(true);
  request->WindowMaxWidth = 700;
  GenericPopup* popup = Open(request);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->_subtitleLabel), "Sub");
  EXPECT_EQ(Text(popup->_bodyLabel), "Body");
  EXPECT_EQ(Text(popup->_warningLabel), "Careful");
  EXPECT_TRUE(Shown(popup->_goldCurrencyBar.get()));
  EXPECT_EQ(popup->_windowLayoutElement->preferredWidth(), 700);

  const GenericPopupButton& green = popup->_greenButton;
  EXPECT_TRUE(green.IsShown());
  EXPECT_TRUE(Shown(green._buttonWithIconRoot.get()));
  EXPECT_FALSE(Shown(green._buttonWithoutIconRoot.get()));
  EXPECT_EQ(Text(green._buttonWithIconLabel), "Yes");
  EXPECT_EQ(Text(green._upperLabel), "Best");
  EXPECT_TRUE(Shown(green._icon.get()));
  EXPECT_TRUE(Shown(green._upperCurrencyView.get()));
  EXPECT_EQ(green._upperCurrencyView->_currencyType, foundation::CurrencyType::Gold);

  const GenericPopupButton& red = popup->_redButton;
  EXPECT_TRUE(Shown(red._buttonWithoutIconRoot.get()));
  EXPECT_FALSE(Shown(red._buttonWithIconRoot.get()));
  EXPECT_EQ(Text(red._buttonWithoutIconLabel), "No");
  EXPECT_FALSE(Shown(red._upperLabel.get()));
  EXPECT_FALSE(Shown(red._upperCurrencyView.get()));

  // The requested alignment has to reach both the label and the layout root around it.
  EXPECT_EQ(popup->_goldButton._buttonWithoutIconLabel->alignment(), TextAnchor::MiddleLeft);
  EXPECT_EQ(popup->_goldButton._buttonWithoutIconRoot->childAlignment(), TextAnchor::MiddleLeft);
}

TEST_F(GenericPopupTest, AGreenPressOnADismissablePopupWithACloseActionRunsOnlyTheGreenAction) {
  std::vector<std::string> ran;
  auto request = Request();
  request->SetDismissable(true, [&] { ran.push_back("close"); });
  request->SetGreenButton(Localization::Literal("Ok"), nullptr, [&] {
    // The close was asked for first: the action may queue a further popup in the same sequence.
    ran.push_back(fx.Manager().OpenedPopupRequests().empty() ? "green after close" : "green while open");
  });
  GenericPopup* popup = Open(request);
  ASSERT_NE(popup, nullptr);
  // The press first closes the popup and then runs the green action. The close action must stay
  // silent, or a confirmed popup would also count as dismissed.
  popup->_greenButton._button->onClick.Raise();
  EXPECT_EQ(ran, std::vector<std::string>{"green after close"});
  EXPECT_FALSE(popup->IsOpen());
  popup->OnCloseClicked();
  popup->OnGreenButtonClicked();
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(GenericPopupTest, DismissingRunsTheCloseActionOnceAndClosePopupRunsNone) {
  struct Case {
    const char* name;
    // A plain function pointer cannot hold captures, so the popup and the background are passed as
    // parameters and each row uses the one it needs.
    void (*dismiss)(GenericPopup&, ModalBackground&);
    int closeActions;
  };
  // The first three rows are ways for the player to dismiss the popup, so each runs the close
  // action once. ClosePopup is a close from code and runs none.
  const Case cases[] = {
      {"close button", [](GenericPopup& p, ModalBackground&) { p._closeButton->onClick.Raise(); }, 1},
      {"modal background", [](GenericPopup&, ModalBackground& b) { b.OnBackgroundClicked(); }, 1},
      {"back key", [](GenericPopup& p, ModalBackground&) { p.OnBackButtonPressed(); }, 1},
      {"ClosePopup", [](GenericPopup& p, ModalBackground&) { p.ClosePopup(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int closeActions = 0;
    int redActions = 0;
    auto request = Request();
    request->SetDismissable(true, [&] { ++closeActions; });
    request->SetRedButton(Localization::Literal("No"), nullptr, [&] { ++redActions; });
    GenericPopup* popup = Open(request);
    ASSERT_NE(popup, nullptr);
    c.dismiss(*popup, fx.modalBackground);
    // A second click once it is going runs nothing.
    c.dismiss(*popup, fx.modalBackground);
    EXPECT_EQ(closeActions, c.closeActions);
    // The red button is there to show that dismissing does not stand in for pressing it.
    EXPECT_EQ(redActions, 0);
    EXPECT_TRUE(fx.Manager().OpenedPopupRequests().empty());
  }
}

TEST_F(GenericPopupTest, ANotDismissablePopupIgnoresTheBackgroundAndTheBackKey) {
  int closeActions = 0;
  auto request = Request();
  // The close action is supplied although dismissing is off, so the counter would reveal a
  // background click or back key that got through.
  request->SetDismissable(false, [&] { ++closeActions; });
  GenericPopup* popup = Open(request);
  ASSERT_NE(popup, nullptr);
  fx.modalBackground.OnBackgroundClicked();
  popup->OnBackButtonPressed();
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(closeActions, 0);
}

TEST_F(GenericPopupTest, AnExpansionDiscountStartingAndEndingWhileOpenShowsAndHidesTheBadge) {
  const DiscountEvent discount;
  auto query = events.Active(foundation::EventType::EmergencyExpansions);
  auto request = Request();
  request->SetGreenButton(Localization::Literal("Expand"), nullptr, nullptr, nullptr, app::Currency::Invalid(),
                          TextAnchor::MiddleCenter, [query] {
                            // The popup calls this again when the query changes. Image key and
                            // multiplier are set in any case, so the event alone decides whether
                            // the badge shows.
                            app::ButtonEventMultiplier badge;
                            if (query->ActiveEvent() != nullptr) {
                              // Sharing an empty owner gives a pointer that is not null yet never
                              // deletes what it points to. The discount lives on the test's stack,
                              // declared first so that it outlives the query and request held
                              // here.
                              badge.Event = std::shared_ptr<const foundation::EventBase>(
                                  std::shared_ptr<const void>(), query->ActiveEvent());
                            }
                            badge.ImageKey = "Badge";
                            badge.Multiplier = 2;
                            return badge;
                          });
  GenericPopup* popup = Open(request);
  ASSERT_NE(popup, nullptr);
  const auto& badge = popup->_greenButton._buttonWithoutIconBadge;
  EXPECT_FALSE(Shown(badge.get()));
  query->SetActive(&discount);
  EXPECT_TRUE(Shown(badge.get()));
  query->SetActive(nullptr);
  EXPECT_FALSE(Shown(badge.get()));
  fx.Manager().ClosePopup(request, true);
  // Closing must drop the subscription, or the query would go on notifying a closed popup.
  EXPECT_EQ(query->Subscribers(), 0u);
}

TEST_F(GenericPopupTest, TheIconsSetTheImageSlotAndTheTextAlignment) {
  const app::TARNBuildingProperties* bench = buildings.GetBuildingProperties("bench");
  ASSERT_NE(bench, nullptr);
  struct Case {
    const char* name;
    std::optional<app::IconSettings> icons;
    bool imageRoot;
    std::optional<LargeImageType> type;
    host::Vector2 slot;  // the image slot's minimum size
    std::optional<host::Vector2> smallImage;
  };
  const host::Vector2 defaultSize{300, 300};
  // A large image gets a slot of 300 × 300. With a background, a 500 × 500 sprite does not stretch
  // it; without one, a 420 × 360 sprite does, to its own size. The small image is limited on each
  // axis separately: 200 × 80 becomes 120 × 80, not the 120 × 48 that scaling in proportion would
  // give.
  const Case cases[] = {
      {"no settings", std::nullopt, false, std::nullopt, {0, 0}, std::nullopt},
      {"building", app::IconSettings(bench, SpriteOf(50, 40), true), true, LargeImageType::Building, defaultSize,
       host::Vector2{50, 40}},
      {"icon with background", app::IconSettings(SpriteOf(500, 500), nullptr, true), true,
       LargeImageType::IconWithBackground, defaultSize, std::nullopt},
      {"icon without background, larger than the slot", app::IconSettings(SpriteOf(420, 360), nullptr, false), true,
       LargeImageType::IconWithoutBackground, {420, 360}, std::nullopt},
      {"small icon only", app::IconSettings(nullptr, SpriteOf(60, 60), false), false, std::nullopt, {0, 0},
       host::Vector2{60, 60}},
      {"small icon clamped on each axis", app::IconSettings(nullptr, SpriteOf(200, 80), false), false, std::nullopt,
       {0, 0}, host::Vector2{120, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = Request();
    request->SetTexts(Localization::Literal("T"), Localization::Literal("B"), Localization::Literal("S"),
                      Localization::Literal("W"));
    request->IconSettings = c.icons;
    GenericPopup* popup = Open(request);
    ASSERT_NE(popup, nullptr);
    GenericPopupImage& image = *popup->_genericPopupImage;
    EXPECT_EQ(Shown(image._imageRoot), c.imageRoot);
    // The slot is compared only for rows with a large image, so the zero sizes in the others are
    // fillers.
    if (c.type) {
      EXPECT_EQ(image.Type(), c.type);
      EXPECT_EQ(Shown(image._buildingImageRoot), c.type == LargeImageType::Building);
      EXPECT_EQ(Shown(image._largeImageWithBackgroundRoot), c.type == LargeImageType::IconWithBackground);
      EXPECT_EQ(Shown(image._largeImageWithoutBackgoundRoot), c.type == LargeImageType::IconWithoutBackground);
      EXPECT_EQ(image._layoutElement->minWidth(), c.slot.x);
      EXPECT_EQ(image._layoutElement->minHeight(), c.slot.y);
    }
    auto* building = dynamic_cast<ui::testing::RecordingBuildingImage*>(image._buildingImage.get());
    EXPECT_EQ(building->building, c.type == LargeImageType::Building ? bench : nullptr);
    if (c.type == LargeImageType::Building) {
      EXPECT_EQ(building->material, ui::MaterialType::UIClip);
    }
    EXPECT_EQ(Shown(image._smallImage.get()), c.smallImage.has_value());
    if (c.smallImage) {
      EXPECT_EQ(image._smallImage->rectTransform().sizeDelta(), *c.smallImage);
    }
    // Title, body and warning move to the left beside a large image and are centred without one. A
    // small image alone does not move them, and the subtitle stays centred throughout.
    const TextAnchor text = c.imageRoot ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter;
    EXPECT_EQ(popup->_titleLabel->alignment(), text);
    EXPECT_EQ(popup->_bodyLabel->alignment(), text);
    EXPECT_EQ(popup->_warningLabel->alignment(), text);
    EXPECT_EQ(popup->_subtitleLabel->alignment(), TextAnchor::MiddleCenter);
    for (const auto& group : popup->_textLayoutGroups) {
      EXPECT_EQ(group->childAlignment(), c.imageRoot ? TextAnchor::UpperLeft : TextAnchor::UpperCenter);
    }
    fx.Manager().ClosePopup(request, true);
    // Closing releases the building image.
    EXPECT_EQ(building->building, nullptr);
  }
}

TEST_F(GenericPopupTest, MissingTextsAndSpritesFromAServerAreLeftOutWithoutACrash) {
  auto request = std::make_shared<GenericPopupRequest>("server_notice", false);
  request->SetTexts(nullptr, nullptr, nullptr, nullptr);
  request->SetGreenButton(nullptr);
  // The background flag is set, yet without a sprite the image slot must stay hidden as a whole.
  request->SetIcon(std::shared_ptr<host::Sprite>(), std::shared_ptr<host::Sprite>(), true);
  GenericPopup* popup = Open(request);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_FALSE(Shown(popup->_titleLabel.get()));
  // A null label leaves out the text but not the button, since the request did ask for one.
  EXPECT_TRUE(popup->_greenButton.IsShown());
  EXPECT_FALSE(Shown(popup->_greenButton._buttonWithoutIconLabel.get()));
  EXPECT_FALSE(Shown(popup->_genericPopupImage->_imageRoot));
  EXPECT_FALSE(Shown(popup->_genericPopupImage->_smallImage.get()));
  // Two more frames let per-frame work run with the parts left out before the log is checked for
  // exceptions.
  fx.Step(2);
  EXPECT_EQ(fx.ui.fx.logs.Count(host::LogLevel::Exception), 0u);
}

}  // namespace
}  // namespace fernwake::popups
