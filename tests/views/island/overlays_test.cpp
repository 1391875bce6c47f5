/*
 * Exercises the overlay layer on a test canvas: how overlays are made from templates, hung under a
 * holder for each scene object, placed on that object's box, drawn in order and removed. Most
 * tests start from an OverlayRig, create a building, ask the manager for an overlay and then step
 * frames, because placing, sorting and deferred destruction are checked after a frame has run. The
 * later tests cover single overlay kinds (progress bar, helicopter, title, entrance buttons) and
 * the shipped collection. That collection is registered statically, so the test that registers it
 * also clears it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "app/records/multiplier_properties.h"
#include "foundation/text/localization.h"
#include "host/render/sprite_renderer.h"
#include "host/ui/image.h"
#include "ui/ui_fixture.h"
#include "views/island/overlay_templates.h"
#include "views/island/overlays/overlay_kinds.h"
#include "views/island/overlays/overlay_manager.h"

namespace fernwake::views {
namespace {

using host::GameObject;
using ui::tweening::Tweener;

// The overlay canvas with its sorter, and scene objects to link overlays to.
struct OverlayRig {
  // The sorter and raycaster are added before the manager because it receives both pointers at
  // construction. All three sit on the same canvas object, which is also the parent of the
  // holders.
  OverlayRig() {
    sorter = &canvas.Add<OverlayLinkSorter>();
    raycaster = &canvas.Add<host::UiRaycaster>();
    manager = &canvas.Add<OverlayManager>(OverlayManagerParts{raycaster, sorter});
    manager->Initialize(nullptr, app::InputHandlerFlags::IslandOverlay);
  }
  // A building drawn as a 100 × 60 box around its position.
  GameObject& Building(const std::string& name, host::Vector3 position) {
    // With one pixel per unit and a centred pivot, the sprite's pixels are world units. A building
    // at (300, 200) therefore covers x 250 to 350 and y 170 to 230, and its holder can be compared
    // with plain numbers.
    GameObject& object = GameObject::Create(name);
    auto& renderer = object.Add<host::SpriteRendererComponent>();
    renderer.sprite = std::make_shared<host::Sprite>();
    renderer.sprite->rect = {0, 0, 100, 60};
    renderer.sprite->pivot = {0.5f, 0.5f};
    renderer.sprite->pixelsPerUnit = 1;
    object.transform().SetPosition(position);
    return object;
  }
  // The class name is also passed on as the second argument, and the error texts below quote that
  // same word, as in 'TitleOverlay'.
  std::shared_ptr<const host::TemplateBase> Template(std::string_view className) {
    return overlay_templates::MakeOverlayTemplate(className, std::string(className), nullptr);
  }

  // Must stay the first member: the canvas below is initialised by a call on it, and members are
  // built in the order they are declared. It is destroyed last for the same reason.
  ui::testing::UiFixture ui;
  GameObject& canvas = ui.Element("OverlayCanvas");
  OverlayLinkSorter* sorter = nullptr;
  host::UiRaycaster* raycaster = nullptr;
  OverlayManager* manager = nullptr;
};

// Two overlays on one building give one link in the sorter, not two, since the link belongs to the
// building's shared holder. Destroying the building has to take the holder, both overlays and the
// link with it.
TEST(Overlays, OverlaysOfOneObjectShareAHolderAndGoWithIt) {
  OverlayRig rig;
  GameObject& hut = rig.Building("Hut", {300, 200, 0});
  auto tpl = rig.Template("TitleOverlay");
  Overlay* first = rig.manager->CreateOverlay(hut, *tpl);
  Overlay* second = rig.manager->CreateOverlay(hut, *tpl);
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  host::GameObject* holder = first->gameObject().Parent();
  EXPECT_EQ(holder, second->gameObject().Parent());
  EXPECT_EQ("Overlay(Hut)", holder->name);
  EXPECT_EQ(&rig.canvas, holder->Parent());
  EXPECT_EQ(1u, rig.sorter->LinkCount());
  // On the box: centre and size.
  auto& rect = host::RectTransform::Ensure(*holder);
  EXPECT_FLOAT_EQ(300, rect.position().x);
  EXPECT_FLOAT_EQ(200, rect.position().y);
  EXPECT_FLOAT_EQ(100, rect.rect().width);
  EXPECT_FLOAT_EQ(60, rect.rect().height);

  // Taken while the objects still live: after the destruction the raw pointers can't be asked
  // anything, whereas these references turn false.
  host::Ref<Overlay> a(first), b(second);
  host::Ref<GameObject> h(holder);
  host::Destroy(hut);
  // Destroy is deferred, so nothing is expected to be gone until frames have run.
  rig.ui.fx.Step(2);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_FALSE(h);
  EXPECT_EQ(0u, rig.sorter->LinkCount());
}

// Drawing order follows height: a building with a smaller y counts as nearer, and its holder gets
// a higher sibling index, which draws it on top.
TEST(Overlays, AMovedBuildingTakesItsOverlaysAlongAndTheSorterReorders) {
  OverlayRig rig;
  GameObject& upper = rig.Building("Upper", {0, 5, 0});
  GameObject& lower = rig.Building("Lower", {0, 3, 0});
  auto tpl = rig.Template("TitleOverlay");
  GameObject* upperHolder = rig.manager->CreateOverlay(upper, *tpl)->gameObject().Parent();
  GameObject* lowerHolder = rig.manager->CreateOverlay(lower, *tpl)->gameObject().Parent();
  rig.ui.fx.Step();
  // The lower one is drawn after (on top of) the higher one.
  EXPECT_LT(upperHolder->SiblingIndex(), lowerHolder->SiblingIndex());

  // Upper drops from y 5 to -10, now below Lower at 3, so the two holders have to swap places in
  // the same frame that moves the holder.
  upper.transform().SetPosition({40, -10, 0});
  rig.ui.fx.Step();
  EXPECT_FLOAT_EQ(40, upperHolder->transform().position().x);
  EXPECT_FLOAT_EQ(-10, upperHolder->transform().position().y);
  EXPECT_GT(upperHolder->SiblingIndex(), lowerHolder->SiblingIndex());
  // The frame's sort has used up the mark. One that stayed set would mean sorting again without a
  // move.
  EXPECT_FALSE(rig.sorter->IsOrderDirty());
}

// A link whose object reports a change puts the holder on the object's box again, even where it
// leaves out the writes that would change nothing: each case changes one input behind the link's
// back, marks the object changed, and expects the holder back on the box.
TEST(Overlays, AChangedObjectPutsItsHolderBackOnItsBoxWhateverMoved) {
  // The change gets the rig, the building and its holder, so a case can disturb any of the three.
  // The four numbers are the holder's expected centre and size after the next frame.
  struct Case {
    const char* what;
    std::function<void(OverlayRig&, GameObject& hut, GameObject& holder)> change;
    float x, y, width, height;
  };
  // Only two cases change the expected box. The grown sprite gives 140 × 80, and a quarter turn
  // swaps 100 × 60 into 60 × 100, because the holder follows the upright box around the turned
  // sprite. In the others the holder must return to the original box, even after the canvas has
  // moved under it.
  const std::vector<Case> cases = {
      {"nothing", [](OverlayRig&, GameObject&, GameObject&) {}, 300, 200, 100, 60},
      {"the sprite grew in place",
       [](OverlayRig&, GameObject& hut, GameObject&) { hut.Get<host::SpriteRendererComponent>()->sprite->rect = {0, 0, 140, 80}; },
       300, 200, 140, 80},
      {"the holder was moved and resized",
       [](OverlayRig&, GameObject&, GameObject& holder) {
         auto& rect = host::RectTransform::Ensure(holder);
         rect.SetPosition({5, 6, 0});
         rect.SetSizeDelta({7, 8});
       },
       300, 200, 100, 60},
      {"the canvas moved",
       [](OverlayRig& rig, GameObject&, GameObject&) { rig.canvas.transform().SetPosition({-50, 30, 0}); },
       300, 200, 100, 60},
      {"the object turned",
       [](OverlayRig&, GameObject& hut, GameObject&) { hut.transform().SetRotation(host::Quaternion::Euler({0, 0, 90})); },
       300, 200, 60, 100},
  };
  // Each case gets its own rig, so a moved canvas or a turned building can't carry over into the
  // next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OverlayRig rig;
    GameObject& hut = rig.Building("Hut", {300, 200, 0});
    auto tpl = rig.Template("TitleOverlay");
    GameObject& holder = *rig.manager->CreateOverlay(hut, *tpl)->gameObject().Parent();
    // Settles the first placement, so that the change below disturbs a holder already on its box
    // instead of being covered by the initial positioning.
    rig.ui.fx.Step();
    c.change(rig, hut, holder);
    // The same position: only the changed mark, as a write of an unchanged placement leaves it.
    hut.transform().SetPosition({300, 200, 0});
    rig.ui.fx.Step();
    const auto& rect = host::RectTransform::Ensure(holder);
    // Compared with a tolerance because the turned case goes through a quaternion, whose sine and
    // cosine leave small rounding errors.
    EXPECT_NEAR(c.x, rect.position().x, 1e-3);
    EXPECT_NEAR(c.y, rect.position().y, 1e-3);
    EXPECT_NEAR(c.width, rect.rect().width, 1e-3);
    EXPECT_NEAR(c.height, rect.rect().height, 1e-3);
    // The link clears the mark once it has placed the holder; the next change can then be told
    // from this one.
    EXPECT_FALSE(hut.transform().hasChanged());
  }
}

// The banner is the canvas's child before any holder exists, yet must end up behind them all in
// the child list. Holders are put first, from the highest y to the lowest.
TEST(Overlays, TheSortLeavesOtherChildrenAfterTheHoldersInTheirOrder) {
  OverlayRig rig;
  GameObject& banner = GameObject::Create("LooseBanner", &rig.canvas);
  auto tpl = rig.Template("TitleOverlay");
  std::vector<GameObject*> holders;
  // Deliberately unsorted, so the order of creation can't pass for the sorted one: 2, 9, -4, 5 has
  // to come out as 9, 5, 2, -4.
  for (float y : {2.0f, 9.0f, -4.0f, 5.0f}) {
    GameObject& b = rig.Building("B" + std::to_string(static_cast<int>(y)), {0, y, 0});
    holders.push_back(rig.manager->CreateOverlay(b, *tpl)->gameObject().Parent());
  }
  // Called directly, so the order is checked without running a frame.
  rig.sorter->SortOverlayLinks();
  std::vector<std::string> order;
  for (GameObject* child : rig.canvas.Children()) order.push_back(child->name);
  EXPECT_EQ((std::vector<std::string>{"Overlay(B9)", "Overlay(B5)", "Overlay(B2)", "Overlay(B-4)", "LooseBanner"}), order);
  (void)banner;
  (void)holders;
}

// The sorter keeps the last order and sorts it again when links move: after every round of moves
// (ties of y among them), removals and additions, and a move of the canvas itself, the holders
// stand as a fresh sort of their world y (equal ones by the order of adding) puts them.
TEST(Overlays, ResortingAfterMovesGivesTheOrderOfAFreshSort) {
  OverlayRig rig;
  auto tpl = rig.Template("TitleOverlay");
  struct Linked {
    GameObject* building;
    GameObject* holder;
  };
  // Kept in the order of adding, since the stable sort below settles equal heights by it.
  std::vector<Linked> linked;
  int added = 0;
  // Names come from a counter that isn't lowered on removal: the first eight are B0 to B7, and the
  // one added after B3 has gone is B8, so no name stands for two buildings.
  auto add = [&](float y) {
    GameObject& b = rig.Building("B" + std::to_string(added), {0, y, 0});
    linked.push_back({&b, rig.manager->CreateOverlay(b, *tpl)->gameObject().Parent()});
    ++added;
  };
  for (float y : {3.0f, 1.0f, 4.0f, 1.0f, 5.0f, 9.0f, 2.0f, 6.0f}) add(y);
  // Sorts ascending and reads the result backwards, so the highest comes first and, among equals,
  // the one added last. As made, the heights 3, 1, 4, 1, 5, 9, 2, 6 give B5, B7, B4, B2, B0, B6,
  // B3, B1: the tie at 1 lists B3 before B1.
  auto expectFreshOrder = [&](const std::string& round) {
    rig.ui.fx.Step(2);
    std::vector<Linked> sorted = linked;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Linked& a, const Linked& b) {
      // Reads the holder's world height, not the building's, so the expectation also holds for
      // holders that hang under a moved canvas.
      return a.holder->transform().position().y < b.holder->transform().position().y;
    });
    std::vector<std::string> expected;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) expected.push_back("Overlay(" + it->building->name + ")");
    std::vector<std::string> order;
    for (GameObject* child : rig.canvas.Children()) order.push_back(child->name);
    // Drops children beyond the expected holders. The minimum keeps a list that is too short as it
    // is, so a missing holder shows up as a difference and isn't padded with empty names.
    order.resize(std::min(order.size(), expected.size()));
    EXPECT_EQ(expected, order) << round;
  };
  expectFreshOrder("as made");
  // Each pair is an index into the linked list and a new height. Rounds build on one another:
  // after the last, B1 is at 8, B0, B3 and B5 at 7.5, B2 and B6 at 4, B7 at 1 and B4 at -2, which
  // gives B1, B5, B3, B0, B6, B2, B7, B4.
  const std::vector<std::vector<std::pair<int, float>>> rounds = {
      {{0, 1.0f}},                          // onto a tie, added before both others
      {{5, 1.0f}, {7, 1.0f}},               // more of the tie, added after
      {{1, 8.0f}, {4, -2.0f}, {6, 4.0f}},   // across the whole order
      {{2, 4.0f}, {6, 4.0f}},               // moved without changing y
      {{0, 7.5f}, {3, 7.5f}, {5, 7.5f}},    // a new tie
  };
  for (size_t r = 0; r < rounds.size(); ++r) {
    for (const auto& [index, y] : rounds[r]) linked[static_cast<size_t>(index)].building->transform().SetPosition({0, y, 0});
    expectFreshOrder("round " + std::to_string(r));
  }
  // The building is destroyed through its entry before the entry is erased, and the entry must be
  // gone before the next check, which reads the holder of every entry left. The new building then
  // joins the tie at 7.5 and, as the last added, comes first in it.
  host::Destroy(*linked[3].building);
  linked.erase(linked.begin() + 3);
  add(7.5f);
  expectFreshOrder("one gone, one added");
  rig.canvas.transform().SetPosition({0, 100, 0});
  // Sends B0 from the tie at 7.5 to below B4 at -2, in the same frame as the canvas's own move.
  linked[0].building->transform().SetPosition({0, -3, 0});
  expectFreshOrder("the canvas moved");
}

// Each failure is reported in the log and as a null result, not as an exception, and differs in
// what it leaves behind under the holder.
TEST(Overlays, BadTemplatesAndLinksAreLogged) {
  OverlayRig rig;
  GameObject& hut = rig.Building("Hut", {0, 0, 0});
  // Builds an object with an Overlay but no RectTransform, without which it can't be laid out on
  // the canvas.
  const host::Template<Overlay> bare("Bare", []() -> Overlay& { return GameObject::Create("Bare").Add<Overlay>(); });
  EXPECT_EQ(nullptr, rig.manager->CreateOverlay(hut, bare));
  EXPECT_TRUE(rig.ui.fx.logs.Contains(host::LogLevel::Error, "'Bare' has no RectTransform"));
  // The building was linked even though its overlay failed, so a holder exists; it must have no
  // child.
  GameObject* holder = hut.Get<OverlayLink>()->OverlayParent() ? &hut.Get<OverlayLink>()->OverlayParent()->gameObject() : nullptr;
  ASSERT_NE(nullptr, holder);
  EXPECT_EQ(0u, holder->ChildCount());

  // The component is missing: logged, none, the instance stays.
  auto tpl = rig.Template("TitleOverlay");
  EXPECT_EQ(nullptr, rig.manager->CreateOverlay<ProgressOverlay>(hut, *tpl));
  EXPECT_TRUE(rig.ui.fx.logs.Contains(host::LogLevel::Error, "'TitleOverlay' lacks the requested component"));
  EXPECT_EQ(1u, holder->ChildCount());

  // Neither renderer nor collider: every positioning attempt says so, and the holder stays.
  GameObject& empty = GameObject::Create("Nothing");
  rig.manager->CreateOverlay(empty, *tpl);
  empty.transform().SetPosition({5, 5, 0});
  rig.ui.fx.Step();
  // Two reports are expected: one from linking the object, one from the frame after its move.
  size_t said = 0;
  for (const std::string& t : rig.ui.fx.logs.Texts(host::LogLevel::Error)) said += t.find("'Nothing' has neither") != std::string::npos;
  EXPECT_EQ(2u, said);
}

TEST(Overlays, SwitchingInteractionTogglesTheRaycasterAndTellsOncePerCall) {
  OverlayRig rig;
  std::vector<bool> told;
  // Declared after the list it writes to, so the subscription ends before the list goes.
  host::EventSubscription<bool> sub(rig.manager->InteractionEnabledChangedEvent, [&](bool e) { told.push_back(e); });
  EXPECT_EQ(app::InputHandlerFlags::IslandOverlay, rig.manager->Flags());
  rig.manager->DisableInput();
  rig.manager->DisableInput();
  EXPECT_TRUE(rig.manager->InteractionDisabled());
  EXPECT_FALSE(rig.raycaster->enabled());
  rig.manager->EnableInput();
  EXPECT_FALSE(rig.manager->InteractionDisabled());
  EXPECT_TRUE(rig.raycaster->enabled());
  // The second disabling changes nothing but is still told, so listeners have to cope with
  // repeated values.
  EXPECT_EQ((std::vector<bool>{false, false, true}), told);
}

TEST(Overlays, ShowAndRemoveWithAndWithoutATweener) {
  OverlayRig rig;
  GameObject& hut = rig.Building("Hut", {0, 0, 0});
  // Without a tweener: Show does not activate; Remove destroys at once.
  const host::Template<Overlay> plain("Plain", []() -> Overlay& {
    GameObject& o = GameObject::Create("Plain");
    host::RectTransform::Ensure(o);
    return o.Add<Overlay>();
  });
  Overlay* overlay = rig.manager->CreateOverlay(hut, plain);
  // Switched off first, or an overlay that was already active would hide whether Show activates
  // it.
  overlay->gameObject().SetActive(false);
  overlay->Show();
  EXPECT_FALSE(overlay->gameObject().activeSelf());
  host::Ref<Overlay> gone(overlay);
  overlay->Remove();
  // Accepts both outcomes, since a deferred destruction leaves the object in place but marked
  // until the frame ends.
  EXPECT_TRUE(!gone || gone->gameObject().IsDestroyPending());

  // With one: the remove animation plays backwards, then the overlay goes.
  auto tpl = rig.Template("TitleOverlay");
  Overlay* titled = rig.manager->CreateOverlay(hut, *tpl);
  titled->Show();
  rig.ui.fx.Step();
  host::Ref<Overlay> t(titled);
  titled->Remove();

  // The raw pointer is still good here because the removal waits for the reversed animation. After
  // the frames below only the reference may be asked.
  EXPECT_TRUE(titled->overlayParts.tweener->IsPlaybackReversed());
  rig.ui.fx.Step(3);
  EXPECT_FALSE(t);
}

// ---- kinds ----

TEST(Overlays, ProgressShowsFastForwardOnAFasterClock) {
  // The bar switches its icon, fill sprite and multiplier text as soon as the game clock's scale
  // changes; no frame is run between the change and the checks.
  OverlayRig rig;
  auto balance = app::PropertiesFileParser::ParsePropertyFileFormat("multipliers.none = 1\n");
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*balance)};
  app::GoldCostBuckets buckets{multipliers, {{5, 2}}};
  // Refuses every payment, so no speed-up can be bought and the clock alone decides what the bar
  // shows.
  struct Payment final : app::IUpspeedPayment {
    bool SpendUpspeedCurrency(const app::Currency&, foundation::CurrenciesSpentReason) override { return false; }
  } payment;
  app::NormalUpspeedableProcess process(rig.ui.timing, payment, buckets, 100, foundation::CurrenciesSpentReason::SpeedupBuild);

  GameObject& hut = rig.Building("Hut", {0, 0, 0});
  auto* overlay = rig.manager->CreateOverlay<ProgressOverlay>(hut, *rig.Template("ProgressOverlay"));
  ASSERT_NE(nullptr, overlay);
  overlay->Initialize(process, 40);
  EXPECT_FLOAT_EQ(40, overlay->parts.barRoot->anchoredPosition().y);
  EXPECT_FALSE(overlay->parts.fastForwardIcon->activeSelf());

  struct Case {
    double scale;
    bool fast;
    std::string times;
  };
  // Fast means strictly above 1. The text drops the fraction, so 1.5 reads as 1 while the icon
  // stays on. Ending with 1 checks that the fast look is also taken back.
  for (const Case& c : {Case{2, true, "2"}, Case{1.5, true, "1"}, Case{1, false, "1"}}) {
    SCOPED_TRACE(c.scale);
    rig.ui.timing.SetTimeScale(foundation::DeltaTimeType::Game, c.scale);
    EXPECT_EQ(c.fast, overlay->parts.fastForwardIcon->activeSelf());
    EXPECT_EQ(c.fast ? overlay->parts.fastForwardFillSprite : overlay->parts.defaultFillSprite,
              overlay->parts.filler->sprite());
    // Builds the expected text through the same localization key, so the test doesn't depend on
    // the wording of the translation.
    EXPECT_EQ(foundation::Localization::Format(foundation::Localization::Key("Xtimes"),
                                               {foundation::Localization::Literal(c.times)})
                  ->Translate(),
              overlay->parts.multiplierText->text());
  }
  // Destroyed, it no longer listens to the clock.
  host::DestroyNow(overlay->gameObject());
  rig.ui.timing.SetTimeScale(foundation::DeltaTimeType::Game, 3);
}

// The owner drops the process right after asking for the removal (a construction's end): the bar
// fades out on what it last showed and never reads the process again.
TEST(Overlays, AProgressBarFadingOutOutlivesItsProcess) {
  OverlayRig rig;
  auto balance = app::PropertiesFileParser::ParsePropertyFileFormat("multipliers.none = 1\n");
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*balance)};
  app::GoldCostBuckets buckets{multipliers, {{5, 2}}};
  struct Payment final : app::IUpspeedPayment {
    bool SpendUpspeedCurrency(const app::Currency&, foundation::CurrenciesSpentReason) override { return false; }
  } payment;
  // Held by pointer so that it can be destroyed while the overlay still exists.
  auto process = std::make_unique<app::NormalUpspeedableProcess>(rig.ui.timing, payment, buckets, 100,
                                                                 foundation::CurrenciesSpentReason::SpeedupBuild);
  GameObject& hut = rig.Building("Hut", {0, 0, 0});
  auto* overlay = rig.manager->CreateOverlay<ProgressOverlay>(hut, *rig.Template("ProgressOverlay"));
  ASSERT_NE(nullptr, overlay);
  overlay->Initialize(*process);
  overlay->Show();
  rig.ui.fx.Step(30);
  ASSERT_TRUE(overlay->HoldsProcess());
  overlay->Remove();
  // The process is let go within Remove itself, before any frame, which is what allows the owner
  // to drop it on the next line.
  EXPECT_FALSE(overlay->HoldsProcess());
  process.reset();
  rig.ui.fx.Step(30);
  // A clock change would reach a bar that still listened and send it to the process that has gone.
  // The second call puts the normal speed back.
  rig.ui.timing.SetTimeScale(foundation::DeltaTimeType::Game, 2);
  rig.ui.timing.SetTimeScale(foundation::DeltaTimeType::Game, 1);
}

// The crate's fall runs on its own delay, apart from the flight: the sequence completes and the
// helicopter is already leaving while the crate is still on its way.
TEST(Overlays, TheHelicopterDropsItsCrateAfterRealSeconds) {
  OverlayRig rig;
  GameObject& habitat = rig.Building("Habitat", {0, 0, 0});
  auto* heli = rig.manager->CreateOverlay<HelicopterOverlay>(habitat, *rig.Template("HelicopterOverlay"));
  ASSERT_NE(nullptr, heli);
  int dropped = 0, completed = 0;
  heli->HelicopterCrateDroppedEvent.Subscribe([&] { ++dropped; });
  heli->HelicopterSequenceCompletedEvent.Subscribe([&] { ++completed; });
  heli->Show();
  EXPECT_EQ(HelicopterState::Arriving, heli->State());
  EXPECT_TRUE(heli->parts.fullPayloadObject->activeSelf());
  EXPECT_FALSE(heli->parts.emptyPayloadObject->activeSelf());
  EXPECT_FALSE(heli->parts.crateObject->activeSelf());
  rig.ui.fx.Step(3);  // the stand-in tweens end at once
  EXPECT_EQ(HelicopterState::Leaving, heli->State());
  EXPECT_TRUE(heli->parts.crateObject->activeSelf());
  EXPECT_TRUE(heli->parts.emptyPayloadObject->activeSelf());
  EXPECT_FALSE(heli->parts.fullPayloadObject->activeSelf());
  EXPECT_EQ(1, completed);
  EXPECT_EQ(0, dropped);  // leaving does not wait for the crate
  // The two runs bracket the delay: nothing has dropped 1.5 seconds after the frames above, and by
  // 2.5 seconds it has happened exactly once.
  rig.ui.fx.Run(1.5);
  EXPECT_EQ(0, dropped);
  rig.ui.fx.Run(1.0);
  EXPECT_EQ(1, dropped);
  EXPECT_FALSE(heli->parts.crateObject->activeSelf());
}

TEST(Overlays, TitleShowsOnlyTheTextsItHas) {
  OverlayRig rig;
  GameObject& hut = rig.Building("Hut", {0, 0, 0});
  auto* title = rig.manager->CreateOverlay<TitleOverlay>(hut, *rig.Template("TitleOverlay"));
  using foundation::Localization;
  // A null boost text hides the boost's whole container, not just its label.
  title->Initialize(Localization::Literal("Hut"), Localization::Literal(""), nullptr);
  EXPECT_EQ("Hut", title->parts.title->text());
  EXPECT_FALSE(title->parts.subtitle->gameObject().activeSelf());
  EXPECT_FALSE(title->parts.boostContainer->activeSelf());
  // Initialising the same overlay again has to switch back on what the first call hid, so
  // visibility must be set both ways.
  title->Initialize(Localization::Literal("Hut"), Localization::Literal("Level 2"), Localization::Literal("+10%"));
  EXPECT_TRUE(title->parts.subtitle->gameObject().activeSelf());
  EXPECT_EQ("+10%", title->parts.boostText->text());
}

TEST(Overlays, TheShippedManifestBuildsEveryType) {
  ui::testing::UiFixture ui;
  host::AssetStore::Main().LoadFolder();
  OverlayAssetCollection overlays;
  GridTileIconAssetCollection icons;
  overlay_templates::LoadShippedCollections(overlays, icons, host::AssetStore::Main());
  // Registers the collection for the static GetAsset used below, which takes only a type and no
  // collection.
  overlays.Initialize();
  EXPECT_EQ(12u, overlays.Assets().size());
  // Walks the enum's own values, so a type added without a template in the manifest fails here
  // under its name.
  for (const auto& [name, type] : foundation::EnumInfo<OverlayType>::Values) {
    SCOPED_TRACE(std::string(name));
    auto tpl = OverlayAssetCollection::GetAsset(type);
    ASSERT_TRUE(tpl);
    auto& root = host::TemplateInstancer::Instantiate(*tpl, &ui.canvasObject);
    EXPECT_NE(nullptr, root.gameObject().Get<Overlay>());
  }
  EXPECT_EQ(0u, ui.fx.logs.Count(host::LogLevel::Error));
  // The registration is static and would outlive the local collection. The entrance test below
  // also counts on none being registered.
  OverlayAssetCollection::ResetForTesting();
}

}  // namespace
}  // namespace fernwake::views

namespace fernwake::views {
namespace {

// Stands in for the entrance and records each request to show or hide its buttons, repeats
// included.
class TestEntrance final : public island::IZooEntranceBuilding {
 public:
  void UpdateZooEntranceButtonOverlay(bool visible) override { shown.push_back(visible); }
  std::vector<bool> shown;
};

TEST(Overlays, TheEntranceButtonsOpenTheEntrancePopupOnTheirTab) {
  OverlayRig rig;
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  TestEntrance entrance;
  GameObject& gate = rig.Building("Entrance", {0, 0, 0});
  // Asking by type goes through the registered collection, unlike the call below, which hands over
  // a template.
  auto* row = rig.manager->CreateOverlay<ZooEntranceButtonsOverlay>(gate, OverlayType::EntranceButtons);
  EXPECT_EQ(nullptr, row);  // no collection registered: logged, none
  row = rig.manager->CreateOverlay<ZooEntranceButtonsOverlay>(gate, *rig.Template("ZooEntranceButtonsOverlay"));
  ASSERT_NE(nullptr, row);
  EXPECT_NE(nullptr, row->InfoButtonMaskTransform());
  row->Initialize(popups, entrance);

  row->OnStyleButtonClicked();
  // The cast yields null if another kind of request is on top, which the next check turns into a
  // failure.
  auto request = std::dynamic_pointer_cast<island::ZooEntrancePopupRequest>(popups.TopPopupRequest());
  ASSERT_NE(nullptr, request);
  EXPECT_EQ(island::ZooEntranceTabType::Style, request->TabToOpen());
  EXPECT_EQ(&entrance, request->Building());
  EXPECT_TRUE(request->Enqueue());
  EXPECT_TRUE(request->Dismissable());
  EXPECT_TRUE(request->ShowModalBackground());
  // Opening the popup asks the entrance to hide its button row.
  EXPECT_EQ((std::vector<bool>{false}), entrance.shown);

  row->OnInventoryButtonClicked();
  // The second click asks for hiding again, though nothing has shown the row in between.
  EXPECT_EQ((std::vector<bool>{false, false}), entrance.shown);
}

TEST(Overlays, AnEntranceRequestForgetsABuildingThatWent) {
  // Held by pointer so that the building can go before the request that refers to it.
  auto entrance = std::make_unique<TestEntrance>();
  island::ZooEntrancePopupRequest request(*entrance);
  // Made without a tab, the request holds an empty optional and not some default tab.
  EXPECT_FALSE(request.TabToOpen().has_value());
  EXPECT_EQ(entrance.get(), request.Building());
  entrance.reset();
  // The request doesn't own the building. Once it is destroyed the request answers null instead of
  // a stale pointer, so callers have to check before use.
  EXPECT_EQ(nullptr, request.Building());
}

}  // namespace
}  // namespace fernwake::views
