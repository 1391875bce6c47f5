/*
 * Checks how a graphic turns its state into a mesh and how the canvas schedules that work. Setters
 * mark a graphic dirty; a frame then runs the canvas update, which goes through the layout queue
 * by depth and the graphic queue after it. So the tests change something, step the headless host
 * and read vertices, depths or the canvas's list of graphics. Where the order of calls is the
 * point, recorders with a shared log take the place of real elements. Dirty flags and the removal
 * of a graphic show at once and are checked without a step.
 */
#include "host/ui/graphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_update.h"
#include "host/ui/mesh_effects.h"
#include "host/ui/rect_transform.h"
#include "ui_fixture.h"

namespace host {
namespace {

// An effect puts coloured copies in front of the mesh it is handed. A copy's alpha is the effect's
// 0.5 times that of what it copies: 200 gives 100, and a shadow of that gives 50. In the last case
// the shadow moves the outline's copy at (2, 3) by (2, -3) to (4, 0), while the original's own
// shadow lands at (2, -3) with alpha 100.
TEST(MeshEffects, ShadowsComeBeforeWhatTheyShadowAndOutlinesPassOverEachCopy) {
  using Offsets = std::vector<Vector2>;
  struct Case {
    const char* name;
    std::vector<const char*> effects;  // in component order
    Offsets blocks;                    // offset of each copy of the quad's six triangle vertices
    std::vector<uint8_t> alphas;       // alpha of each copy
  } cases[] = {
      {"shadow", {"shadow"}, {{2, -3}, {0, 0}}, {100, 200}},
      {"outline", {"outline"}, {{2, -3}, {2, 3}, {-2, -3}, {-2, 3}, {0, 0}}, {100, 100, 100, 100, 200}},
      // The shadow after the outline shadows all five copies at once.
      {"outline then shadow",
       {"outline", "shadow"},
       {{4, -6}, {4, 0}, {0, -6}, {0, 0}, {2, -3}, {2, -3}, {2, 3}, {-2, -3}, {-2, 3}, {0, 0}},
       {50, 50, 50, 50, 100, 100, 100, 100, 100, 200}},
  };
  for (const auto& c : cases) {
    UiFixture ui;
    Graphic& g = ui.Make<Graphic>("Graphic", {10, 10});
    g.SetColor({1, 1, 1, 200.0f / 255.0f});
    for (const char* e : c.effects) {
      // Outline derives from Shadow, and the cast gives both branches the type Shadow&, so the
      // setters below serve either effect.
      Shadow& s = std::string(e) == "shadow" ? static_cast<Shadow&>(g.gameObject().Add<Shadow>())
                                             : g.gameObject().Add<Outline>();
      s.SetEffectColor({1, 0, 0, 0.5f});
      s.SetEffectDistance({2, -3});
    }
    ui.fx.Step();
    const auto& v = g.mesh().vertices();
    // An assert, because the loop below indexes by the expected number of copies and would run
    // past the end of a shorter mesh.
    ASSERT_EQ(v.size(), 6 * c.blocks.size()) << c.name;
    // The quad's first triangle starts at its lower-left corner (-5, -5).
    for (size_t b = 0; b < c.blocks.size(); ++b) {
      EXPECT_EQ(v[6 * b].position, (Vector3{-5 + c.blocks[b].x, -5 + c.blocks[b].y, 0})) << c.name << " copy " << b;
      EXPECT_EQ(v[6 * b].color.a, c.alphas[b]) << c.name << " copy " << b;
    }
    EXPECT_EQ(v.back().color, (Color32{255, 255, 255, 200})) << c.name << ": the original comes last";
  }
}

TEST(MeshEffects, ADisabledEffectLeavesTheMeshAndTogglingItRebuilds) {
  UiFixture ui;
  Graphic& g = ui.Make<Graphic>("Graphic", {10, 10});
  auto& shadow = g.gameObject().Add<Shadow>();
  shadow.SetUseGraphicAlpha(false);
  ui.fx.Step();
  // Six vertices for the shadow and six for the original. An effect works on separate triangles,
  // whereas the plain quad further down shares corners and needs just 4.
  EXPECT_EQ(g.mesh().vertexCount(), 12u);
  EXPECT_EQ(g.mesh().vertices()[0].color, (Color32{0, 0, 0, 128}));
  shadow.SetEnabled(false);
  EXPECT_TRUE(g.verticesDirty());
  ui.fx.Step();
  EXPECT_EQ(g.mesh().vertexCount(), 4u) << "back to the plain quad";
}

// Records what the canvas update asks of it.
class Recorder : public ICanvasElement {
 public:
  // The log is held by reference and shared between recorders, so it shows the order across
  // elements. It has to outlive them.
  explicit Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void Rebuild(CanvasUpdate stage) override {
    // Indexed by the numeric value of the stage, so the names must stay in the enum's order.
    static const char* names[] = {"PreLayout", "Layout", "PostLayout", "PreRender"};
    log_.push_back(name_ + ":" + names[static_cast<int>(stage)]);
    // Called after the entry is written, so a hook that throws still leaves its stage in the log.
    if (onRebuild) onRebuild(stage);
  }
  Transform* elementTransform() const override { return transform; }
  void LayoutComplete() override { log_.push_back(name_ + ":LayoutComplete"); }
  void GraphicUpdateComplete() override { log_.push_back(name_ + ":GraphicComplete"); }
  bool IsElementDestroyed() const override { return destroyed; }

