/*
 * Checks which of four arrows show for a given content size and scroll position, and how exact the
 * arrow's float comparison is. Build must run before After, which reports a position through the
 * view that Build made. Each Build overwrites the scroll and arrow pointers, so the test destroys
 * the old tree between cases.
 */
#include "views/hud/scroll_arrow.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "host/ui/rect_transform.h"

namespace fernwake::views {
namespace {

// A 400 × 400 viewport over content of the given size, and one arrow of each direction.
class ScrollArrowTest : public ::testing::Test {
 protected:
  void Build(host::Vector2 contentSize) {
    host::GameObject& root = host::GameObject::Create("Scroll");
    host::RectTransform::Ensure(root).SetSizeDelta({400, 400});
    scroll = &root.Add<host::ScrollView>();
    host::GameObject& content = host::GameObject::Create("Content", &root);
    host::RectTransform& rect = host::RectTransform::Ensure(content);
    rect.SetSizeDelta(contentSize);
    scroll->content = &rect;
    for (int d = 0; d < 4; ++d) {
      host::GameObject& object = host::GameObject::Create("Arrow" + std::to_string(d), &root);
      auto& image = object.Add<host::Image>();
      // The maker sets view, image and direction before the arrow is handed to Instantiate. It
      // captures d by value and the rest by reference, which holds because it is used within this
      // statement.
      arrows[d] = &host::Instantiate(host::Template<ScrollArrow>("Arrow", [&, d]() -> ScrollArrow& {
                                       host::GameObject& holder = host::GameObject::Create("ArrowHolder");
                                       auto& arrow = holder.Add<ScrollArrow>();
                                       arrow._scrollRect = scroll;
                                       arrow._image = &image;
                                       arrow._direction = static_cast<ScrollArrow::Direction>(d);
                                       return arrow;
                                     }),
                                     &root);
    }
  }
  // Which arrows show after the view reports the position: "UDLR" with '-' for hidden ones.
  std::string After(host::Vector2 position) {
    scroll->onValueChanged.Raise(position);
    std::string shown;
    // The index doubles as the Direction value, so the letters must keep that enum's order. Wide
    // content at its left gives "---R".
    for (int d = 0; d < 4; ++d) shown += arrows[d]->_image->enabled() ? "UDLR"[d] : '-';
    return shown;
  }

  host::HeadlessHost fx{0.1f};
  host::ScrollView* scroll = nullptr;
  ScrollArrow* arrows[4] = {};
};

TEST_F(ScrollArrowTest, ArrowsShowTowardsTheContentLeftToScroll) {
  struct Case {
    host::Vector2 content;
    host::Vector2 position;
    const char* shown;
  };
  // Vertically 1 is the top and 0 the bottom; horizontally 0 is the left.
  const Case cases[] = {
      {{400, 1000}, {0, 1}, "-D--"},           // tall content at its top
      {{400, 1000}, {0, 0}, "U---"},           // at its bottom
      {{400, 1000}, {0, 0.5f}, "UD--"},        // in between
      {{400, 1000}, {0, 0.9999999f}, "-D--"},  // approximately at the top
      {{1000, 400}, {0, 0}, "---R"},           // wide content at its left
      {{1000, 400}, {1, 0}, "--L-"},
      {{400, 400}, {0.5f, 0.5f}, "----"},      // content that fits never shows an arrow
      {{300, 200}, {0.5f, 0.5f}, "----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.content.x) + "x" + std::to_string(c.content.y));
    Build(c.content);
    EXPECT_EQ(After(c.position), c.shown);
    host::DestroyNow(scroll->gameObject());
  }
}

// Near 1 a difference of 5e-7 passes and 1e-5 does not. At 0 the relative part vanishes, so even
// 1e-30 counts as different.
TEST(ScrollArrowApproximately, UsesARelativeToleranceAndATinyAbsoluteOne) {
  EXPECT_TRUE(ScrollArrow::Approximately(1.0f, 1.0000005f));
  EXPECT_FALSE(ScrollArrow::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(ScrollArrow::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(ScrollArrow::Approximately(0.0f, 1e-30f));
}

}  // namespace
}  // namespace fernwake::views
