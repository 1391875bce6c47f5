/*
 * Builds a scroll view whose content stacks the rows that a popup adds to it.
 */
#include "views/app/popup_scroll_list.h"

#include "host/ui/rect_transform.h"
#include "popups/template_parts.h"
#include "ui/layout/vrn_layout_group.h"

namespace fernwake::views {

namespace {

// The rows from top to bottom.
class PopupScrollListLayoutGroup final : public ui::layout::VRNLayoutGroup {
 public:
  bool IsVertical() const override { return true; }
  bool IsRtl() const override { return false; }
};

}  // namespace

PopupScrollList BuildPopupScrollList(host::GameObject& parent, host::Vector2 size, host::Vector2 position) {
  host::GameObject& scrollObject = popups::parts::Element("ScrollRect", parent, size, position);
  host::GameObject& content = popups::parts::Element("Content", scrollObject, size);
  auto& layout = content.Add<PopupScrollListLayoutGroup>();
  layout.SetSpacing(10);
  // With control of width and height off, the group only places the rows and their own size
  // stands. Two rows of 110 with the spacing of 10 take up 230.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildAlignment(host::TextAnchor::UpperCenter);
  auto& scroll = scrollObject.Add<host::ScrollView>();
  scroll.content = &host::RectTransform::Ensure(content);
  scroll.horizontal = false;
  // The result holds references and owns nothing; rows are to be added under content, not under
  // the scroll object.
  return {scroll, content};
}

}  // namespace fernwake::views
