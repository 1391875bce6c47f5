/*
 * Tests a code entry made of four digit wheels that can be set by program or turned by dragging.
 * The fixture builds the wheels by hand, hands their spinners to one component in left-to-right
 * order and initialises it last. From then on SetValue or a drag focuses a digit in a wheel, the
 * wheel snaps to it over the following frames, and the component joins the values into one string.
 * The change event is recorded in codes, which lets tests tell a user's change from one made by
 * program.
 */
#include "ui/spinners/number_spinner_scroll_rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/testing/pointer_actions.h"
#include "host/ui/layout_element.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using host::GameObject;
using host::RectTransform;
using testing::Linear;

constexpr float kPitch = 80;

// An item of the digit `value`, authored inactive and switched on as a scene loads.
NumberSpinnerScrollRectItem& Digit(GameObject& parent, int value) {
  GameObject& object = GameObject::Create("Digit" + std::to_string(value), &parent);
  RectTransform::Ensure(object);
  // The value and the text are assigned while the object is inactive, so that the item finds both
  // when it is switched on and can write its number into the text.
  object.SetActive(false);
  object.Add<host::LayoutElement>().SetPreferredHeight(kPitch);
  auto& item = object.Add<NumberSpinnerScrollRectItem>();
  item._value = value;
  item._text = &GameObject::Create("Text", &object).Add<VRNText>();
  object.SetActive(true);
  return item;
}

// Four wheels of the digits 0 to 9, side by side; in each, digit d sits 80 × d below the centre.
class ValueSpinnersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& object = ui.Element("Code");
    component = &object.Add<ValueSpinnersComponent>();
    for (int s = 0; s < 4; ++s) {
      GameObject& wheel = ui.Element("Wheel" + std::to_string(s), &object);
      RectTransform::Ensure(wheel).SetSizeDelta({100, 240});
      RectTransform::Ensure(wheel).SetAnchoredPosition({-300.0f + 200.0f * static_cast<float>(s), 0});
      GameObject& contentObject = ui.Element("Content", &wheel);
      auto& list = wheel.Add<NumberSpinnerScrollRect>();
      list.content = &RectTransform::Ensure(contentObject);
      list.horizontal = false;
      list.movementType = host::ScrollView::MovementType::Unrestricted;
      list.inertia = false;
      list._horizontalList = false;
      list._focusSnapCurve = Linear();
      list._itemTemplate = host::Template<NumberSpinnerScrollRectItem>("Digit", []() -> NumberSpinnerScrollRectItem& {
        GameObject& object = GameObject::Create("Digit");
        object.Add<host::LayoutElement>().SetPreferredHeight(kPitch);
        return object.Add<NumberSpinnerScrollRectItem>();
      });
      for (int d = 0; d < 10; ++d) {
        NumberSpinnerScrollRectItem& item = Digit(contentObject, d);
        // Higher digits lie further down, so the content has to move up by 80 × d to centre digit
        // d: y = 560 for digit 7.
        item.gameObject().transform().SetLocalPosition({0, -kPitch * static_cast<float>(d), 0});
        list._scrollItems.emplace_back(&item);
      }
      auto& spinner = wheel.Add<ValueSpinner>();
      spinner._numberSpinnerScrollRect = &list;
      lists.push_back(&list);
      component->_valueSpinners.emplace_back(&spinner);
    }
    // Initialised only after the four spinners are registered; the subscription follows, so codes
    // holds nothing from the setup itself.
    component->Initialize();
    component->ValueSpinnersValueChangedEvent.Subscribe([this](const std::string& code) { codes.push_back(code); });
  }
  // A wheel without a value appears as "-", which keeps positions readable. The reported code
  // leaves such a wheel out and gets shorter instead.
  std::string Shown() const {
    std::string shown;
    for (const auto& spinner : component->_valueSpinners) shown += spinner->Value().value_or("-");
    return shown;
  }

  testing::UiFixture ui{0.1f};
  ValueSpinnersComponent* component = nullptr;
  std::vector<NumberSpinnerScrollRect*> lists;
  std::vector<std::string> codes;
};

TEST_F(ValueSpinnersTest, ItemsShowTheirNumberAndAnswerItInInvariantDigits) {
  const NumberSpinnerScrollRectItem& seven = *lists[0]->Items()[7];
  EXPECT_EQ(seven.Value(), "7");
  EXPECT_EQ(seven._text->text(), "7");
  EXPECT_EQ(Shown(), "0000");
}

TEST_F(ValueSpinnersTest, SettingACodePadsItOnTheLeftAndSnapsEachWheel) {
  // The cases share one component, so the order counts: the empty value leaves the "1234" of the
  // case before it, and "7x51" takes its second digit, 2, from there as well.
  struct Case {
    const char* value;
    const char* shown;
  } cases[] = {
      {"42", "0042"},
      {"9", "0009"},
      {"12345", "1234"},  // characters beyond the wheels are ignored
      {"", "1234"},       // nothing
      {"7x51", "7251"},   // no wheel has "x": that wheel stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    component->SetValue(c.value);
    ui.fx.Run(0.6);
    EXPECT_EQ(Shown(), c.shown);
    for (size_t s = 0; s < 4; ++s) {
      // Turns the expected character into its number: for "0042" wheel 2 must rest at 4 × 80 = 320
      // and wheel 3 at 2 × 80 = 160.
      const float digit = static_cast<float>(c.shown[s] - '0');
      EXPECT_FLOAT_EQ(lists[s]->content->anchoredPosition().y, kPitch * digit) << s;
    }
  }
  EXPECT_TRUE(codes.empty()) << "set by code: no event";
}

TEST_F(ValueSpinnersTest, LettingGoOfAWheelSnapsItAndReportsTheWholeCode) {
  // Wheel 3 has nothing to focus: it adds nothing to the code.
  for (const auto& item : lists[3]->Items()) item->gameObject().SetActive(false);
  host::Drag(lists[2]->gameObject(), {740, 960}, {740, 960 + 170}, 4);
  // The code is reported on release, before the snap below has been given time to finish, and
  // already names the digit the wheel is heading for.
  ASSERT_EQ(codes.size(), 1u);
  // A pull of 170 is closest to digit 2, which is centred at 160. Wheels 0 and 1 add their zeros.
  EXPECT_EQ(codes[0], "002");
  ui.fx.Run(0.6);
  EXPECT_FLOAT_EQ(lists[2]->content->anchoredPosition().y, 2 * kPitch);

  component->ResetSpinners();
  // No frame has run since the reset, so the wheel jumps back instead of snapping.
  EXPECT_EQ(lists[2]->content->anchoredPosition().y, 0);
  EXPECT_EQ(Shown(), "000-");
}

TEST_F(ValueSpinnersTest, DestroyingTheComponentUnbindsItsWheels) {
  // Destroys the component alone; the wheels remain and can still be dragged, but they have lost
  // their items and report nothing.
  host::DestroyNow(*component);
  host::Drag(lists[1]->gameObject(), {540, 960}, {540, 960 + 90}, 4);
  EXPECT_TRUE(codes.empty());
  EXPECT_TRUE(lists[1]->Items().empty());
}

}  // namespace
}  // namespace fernwake::ui