  std::function<void(CanvasUpdate)> onRebuild;
  Transform* transform = nullptr;
  bool destroyed = false;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(CanvasUpdate, RebuildsLayoutByDepthThenGraphicsOncePerUpdate) {
  HeadlessHost fx;
  std::vector<std::string> log;
  GameObject& top = GameObject::Create("Top");
  GameObject& below = GameObject::Create("Below", &top);
  Recorder deep("deep", log), shallow("shallow", log), gone("gone", log), graphic("graphic", log);
  deep.transform = &below.transform();
  shallow.transform = &top.transform();
  gone.destroyed = true;

  // Queued deep first, yet the update runs shallow first: depth in the hierarchy decides, not the
  // order of registering.
  EXPECT_TRUE(CanvasUpdateRegistry::RegisterForLayoutRebuild(deep));
  EXPECT_FALSE(CanvasUpdateRegistry::RegisterForLayoutRebuild(deep)) << "queued once";
  CanvasUpdateRegistry::RegisterForLayoutRebuild(shallow);
  // A destroyed element can be queued, but it gets no calls; its name is absent from the expected
  // log.
  CanvasUpdateRegistry::RegisterForLayoutRebuild(gone);
  bool sawRebuilding = false;
  // Runs at the three layout stages, so the flag that survives is the one read at PostLayout.
  shallow.onRebuild = [&](CanvasUpdate stage) {
    sawRebuilding = CanvasUpdateRegistry::IsRebuildingLayout();
    if (stage == CanvasUpdate::Layout) {
      CanvasUpdateRegistry::RegisterForGraphicRebuild(graphic);  // this update
      CanvasUpdateRegistry::RegisterForLayoutRebuild(shallow);   // the next one
    }
  };
  deep.onRebuild = [&](CanvasUpdate stage) {
    // One exception must not cost the other elements their turn, nor this one its later stages:
    // deep still gets Layout, PostLayout and LayoutComplete.
    if (stage == CanvasUpdate::PreLayout) throw std::runtime_error("layout broke");
  };

  fx.Step();
  EXPECT_TRUE(sawRebuilding);
  EXPECT_TRUE(fx.logs.Contains(LogLevel::Exception, "layout broke"));
  const std::vector<std::string> first = {
      "shallow:PreLayout",      "deep:PreLayout",       "shallow:Layout",  "deep:Layout",
      "shallow:PostLayout",     "deep:PostLayout",      "shallow:LayoutComplete", "deep:LayoutComplete",
      "graphic:PreRender",      "graphic:GraphicComplete"};
  EXPECT_EQ(log, first);

  log.clear();
  // Left in place, the hook would queue both elements again. What runs now is the registration
  // made during the previous frame.
  shallow.onRebuild = nullptr;
  fx.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"shallow:PreLayout", "shallow:Layout", "shallow:PostLayout",
                                           "shallow:LayoutComplete"}));
  log.clear();
  CanvasUpdateRegistry::RegisterForGraphicRebuild(graphic);
  CanvasUpdateRegistry::Unregister(graphic);
  fx.Step();
  EXPECT_TRUE(log.empty());
}

