/*
 * Tests the small components that dress up buttons: those that swap a sprite, text style, colour
 * or visible object with the button's interactable flag, the shop frame style view and the badge.
 * Components are added to elements of the UI fixture, and the first two groups need one frame
 * before they apply anything. After that the flag components react at once to the button's change
 * event or to new values. Text styles come from a collection filled by the test fixture, frame
 * styles from one filled inside the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/core/game_object.h"
#include "ui/buttons/badge_view.h"
#include "ui/buttons/shop_frame_style.h"
#include "ui/buttons/vrn_button_components.h"
#include "ui/text/localized_cultures.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::buttons {
namespace {

// Each call gives a sprite of its own, so comparing pointers tells which one was applied.
std::shared_ptr<host::Sprite> SomeSprite() { return host::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100); }

class ButtonDecorationsTest : public ::testing::Test {
 protected:
  // The three styles are registered with default settings because the checks look at the style
  // type a text was given, not at its looks. Entries are added before Initialize.
  ButtonDecorationsTest() {
    for (TextStyleType t : {TextStyleType::GreenSh, TextStyleType::GreyGr, TextStyleType::GoldSh}) {
      textStyles.Assets().emplace_back(t, std::make_shared<const TextStyleSettings>());
    }
    textStyles.Initialize();
  }

  testing::LocalizedCultures cultures;
  testing::UiFixture ui;
  TextStyleAssetCollection textStyles;
};

TEST_F(ButtonDecorationsTest, StyleComponentsFollowTheFlagFromTheirFirstFrame) {
  host::GameObject& object = ui.Element("Button");
  auto& button = object.Add<VRNButton>();
  auto& image = ui.Element("Image", &object).Add<host::Image>();
  auto& text = ui.Element("Text", &object).Add<VRNText>();
  auto on = SomeSprite(), off = SomeSprite();
  const host::Color white{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  // The sprite and the colour component work on the same image and must not disturb each other, as
  // one sets the sprite and the other the colour.
  auto& spriteSwap = object.Add<VRNButtonImage>(&button, &image, on, off);
  auto& styleSwap = object.Add<VRNButtonText>(&button, &text, TextStyleType::GreenSh, TextStyleType::GreyGr);
  object.Add<VRNButtonColor>(&button, &image, white, grey);
  host::GameObject& lock = ui.Element("Lock", &object);
  host::GameObject& glow = ui.Element("Glow", &object);
  // The second argument is the flag value for which the object is shown: the lock appears while
  // the button is not interactable, the glow while it is.
  lock.Add<VRNButtonObject>(&button, false);
  glow.Add<VRNButtonObject>(&button, true);

  // Nothing before their first frame.
  EXPECT_EQ(image.sprite(), nullptr);
  ui.fx.Step();
  struct Step {
    bool interactable;
    std::shared_ptr<host::Sprite> sprite;
    TextStyleType style;
    host::Color color;
    bool lockShown, glowShown;
  } steps[] = {{true, on, TextStyleType::GreenSh, white, false, true},
               {false, off, TextStyleType::GreyGr, grey, true, false},
               {true, on, TextStyleType::GreenSh, white, false, true}};
  // The flag goes on, off and on again, so a component that can switch its look but not restore it
  // would fail in the last step.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.interactable);
    button.SetInteractable(s.interactable);
    EXPECT_EQ(image.sprite(), s.sprite);
    EXPECT_EQ(text.textStyleType(), s.style);
    EXPECT_EQ(image.color(), s.color);
    EXPECT_EQ(lock.activeSelf(), s.lockShown);
    EXPECT_EQ(glow.activeSelf(), s.glowShown);
  }

  // New values apply at once for the current flag.
  auto newer = SomeSprite();
  // The loop left the flag on, so the first of the two values is the one that shows, without
  // another frame or a change of the flag.
  spriteSwap.SetSprites(newer, off);
  styleSwap.SetTextStyles(TextStyleType::GoldSh, TextStyleType::GreyGr);
  EXPECT_EQ(image.sprite(), newer);
  EXPECT_EQ(text.textStyleType(), TextStyleType::GoldSh);

  // A second Initialize does not bind twice; a destroyed component lets go of the button.
  const size_t bound = button.InteractableChangedEvent.Count();
  // The count covers the subscriptions of every component on this button, so it is compared with
  // its earlier value: unchanged after the repeated call, and one lower once this component is
  // destroyed.
  spriteSwap.Initialize();
  EXPECT_EQ(button.InteractableChangedEvent.Count(), bound);
  host::DestroyNow(spriteSwap);
  EXPECT_EQ(button.InteractableChangedEvent.Count(), bound - 1);
}

TEST_F(ButtonDecorationsTest, ShopFrameStyleViewAppliesItsInitialStyleAtTheFirstFrame) {
  // Only Gold is registered here, which makes Cash a valid type without an entry.
  ShopFrameStyleAssetCollection frames;
  auto goldFrame = SomeSprite();
  const host::Color gold{1, 0.8f, 0, 1};
  frames.Assets().emplace_back(ShopFrameStyleType::Gold, std::make_shared<const ShopFrameStyle>(ShopFrameStyle{
                                                             goldFrame, gold, TextStyleType::GoldSh, TextStyleType::GreyGr}));
  frames.Initialize();
  struct Case {
    const char* name;
    ShopFrameStyleType initial;
    bool withSubtitle;
    bool applied;
  } cases[] = {
      {"a known style", ShopFrameStyleType::Gold, true, true},
      {"without the optional subtitle", ShopFrameStyleType::Gold, false, true},
      {"None leaves the frame", ShopFrameStyleType::None, true, false},
      {"a style the collection lacks leaves the frame", ShopFrameStyleType::Cash, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::GameObject& object = ui.Element("Frame");
    auto& header = ui.Element("Header", &object).Add<VRNText>();
    auto& subtitle = ui.Element("Subtitle", &object).Add<VRNText>();
    auto& frame = ui.Element("FrameImage", &object).Add<host::Image>();
    auto& headerImage = ui.Element("HeaderImage", &object).Add<host::Image>();
    // The colour before the view is added is kept, so that the cases that apply nothing can be
    // checked against it.
    const host::Color before = headerImage.color();
    // The subtitle label is created in every case, but one case passes an empty reference in its
    // place. The label must then stay at None while the rest of the frame is still styled.
    object.Add<ShopFrameStyleView>(ShopFrameStyleViewSettings{
        c.initial, &header, c.withSubtitle ? host::Ref<VRNText>(&subtitle) : host::Ref<VRNText>(), &frame, &headerImage});
    ui.fx.Step();
    EXPECT_EQ(frame.sprite(), c.applied ? goldFrame : nullptr);
    EXPECT_EQ(headerImage.color(), c.applied ? gold : before);
    EXPECT_EQ(header.textStyleType(), c.applied ? TextStyleType::GoldSh : TextStyleType::None);
    EXPECT_EQ(subtitle.textStyleType(), c.applied && c.withSubtitle ? TextStyleType::GreyGr : TextStyleType::None);
  }
}

// Size follows the number of characters shown: 99 keeps Size22, 100 drops to Size18, and 250 as an
// exclamation is just "!" and keeps Size22. An amount of 0 hides the badge, but its text is still
// written as "0".
TEST_F(ButtonDecorationsTest, BadgeShowsPositiveAmountsInTwoSizesOrAnExclamation) {
  struct Case {
    const char* name;
    bool exclamation;
    int amount;
    bool shown;
    std::string text;
    FontSize size;
  } cases[] = {
      {"zero hides", false, 0, false, "0", FontSize::Size22},
      {"99", false, 99, true, "99", FontSize::Size22},
      {"100 is smaller", false, 100, true, "100", FontSize::Size18},
      {"exclamation", true, 250, true, "!", FontSize::Size22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::GameObject& object = ui.Element("Badge");
    auto& text = ui.Element("Text", &object).Add<VRNText>();
    auto& badge = object.Add<BadgeView>(&text, c.exclamation);
    // No frame is run after this, so visibility, text and size must be set within the call.
    badge.SetAmount(c.amount);
    EXPECT_EQ(object.activeSelf(), c.shown);
    EXPECT_EQ(text.text(), c.text);
    EXPECT_EQ(text.fontSizeStep(), c.size);
  }
}

}  // namespace
}  // namespace fernwake::ui::buttons
