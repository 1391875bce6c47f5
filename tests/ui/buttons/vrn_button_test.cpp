/*
 * Checks how a button turns pointer clicks and submits into listener calls, and how its
 * background, label and icon follow its interactable flag. The fixture fills and initialises the
 * style, text style and material collections before a test builds a button, so a style type set on
 * the button can be resolved when the flag changes. Tests then send input or flip the flag and
 * compare the shared click counter, the recorded change events and the sprites by pointer. Frames
 * matter too: input is counted per frame, so tests step the host wherever a new frame is needed.
 */
#include "ui/buttons/vrn_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/testing/pointer_actions.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::buttons {
namespace {

using foundation::ButtonStyleType;
using host::PointerData;

// Each call makes a new sprite with the same geometry. The tests compare pointers, so the separate
// objects are what tell one look from another.
std::shared_ptr<host::Sprite> ButtonSprite() { return host::Sprite::Create(nullptr, {0, 0, 10, 10}, {0.5f, 0.5f}, 100); }

// Two registered styles and materials, a button with a background, a label and an icon.
class VRNButtonTest : public ::testing::Test {
 protected:
  // The two styles differ in sprite, text style and font size, so a check on any of the three
  // shows which style was applied. Entries go in before each Initialize call.
  VRNButtonTest() {
    styles.Assets().emplace_back(ButtonStyleType::RectangleGreen,
                                 std::make_shared<const ButtonStyleSettings>(greenSprite, TextStyleType::GreenSh,
                                                                             FontSize::Size40));
    styles.Assets().emplace_back(ButtonStyleType::RectangleGrey,
                                 std::make_shared<const ButtonStyleSettings>(greySprite, TextStyleType::GreyGr,
                                                                             FontSize::Size22));
    styles.Initialize();
    for (TextStyleType t : {TextStyleType::GreenSh, TextStyleType::GreyGr}) {
      // Default settings are enough here, because the tests compare the style type and size step
      // that the label reports, not the rendered text.
      textStyles.Assets().emplace_back(t, std::make_shared<const TextStyleSettings>());
    }
    textStyles.Initialize();
    plain->name = "plain";
    greyscale->name = "greyscale";
    materials.Assets().emplace_back(MaterialType::UITransparent, plain);
    materials.Assets().emplace_back(MaterialType::UITransparentGreyscale, greyscale);
    materials.Initialize();
  }

  // Builds a new button on each call and points background, label and icon at its parts, so after
  // a second call they no longer refer to the first button. Clicks and changes are not reset here;
  // a test that loops over cases has to clear what it compares.
  VRNButton& Button(VRNButtonSettings settings = {}) {
    host::GameObject& object = ui.Element("Button");
    background = &object.Add<host::Image>();
    // This sprite belongs to no registered style, so finding it later proves that the button has
    // not restyled the background.
    background->SetSprite(authoredSprite);
    label = &ui.Element("Label", &object).Add<VRNText>();
    icon = &ui.Element("Icon", &object).Add<host::Image>();
    // The three target fields are overwritten whatever the caller passed. Callers choose states
    // and flags only.
    settings.buttonImage = background;
    settings.texts = {label};
    settings.icons = {icon};
    VRNButton& button = object.Add<VRNButton>(std::move(settings));
    button.onClick.Subscribe([this] { ++clicks; });
    // Subscribed after the button is added, so changes holds only what happens from here on.
    button.InteractableChangedEvent.Subscribe([this](bool flag) { changes.push_back(flag); });
    return button;
  }

  // The green state names no material, yet the look test expects `plain` once the button is on
  // again, so the one-argument form has to lead to UITransparent. The grey state asks for the
  // greyscale material explicitly.
  static VRNButtonSettings GreenAndGrey() {
    return {.interactableSettings = ButtonSettings(ButtonStyleType::RectangleGreen),
            .uninteratableSettings = ButtonSettings(ButtonStyleType::RectangleGrey, MaterialType::UITransparentGreyscale)};
  }