// Taking elements off the queues, before an update or during one after the layout queue was sorted
// by depth, passes over exactly those and keeps the others in their order.
TEST(CanvasUpdate, ElementsTakenOffLeaveTheOthersInTheirOrder) {
  HeadlessHost fx;
  std::vector<std::string> log;
  GameObject& top = GameObject::Create("Top");
  GameObject& middle = GameObject::Create("Middle", &top);
  GameObject& bottom = GameObject::Create("Bottom", &middle);
  std::vector<std::unique_ptr<Recorder>> made;
  // The recorders live behind unique_ptr because the vector may move its items as it grows, while
  // the references below and those given to the registry need fixed addresses.
  auto make = [&](const char* name, GameObject* at) -> Recorder& {
    made.push_back(std::make_unique<Recorder>(name, log));
    made.back()->transform = at != nullptr ? &at->transform() : nullptr;
    return *made.back();
  };
  Recorder &g1 = make("g1", nullptr), &g2 = make("g2", nullptr), &g3 = make("g3", nullptr),
           &g4 = make("g4", nullptr), &g5 = make("g5", nullptr);
  for (Recorder* g : {&g1, &g2, &g3, &g4, &g5}) CanvasUpdateRegistry::RegisterForGraphicRebuild(*g);
  // Taking off g1 and g4 leaves g2, g3, g5; queueing g1 again puts it behind them.
  CanvasUpdateRegistry::Unregister(g1);
  CanvasUpdateRegistry::Unregister(g4);
  CanvasUpdateRegistry::RegisterForGraphicRebuild(g1);  // queued again: last
  EXPECT_FALSE(CanvasUpdateRegistry::IsQueuedForGraphic(g4));

  // Queued deepest first; sorted, the shallow one runs first and takes off a deeper one, and one that
  // the sort dropped as destroyed.
  Recorder &deep = make("deep", &bottom), &mid = make("mid", &middle), &shallow = make("shallow", &top),
           &gone = make("gone", &middle);
  gone.destroyed = true;
  for (Recorder* e : {&deep, &gone, &mid, &shallow}) CanvasUpdateRegistry::RegisterForLayoutRebuild(*e);
  // Acts while the sorted queue is being walked. Deep comes after shallow in the same pass, so it
  // must not even see PreLayout, and mid, between the two, must not be skipped.
  shallow.onRebuild = [&](CanvasUpdate stage) {
    if (stage != CanvasUpdate::PreLayout) return;
    CanvasUpdateRegistry::Unregister(gone);
    CanvasUpdateRegistry::Unregister(deep);
  };
  fx.Step();
  EXPECT_EQ(log, (std::vector<std::string>{
                     "shallow:PreLayout", "mid:PreLayout", "shallow:Layout", "mid:Layout", "shallow:PostLayout",
                     "mid:PostLayout", "shallow:LayoutComplete", "mid:LayoutComplete", "g2:PreRender",
                     "g3:PreRender", "g5:PreRender", "g1:PreRender", "g2:GraphicComplete", "g3:GraphicComplete",
                     "g5:GraphicComplete", "g1:GraphicComplete"}));
}

// Changes a graphic's colour in its late callback.
class LateTint : public Behaviour {
 public:
  // Must be set before the first frame reaches the component, as it is used without a check.
  Graphic* graphic = nullptr;

 protected:
  void OnLateFrame() override { graphic->SetColor({1, 0, 0, 1}); }
};

