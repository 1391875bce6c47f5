/*
 * Drives an ActivatableView subclass through short lists of show, hide, object-active and
 * behaviour-enabled operations, then compares its call log and final mark with a table. The log
 * tells which internal calls really ran; IsShowing tells what was last asked for, and the two can
 * disagree. A new fixture and view per row keep one row's state out of the next.
 */
#include "ui/widgets/activatable_view.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/ui_fixture.h"

namespace fernwake::ui::widgets {
namespace {

// Records its calls as "S" (ShowInternal) and "H" (HideInternal).
class RecordingView : public ActivatableView {
 public:
  // Nothing sets this back within a case, so after RefuseShow a refusal lasts to the end of the
  // ops.
  bool canShow = true;
  std::string calls;

 protected:
  bool CanShow() const override { return canShow; }
  void ShowInternal() override { calls += "S"; }
  void HideInternal() override { calls += "H"; }
};

TEST(ActivatableViewTest, ShowsAndHidesOncePerMarkAndFollowsItsObject) {
  enum Op { Show, Hide, Deactivate, Activate, Disable, Enable, RefuseShow };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    std::string calls;
    bool showing;
  } cases[] = {
      {"show, show again, hide, hide again", {Show, Show, Hide, Hide}, "SH", false},
      {"hide without show", {Hide}, "", false},
      {"an inactive object shows when it becomes active", {Deactivate, Show, Activate}, "S", true},
      {"deactivating a showing view hides it but keeps the mark", {Show, Deactivate}, "SH", true},
      {"reactivating shows it again", {Show, Deactivate, Activate}, "SHS", true},
      {"a disabled behaviour behaves as an inactive object", {Disable, Show, Enable, Disable}, "SH", true},
      {"CanShow refusing still marks showing", {RefuseShow, Show}, "", true},
      {"enabling again does not ask CanShow", {Show, Deactivate, RefuseShow, Activate}, "SHS", true},
      {"hiding while inactive still runs HideInternal", {Show, Deactivate, Hide, Activate}, "SHH", false},
  };
  // In the "SHH" row the first H comes from Deactivate and the second from Hide; Activate then
  // adds nothing, because Hide has cleared the mark.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::UiFixture ui;
    host::GameObject& object = ui.Element("View");
    RecordingView& view = object.Add<RecordingView>();
    for (Op op : c.ops) {
      switch (op) {
        case Show: view.Show(); break;
        case Hide: view.Hide(); break;
        case Deactivate: object.SetActive(false); break;
        case Activate: object.SetActive(true); break;
        case Disable: view.SetEnabled(false); break;
        case Enable: view.SetEnabled(true); break;
        case RefuseShow: view.canShow = false; break;
      }
    }
    EXPECT_EQ(view.calls, c.calls);
    EXPECT_EQ(view.IsShowing(), c.showing);
  }
}

}  // namespace
}  // namespace fernwake::ui::widgets