  // Declared first, so it is built before the collections and destroyed after them.
  testing::UiFixture ui;
  ButtonStyleAssetCollection styles;
  TextStyleAssetCollection textStyles;
  MaterialAssetCollection materials;
  std::shared_ptr<host::Sprite> authoredSprite = ButtonSprite(), greenSprite = ButtonSprite(), greySprite = ButtonSprite();
  std::shared_ptr<host::Material> plain = std::make_shared<host::Material>(nullptr);
  std::shared_ptr<host::Material> greyscale = std::make_shared<host::Material>(nullptr);
  host::Image* background = nullptr;
  VRNText* label = nullptr;
  host::Image* icon = nullptr;
  int clicks = 0;
  std::vector<bool> changes;
};

TEST_F(VRNButtonTest, AcceptsOneClickPerFrameFromThePrimaryPointerOrASubmit) {
  enum Input { Primary, Secondary, Submit, NextFrame };
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    int clicks;
  } cases[] = {
      {"a pointer click and a submit in one frame", {Primary, Submit}, 1},
      {"a submit and a pointer click in one frame", {Submit, Primary}, 1},
      {"two pointer clicks in one frame", {Primary, Primary}, 1},
      {"a secondary-button click", {Secondary}, 0},
      {"a secondary click leaves the frame's click to the primary one", {Secondary, Primary}, 1},
      {"clicks in two frames", {Primary, NextFrame, Submit}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRNButton& button = Button();
    // All buttons built by this test add to the same counter, so it starts again at zero for each
    // case.
    clicks = 0;
    // Primary then Submit in one frame gives 1. With NextFrame between them the frame's click is
    // free again, and the same two inputs give 2.
    for (Input input : c.inputs) {
      switch (input) {
        case Primary: host::Click(button.gameObject()); break;
        case Secondary: host::Click(button.gameObject(), PointerData::InputButton::Right); break;
        case Submit: host::Submit(button.gameObject()); break;
        case NextFrame: ui.fx.Step(); break;
      }
    }
    EXPECT_EQ(clicks, c.clicks);
    // Ends the frame, so the next case does not begin in one that has already had a click.
    ui.fx.Step();
  }
}

TEST_F(VRNButtonTest, ANonInteractableButtonRunsNoListeners) {
  VRNButton& button = Button();
  button.SetInteractable(false);
  host::Click(button.gameObject());
  // A new frame, so the submit cannot be ignored merely because a click came earlier in the same
  // frame.
  ui.fx.Step();
  host::Submit(button.gameObject());
  EXPECT_EQ(clicks, 0);
}

TEST_F(VRNButtonTest, TheLookFollowsOnlyChangesOfTheInteractableFlag) {
  VRNButton& button = Button(GreenAndGrey());
  // The authored look stays until the flag changes.
  EXPECT_EQ(background->sprite(), authoredSprite);

  // The steps run on one button and build on each other, so their order matters. The flag starts
  // as true: setting true raises nothing, false raises one event and shows grey, a second false
  // adds nothing, and true raises the second event and shows green for the first time.
  struct Step {
    const char* name;
    bool set;
    std::vector<bool> changes;  // all events so far
    std::shared_ptr<host::Sprite> sprite;
    TextStyleType textStyle;
    FontSize fontSize;
    std::shared_ptr<host::Material> material;
  } steps[] = {
      {"the current value", true, {}, authoredSprite, TextStyleType::None, FontSize::None, nullptr},
      {"off", false, {false}, greySprite, TextStyleType::GreyGr, FontSize::Size22, greyscale},
      {"off again", false, {false}, greySprite, TextStyleType::GreyGr, FontSize::Size22, greyscale},
      {"on", true, {false, true}, greenSprite, TextStyleType::GreenSh, FontSize::Size40, plain},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    button.SetInteractable(s.set);
    EXPECT_EQ(changes, s.changes);
    EXPECT_EQ(background->sprite(), s.sprite);
    EXPECT_EQ(label->textStyleType(), s.textStyle);
    EXPECT_EQ(label->fontSizeStep(), s.fontSize);
    // A null material marks a step where the materials are not compared.
    if (s.material) {
      EXPECT_EQ(icon->material(), s.material);
      EXPECT_EQ(label->material(), s.material);
    }
  }

  // Selection states alone (hover, press) change nothing.
  PointerData data;
  button.OnPointerEnter(data);
  button.OnPointerDown(data);
  button.OnPointerUp(data);
  button.OnPointerExit(data);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(VRNButtonTest, AButtonAuthoredNonInteractableStartsWithItsAuthoredLook) {
  VRNButtonSettings settings = GreenAndGrey();
  // Set through the settings, this is a starting value and not a change, so no event and no grey
  // style follow from it.
  settings.interactable = false;
  VRNButton& button = Button(std::move(settings));
  ui.fx.Step();
  EXPECT_FALSE(button.interactable());
  EXPECT_EQ(background->sprite(), authoredSprite);
  EXPECT_TRUE(changes.empty());
  button.SetInteractable(true);
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(background->sprite(), greenSprite);
}

TEST_F(VRNButtonTest, StyleSettersRestyleTheCurrentStateOnly) {
  VRNButton& button = Button(GreenAndGrey());
  button.SetUninteractableStyle(ButtonStyleType::RectangleGreen);
  // Interactable: the green style of the interactable state is applied again.
  EXPECT_EQ(button.UninteractableStyleType(), ButtonStyleType::RectangleGreen);
  EXPECT_EQ(background->sprite(), greenSprite);
  // Replaces the style of the state the button is in, so it shows at once without the flag moving.
  button.SetInteractableStyle(ButtonStyleType::RectangleGrey);
  EXPECT_EQ(button.InteractableStyleType(), ButtonStyleType::RectangleGrey);
  EXPECT_EQ(background->sprite(), greySprite);
  EXPECT_TRUE(changes.empty());
}

TEST_F(VRNButtonTest, MissingStylesAndMaterialsAndNoneAreHandledAsAuthoredLooks) {
  struct Case {
    const char* name;
    ButtonSettings off;
    bool ignoreFontSize;
    std::shared_ptr<host::Sprite> sprite;
    FontSize fontSize;
    // The icon's material afterwards: the authored one, or the default UI material.
    bool defaultMaterial;
  } cases[] = {
      {"None style and None material change nothing", ButtonSettings(ButtonStyleType::None, MaterialType::None),
       false, authoredSprite, FontSize::None, false},
      {"a style the collection lacks leaves the look", ButtonSettings(ButtonStyleType::RectangleRed, MaterialType::None),
       false, authoredSprite, FontSize::None, false},
      {"a material the collection lacks gives the default material",
       ButtonSettings(ButtonStyleType::None, MaterialType::SpriteAddColor), false, authoredSprite, FontSize::None,
       true},
      {"the texts keep their sizes when asked", ButtonSettings(ButtonStyleType::RectangleGrey, MaterialType::None),
       true, greySprite, FontSize::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRNButton& button = Button({.uninteratableSettings = c.off, .ignoreButtonStyleFontSize = c.ignoreFontSize});
    // Gives the icon a known material first. A None material must leave it in place, while one the
    // collection lacks must replace it with the default.
    icon->SetMaterial(plain);
    button.SetInteractable(false);
    EXPECT_EQ(background->sprite(), c.sprite);
    // In the last case the grey sprite is applied but its Size22 is not, so the label still
    // reports None.
    EXPECT_EQ(label->fontSizeStep(), c.fontSize);
    EXPECT_EQ(icon->material(), c.defaultMaterial ? host::Graphic::DefaultMaterial() : plain);
  }
}

}  // namespace
}  // namespace fernwake::ui::buttons