TEST(CanvasUpdate, RunsAfterTheLateCallbacksOfTheSameFrame) {
  UiFixture ui;
  Graphic& g = ui.Make<Graphic>("Graphic", {10, 10});
  g.gameObject().Add<LateTint>().graphic = &g;
  // One frame has to be enough. An update run before the late callbacks would build the mesh in
  // the old colour and leave the graphic dirty.
  ui.fx.Step();
  ASSERT_EQ(g.mesh().vertexCount(), 4u);
  EXPECT_EQ(g.mesh().vertices()[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_FALSE(g.verticesDirty());
}

TEST(Graphic, DirtyCallbacksDepthAndCanvas) {
  UiFixture ui;
  Graphic& a = ui.Make<Graphic>("A", {10, 10});
  Graphic& b = ui.Make<Graphic>("B", {10, 10});
  // Made after B but placed under A, so the draw order differs from the order of creation.
  Graphic& child = ui.Make<Graphic>("Child", {10, 10}, &a.gameObject());
  int vertices = 0, layouts = 0, materials = 0;
  struct Counter {
    int* n;
    void Hit() { ++*n; }
  } cv{&vertices}, cl{&layouts}, cm{&materials};
  a.verticesDirtied.Subscribe({&cv, &Counter::Hit});
  a.layoutDirtied.Subscribe({&cl, &Counter::Hit});
  a.materialDirtied.Subscribe({&cm, &Counter::Hit});
  a.SetColor({0, 1, 0, 1});
  a.SetColor({0, 1, 0, 1});
  EXPECT_EQ(vertices, 1) << "an unchanged colour marks nothing";
  a.rectTransform().SetSizeDelta({20, 20});
  EXPECT_EQ(vertices, 2);
  EXPECT_EQ(layouts, 1);
  a.SetMaterial(Graphic::DefaultMaterial()->Copy());
  EXPECT_EQ(materials, 1);

  ui.fx.Step();
  EXPECT_EQ(a.canvas(), &ui.canvas);
  // Hierarchy order: A, its child, then B.
  EXPECT_EQ(a.depth(), 0);
  EXPECT_EQ(child.depth(), 1);
  EXPECT_EQ(b.depth(), 2);
  EXPECT_EQ(ui.canvas.graphics(), (std::vector<Graphic*>{&a, &child, &b}));

  // Deactivating A takes its child along, and the list shrinks without waiting for a frame. B's
  // new depth of 0 is read after one.
  a.gameObject().SetActive(false);
  EXPECT_EQ(a.depth(), -1);
  EXPECT_EQ(ui.canvas.graphics(), (std::vector<Graphic*>{&b})) << "no longer drawn";
  ui.fx.Step();
  EXPECT_EQ(b.depth(), 0);
  DestroyNow(b.gameObject());
  EXPECT_TRUE(ui.canvas.graphics().empty());
  ui.fx.Step();
}

// The draw order is kept from frame to frame: a change of the hierarchy alone, with no graphic
// enabled or disabled, must still reorder it.
TEST(Graphic, DrawOrderFollowsAHierarchyChangeAlone) {
  UiFixture ui;
  GameObject& group = GameObject::Create("Group", &ui.canvasObject);
  Graphic& a = ui.Make<Graphic>("A", {10, 10}, &group);
  Graphic& b = ui.Make<Graphic>("B", {10, 10});
  ui.fx.Step();
  EXPECT_EQ(ui.canvas.graphics(), (std::vector<Graphic*>{&a, &b}));

  b.gameObject().SetSiblingIndex(0);
  ui.fx.Step();
  EXPECT_EQ(ui.canvas.graphics(), (std::vector<Graphic*>{&b, &a}));
  EXPECT_EQ(b.depth(), 0);
  EXPECT_EQ(a.depth(), 1);

  // B joins as the group's last child, after A, so the order turns round again.
  b.gameObject().SetParent(&group);
  ui.fx.Step();
  EXPECT_EQ(ui.canvas.graphics(), (std::vector<Graphic*>{&a, &b}));

  // A canvas on the group draws its graphics; disabled, they go back to the outer one.
  Canvas& inner = group.Add<Canvas>();
  // A graphic goes to the nearest enabled canvas above it, so both leave the outer list in this
  // frame.
  ui.fx.Step();
  EXPECT_TRUE(ui.canvas.graphics().empty());
  EXPECT_EQ(inner.graphics(), (std::vector<Graphic*>{&a, &b}));
  inner.SetEnabled(false);
  ui.fx.Step();
  EXPECT_EQ(ui.canvas.graphics(), (std::vector<Graphic*>{&a, &b}));
}

}  // namespace
}  // namespace host
