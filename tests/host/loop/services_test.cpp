/*
 * Checks that a host's services are found by type and that a reset empties them, so the next use
 * starts afresh. The registry either owns a service or just points to a component, and the canvas
 * cycle, the asset store and the current event system are each followed through a reset. The
 * pattern is to fill the state, reset the host, look for leftovers, then use the service again.
 * References taken before a reset refer to freed objects and must not be used after it.
 */
#include "host/loop/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/input/event_system.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_cycle.h"
#include "host/ui/canvas_update.h"
#include "host/ui/graphic.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

// Writes to the log when destroyed, which makes visible the moment the registry frees what it
// owns. It is a different type from the one in the detail namespace that a later test looks up, so
// the two do not meet in the registry.
struct CanvasCycle {
  explicit CanvasCycle(std::vector<std::string>* log) : log(log) {}
  ~CanvasCycle() { log->push_back("cycle freed"); }
  std::vector<std::string>* log;
};

class PointerSystem : public Behaviour {};

TEST(Services, OwnedOrPointedToAndEmptiedByAReset) {
  HeadlessHost fx;
  std::vector<std::string> log;
  ServiceRegistry& services = fx.host.Services();
  EXPECT_EQ(services.Get<CanvasCycle>(), nullptr);
  // Provide takes ownership and returns a reference to the same object; SetCurrent below only
  // records a pointer to a component that its game object owns.
  CanvasCycle& cycle = services.Provide(std::make_unique<CanvasCycle>(&log));
  EXPECT_EQ(services.Get<CanvasCycle>(), &cycle);

  GameObject& o = GameObject::Create("events");
  PointerSystem& first = o.Add<PointerSystem>();
  services.SetCurrent(&first);
  EXPECT_EQ(services.Get<PointerSystem>(), &first);
  // The registry is not told of the destruction, yet its lookup gives null and no dangling
  // pointer, and a new component can then take the place.
  DestroyNow(first);
  EXPECT_EQ(services.Get<PointerSystem>(), nullptr) << "a destroyed component reads absent";
  PointerSystem& second = o.Add<PointerSystem>();
  services.SetCurrent(&second);
  EXPECT_EQ(services.Get<PointerSystem>(), &second);

  fx.host.ResetForTesting();
  EXPECT_EQ(log, (std::vector<std::string>{"cycle freed"}));
  EXPECT_EQ(fx.host.Services().Get<CanvasCycle>(), nullptr);
  EXPECT_EQ(fx.host.Services().Get<PointerSystem>(), nullptr);
}

// An element outside any object, so that it outlives the host's reset.
struct CountingElement : ICanvasElement {
  int layoutRebuilds = 0, graphicRebuilds = 0;
  // Counts the pre-render stage as a graphic rebuild and any other stage as a layout one. Layout
  // may have several stages, so the tests compare its count with zero only.
  void Rebuild(CanvasUpdate stage) override { ++(stage == CanvasUpdate::PreRender ? graphicRebuilds : layoutRebuilds); }
  Transform* elementTransform() const override { return nullptr; }
  void LayoutComplete() override {}
  void GraphicUpdateComplete() override {}
  bool IsElementDestroyed() const override { return false; }
};

TEST(Services, AResetHostStartsWithAnEmptyCanvasCycle) {
  HeadlessHost fx;
  CountingElement element;
  EXPECT_TRUE(CanvasUpdateRegistry::RegisterForLayoutRebuild(element));
  EXPECT_TRUE(CanvasUpdateRegistry::RegisterForGraphicRebuild(element));
  GameObject& canvasObject = GameObject::Create("Canvas");
  canvasObject.Add<Canvas>();
  GameObject& box = GameObject::Create("Box", &canvasObject);
  box.Add<Graphic>();
  RectTransform::Ensure(box).SetSizeDelta({10, 10});
  EXPECT_EQ(Canvas::EnabledCanvases().size(), 1u);

  // The canvas and graphic are freed after the cycle: leaving it must not bring it back.
  fx.host.ResetForTesting();
  EXPECT_EQ(fx.host.Services().Get<detail::CanvasCycle>(), nullptr);
  EXPECT_FALSE(CanvasUpdateRegistry::IsQueuedForLayout(element));
  EXPECT_FALSE(CanvasUpdateRegistry::IsQueuedForGraphic(element));
  EXPECT_TRUE(Canvas::EnabledCanvases().empty());
  // A frame is run to show that the element, which is still alive, was really dropped: a leftover
  // entry in either queue would raise a counter here.
  fx.Step();
  EXPECT_EQ(element.layoutRebuilds + element.graphicRebuilds, 0) << "queued before the reset";

  // The fresh cycle works as the first did.
  EXPECT_TRUE(CanvasUpdateRegistry::RegisterForGraphicRebuild(element));
  GameObject& again = GameObject::Create("Canvas");
  again.Add<Canvas>();
  EXPECT_EQ(Canvas::EnabledCanvases().size(), 1u);
  fx.Step();
  EXPECT_EQ(element.graphicRebuilds, 1);
  // Registered for graphics alone since the reset, so a layout count would have to come from the
  // old queue.
  EXPECT_EQ(element.layoutRebuilds, 0);
}

TEST(Services, AResetHostStartsWithAnEmptyAssetStore) {
  HeadlessHost fx;
  AssetStore& store = AssetStore::Main();
  EXPECT_EQ(&AssetStore::Main(), &store) << "one store per host";
  auto sprite = std::make_shared<Sprite>();
  store.Add<Sprite>("Icon", sprite);
  store.RegisterTemplate("Box", [](GameObject* parent) -> GameObject& { return GameObject::Create("Box", parent); });
  ASSERT_EQ(store.Count(), 1u);

  fx.host.ResetForTesting();
  // Has to be checked before Main is called again, because Main supplies a store when the host has
  // none.
  EXPECT_EQ(fx.host.Services().Get<AssetStore>(), nullptr);
  AssetStore& fresh = AssetStore::Main();
  EXPECT_EQ(fresh.Count(), 0u);
  EXPECT_EQ(fresh.Find<Sprite>("Icon"), nullptr);
  EXPECT_FALSE(fresh.HasTemplate("Box"));
  // The store held a second reference to the sprite, so a count of 1 means that just the test's
  // own pointer is left.
  EXPECT_EQ(sprite.use_count(), 1) << "the old host's store let go of its assets";
}

TEST(Services, AResetHostHasNoCurrentEventSystemUntilOneIsEnabled) {
  HeadlessHost fx;
  GameObject& first = GameObject::Create("EventSystem");
  EventSystem& old = first.Add<EventSystem>();
  // Adding the component is enough to make it current; no frame has to run first.
  EXPECT_EQ(EventSystem::current(), &old);

  fx.host.ResetForTesting();
  EXPECT_EQ(EventSystem::current(), nullptr);
  GameObject& second = GameObject::Create("EventSystem");
  EventSystem& fresh = second.Add<EventSystem>();
  EXPECT_EQ(EventSystem::current(), &fresh);
}

}  // namespace
}  // namespace host
