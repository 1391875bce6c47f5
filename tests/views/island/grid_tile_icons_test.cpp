/*
 * Checks which one of a building's overlay icons is visible as icons are set and removed and as
 * the game mode, overlay input and the hidden-tiles flag change. A rig puts a real icon manager on
 * a building, feeds it templates of known priorities, and lets tests drive it through the same
 * switches. The manager first picks a current icon by priority and slot order, and then decides
 * whether that icon may show, so a current icon can be hidden. Later tests look at the tweener,
 * activation counts, removal and a few special icon kinds. The template collection and the
 * hidden-tiles flag are static state, which the rig resets so that cases do not affect each other.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/render/sprite_renderer.h"
#include "ui/ui_fixture.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/isometric_grid_view.h"
#include "views/island/overlay_templates.h"

namespace fernwake::views {
namespace {

using host::GameObject;
using island::GamePlayMode;
using T = GridTileIconType;

class TestModeManager final : public island::IGameplayModeManager {
 public:
  GamePlayMode ActiveMode() const override { return mode; }
  void Set(GamePlayMode m) {
    // Stored before the event is raised, so a handler that asks ActiveMode() while handling it
    // already gets the new mode.
    mode = m;
    ActiveModeChangedEvent.Raise(m);
  }
  GamePlayMode mode = GamePlayMode::Normal;
};

// A building that carries icons, on an overlay canvas, with one template per test type. The
// priorities: Demolish, MissingRoad and NoEmployees 5; NoFood 10; VisitorQuestAvailable 20;
// UpgradeArrow a level icon of 1; XYAmount 3.
struct IconRig {
  IconRig() {
    // The flag is static and outlives a rig, so it is cleared on the way in as well as in the
    // destructor; a case that ends with tiles hidden would otherwise change the next one.
    IsometricGridView::ResetTilesHiddenForTesting();
    auto add = [&](T type, std::string_view kind, int priority) {
      icons.Assets().emplace_back(type, overlay_templates::MakeIconTemplate(kind, std::string(foundation::EnumExtensions::EnumName(type)), priority, nullptr));
    };
    add(T::Demolish, "ButtonGridTileIcon", 5);
    add(T::MissingRoad, "ButtonGridTileIcon", 5);
    add(T::NoEmployees, "ButtonGridTileIcon", 5);
    add(T::NoFood, "ButtonGridTileIcon", 10);
    add(T::VisitorQuestAvailable, "ButtonGridTileIcon", 20);
    add(T::UpgradeArrow, "LevelGridTileIcon", 1);
    add(T::XYAmount, "XYAmountButtonGridTileIcon", 3);
    add(T::MultiTapCollect, "ButtonGridTileIcon", 5);  // of the wrong class for its setter
    icons.Initialize();
    sorter = &canvas.Add<OverlayLinkSorter>();
    overlays = &canvas.Add<OverlayManager>(OverlayManagerParts{nullptr, sorter});
    auto& renderer = building.Add<host::SpriteRendererComponent>();
    (void)renderer;
    manager = &building.Add<GridTileIconManager>();
    manager->Initialize(*overlays, &modes);
  }
  ~IconRig() {
    // Templates that a test added through the static AddAsset go here too, which is why a test
    // looping over rigs adds its own again for each case.
    GridTileIconAssetCollection::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
  }

  // Gives null when the type has no template or its template makes another class. For a type that
  // is already set it returns the existing icon and ignores the new mask.
  ButtonGridTileIcon* Set(T type, GamePlayMode mask = GamePlayMode::Normal) {
    return manager->SetIcon<ButtonGridTileIcon>(type, mask);
  }
  // The types whose icons count as showing, in the walk's order.
  std::vector<T> Showing() const {
    std::vector<T> out;
    for (const auto& [name, type] : foundation::EnumInfo<T>::Values) {
      // GetIcon gives null for a type that is not set on this building, so the walk can visit the
      // whole enum.
      GridTileIcon* icon = manager->GetIcon(type);
      if (icon != nullptr && icon->IsShowing()) out.push_back(type);
    }
    return out;
  }

  // Members are initialised in the order they are declared, and the canvas initialiser calls
  // ui.Element, so ui has to stay above it.
  ui::testing::UiFixture ui;
  GridTileIconAssetCollection icons;
  TestModeManager modes;
  GameObject& canvas = ui.Element("OverlayCanvas");
  GameObject& building = GameObject::Create("Building");
  OverlayLinkSorter* sorter = nullptr;
  OverlayManager* overlays = nullptr;
  GridTileIconManager* manager = nullptr;
};

// One step of a refresh scenario.
struct Step {
  // The enumerators live inside Step, so the free functions Mode, Interaction and TilesHidden
  // below can share their names: in the tables Mode(...) builds a step, while Step::Mode is its
  // kind.
  enum Kind { Set, Remove, Mode, Interaction, TilesHidden } kind;
  T type = T::None;
  GamePlayMode mode = GamePlayMode::Normal;  // Set: the mask; Mode: the new mode
  bool on = false;
};
Step SetIcon(T t, GamePlayMode mask = GamePlayMode::Normal) { return {Step::Set, t, mask}; }
// The mode keeps its default here and is not read for a removal.
Step RemoveIcon(T t) { return {Step::Remove, t}; }
Step Mode(GamePlayMode m) { return {Step::Mode, T::None, m}; }
Step Interaction(bool on) { return {Step::Interaction, T::None, GamePlayMode::Normal, on}; }
Step TilesHidden(bool on) { return {Step::TilesHidden, T::None, GamePlayMode::Normal, on}; }

constexpr GamePlayMode NormalAndFeed = GamePlayMode::Normal | GamePlayMode::FeedMode;

TEST(GridTileIcons, TheRefreshShowsTheOneIconAllowed) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // Kept apart from current because the two can differ: an icon can win on priority and still be
    // barred from showing by the mode, the input switch or the hidden tiles.
    std::optional<T> shown;  // none: nothing shows
    T current;
  };
  // Two rules explain most rows. Equal priorities go to the earlier slot: Demolish takes the first
  // slot and MissingRoad the second, removing Demolish frees the first, NoEmployees lands there
  // and wins the tie at 5. Priority is settled before visibility: in feed mode NoFood (10) stays
  // current though its mask bars it, and Demolish (5) does not step in although its mask would let
  // it. Likewise Demolish (5) beats UpgradeArrow (1) under hidden tiles, so neither shows.
  const Case cases[] = {
      {"equal priorities: the first set wins", {SetIcon(T::Demolish), SetIcon(T::MissingRoad)}, T::Demolish, T::Demolish},
      {"the winner removed, the other shows", {SetIcon(T::Demolish), SetIcon(T::MissingRoad), RemoveIcon(T::Demolish)},
       T::MissingRoad, T::MissingRoad},
      {"a higher priority takes over", {SetIcon(T::Demolish), SetIcon(T::NoFood)}, T::NoFood, T::NoFood},
      {"a lower priority waits", {SetIcon(T::NoFood), SetIcon(T::Demolish)}, T::NoFood, T::NoFood},
      {"a new icon takes the slot freed last, and wins the tie from there",
       {SetIcon(T::Demolish), SetIcon(T::MissingRoad), RemoveIcon(T::Demolish), SetIcon(T::NoEmployees)},
       T::NoEmployees, T::NoEmployees},
      {"feed mode hides a Normal icon and nothing replaces it",
       {SetIcon(T::NoFood), SetIcon(T::Demolish, NormalAndFeed), Mode(GamePlayMode::FeedMode)}, std::nullopt, T::NoFood},
      {"feed mode keeps an icon that may show in it",
       {SetIcon(T::NoFood, NormalAndFeed), SetIcon(T::Demolish), Mode(GamePlayMode::FeedMode)}, T::NoFood, T::NoFood},
      {"back to Normal the current icon shows again",
       {SetIcon(T::NoFood), Mode(GamePlayMode::FeedMode), Mode(GamePlayMode::Normal)}, T::NoFood, T::NoFood},
      {"no mode is contained only in a mask of none", {SetIcon(T::NoFood), Mode(GamePlayMode::None)}, std::nullopt, T::NoFood},
      {"set while overlay input is off: hidden", {Interaction(false), SetIcon(T::NoFood)}, std::nullopt, T::NoFood},
      {"input back on: the current icon shows", {Interaction(false), SetIcon(T::NoFood), Interaction(true)}, T::NoFood,
       T::NoFood},
      {"tiles hidden hide an ordinary icon", {SetIcon(T::NoFood), TilesHidden(true)}, std::nullopt, T::NoFood},
      {"tiles shown again", {SetIcon(T::NoFood), TilesHidden(true), TilesHidden(false)}, T::NoFood, T::NoFood},
      {"a level icon shows while tiles are hidden", {TilesHidden(true), SetIcon(T::UpgradeArrow)}, T::UpgradeArrow,
       T::UpgradeArrow},
      {"an outranked icon does not show while tiles are hidden, even when it could",
       {TilesHidden(true), SetIcon(T::UpgradeArrow), SetIcon(T::Demolish)}, std::nullopt, T::Demolish},
      {"removing what is not set changes nothing", {SetIcon(T::Demolish), RemoveIcon(T::NoFood)}, T::Demolish, T::Demolish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IconRig rig;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Set:
          // The class asked for has to match what the template makes, or the setter returns null;
          // the rig gives UpgradeArrow a level icon and the other types in this table a button
          // icon.
          if (s.type == T::UpgradeArrow) {
            ASSERT_NE(nullptr, rig.manager->SetIcon<LevelGridTileIcon>(s.type, s.mode));
          } else {
            ASSERT_NE(nullptr, rig.Set(s.type, s.mode));
          }
          break;
        case Step::Remove: rig.manager->RemoveIcon(s.type); break;
        case Step::Mode: rig.modes.Set(s.mode); break;
        case Step::Interaction: s.on ? rig.overlays->EnableInput() : rig.overlays->DisableInput(); break;
        case Step::TilesHidden: IsometricGridView::SetTilesHidden(s.on); break;
      }
    }
    // Lets the show and hide animations end; an icon that is being hidden stays active until then,
    // which the activity check below depends on.
    rig.ui.fx.Step(2);
    // The whole list is compared, so a second icon showing beside the expected one fails as well.
    EXPECT_EQ(c.shown ? std::vector<T>{*c.shown} : std::vector<T>{}, rig.Showing());
    // Holds for the rows that show nothing too, since hiding the current icon does not unset it.
    ASSERT_NE(nullptr, rig.manager->CurrentIcon());
    EXPECT_EQ(rig.manager->GetIcon(c.current), rig.manager->CurrentIcon());
    // Whatever is not showing is inactive once its hide animation is over.
    for (const auto& [name, type] : foundation::EnumInfo<T>::Values) {
      GridTileIcon* icon = rig.manager->GetIcon(type);
      if (icon != nullptr && !icon->IsShowing()) {
        EXPECT_FALSE(icon->gameObject().activeSelf()) << name;
      }
    }
  }
}

TEST(GridTileIcons, TheLoserPlaysItsHideAnimationAndTheWinnerItsShow) {
  IconRig rig;
  ButtonGridTileIcon* low = rig.Set(T::Demolish);
  // Ends the first icon's show, so whatever its tweener plays afterwards comes from the takeover.
  rig.ui.fx.Step(2);
  ButtonGridTileIcon* high = rig.Set(T::NoFood);
  // A hide is the show's tweener played backwards, so IsPlaying alone does not tell the two apart
  // and the direction is checked as well.
  EXPECT_TRUE(low->overlayParts.tweener->IsPlaying());
  EXPECT_TRUE(low->overlayParts.tweener->IsPlaybackReversed());
  EXPECT_TRUE(high->overlayParts.tweener->IsPlaying());
  EXPECT_FALSE(high->overlayParts.tweener->IsPlaybackReversed());
  // The outranked icon is still set.
  EXPECT_TRUE(rig.manager->IsShowingIcon(T::Demolish));
  // Setting a type again gives the first icon, its mask unchanged.
  EXPECT_EQ(low, rig.Set(T::Demolish, GamePlayMode::FeedMode));
  EXPECT_EQ(GamePlayMode::Normal, low->GameplayModeMask());
}

// Counts the switches of the object it is on.
class EnableProbe final : public host::Behaviour {
 public:
  // Becoming active on creation counts as the first enable. An icon left alone after that reads 1
  // and 0, one switched off reads 1 and 1, and one switched off and on again would read 2 enables.
  int enables = 0;
  int disables = 0;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// A button icon that carries a probe, with or without a tweener.
OverlayTemplatePtr ProbeTemplate(const std::string& name, int priority, bool tweened) {
  // The lambda runs when the template makes an icon, after this function has returned, so it
  // captures its values by copy.
  return std::make_shared<const host::Template<GridTileIcon>>(name, [name, priority, tweened]() -> GridTileIcon& {
    GameObject& root = GameObject::Create(name);
    host::RectTransform& rect = host::RectTransform::Ensure(root);
    root.Add<EnableProbe>();
    // Without a tweener the part is null, so code that plays an animation has to cope with its
    // absence.
    OverlayParts parts{tweened ? host::Ref<ui::tweening::Tweener>(&root.Add<ui::tweening::Tweener>()) : nullptr, &rect};
    return root.Add<ButtonGridTileIcon>(std::move(parts), GridTileIconParts{priority});
  });
}

// A new icon the refresh shows at once stays active as made (one enable, no disable) and plays
// its show; any other new icon is switched off at once, whatever it lost to.
TEST(GridTileIcons, ANewIconIsSwitchedOffOnlyWhenItDoesNotShowAtOnce) {
  // Types for which the rig registers no template, so the probe templates can be bound to them.
  constexpr T Probe5 = T::HabitatEmpty, Probe10 = T::NoPower, Untweened = T::BuildingReady;
  struct Case {
    const char* name;
    std::vector<Step> before;
    T probe;
    bool current;  // the refresh chose it
    bool shown;    // and showed it
    bool active;
  };
  // The freed-slot rows differ only in which slot opens up. After Demolish goes, the probe takes
  // the first slot, ahead of MissingRoad, and wins the tie at 5; after MissingRoad goes, it takes
  // the second, behind Demolish, and loses. In the input, mode and tiles rows the probe is
  // current, yet is switched off because it may not show.
  const Case cases[] = {
      {"alone", {}, Probe5, true, true, true},
      {"ties an earlier icon", {SetIcon(T::Demolish)}, Probe5, false, false, false},
      {"outranks an earlier icon", {SetIcon(T::Demolish)}, Probe10, true, true, true},
      {"outranked by an earlier icon", {SetIcon(T::NoFood)}, Probe5, false, false, false},
      {"in a freed slot before an icon it ties", {SetIcon(T::Demolish), SetIcon(T::MissingRoad), RemoveIcon(T::Demolish)},
       Probe5, true, true, true},
      {"in a freed slot after an icon it ties", {SetIcon(T::Demolish), SetIcon(T::MissingRoad), RemoveIcon(T::MissingRoad)},
       Probe5, false, false, false},
      {"overlay input off", {Interaction(false)}, Probe10, true, false, false},
      {"a mode its mask leaves out", {Mode(GamePlayMode::FeedMode)}, Probe10, true, false, false},
      {"tiles hidden", {TilesHidden(true)}, Probe10, true, false, false},
      // Its show leaves the active state alone, as it always did.
      {"without a tweener", {}, Untweened, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IconRig rig;
    GridTileIconAssetCollection::AddAsset(Probe5, ProbeTemplate("Probe5", 5, true));
    GridTileIconAssetCollection::AddAsset(Probe10, ProbeTemplate("Probe10", 10, true));
    GridTileIconAssetCollection::AddAsset(Untweened, ProbeTemplate("Untweened", 5, false));
    for (const Step& s : c.before) {
      switch (s.kind) {
        case Step::Set: ASSERT_NE(nullptr, rig.Set(s.type, s.mode)); break;
        case Step::Remove: rig.manager->RemoveIcon(s.type); break;
        case Step::Mode: rig.modes.Set(s.mode); break;
        case Step::Interaction: s.on ? rig.overlays->EnableInput() : rig.overlays->DisableInput(); break;
        case Step::TilesHidden: IsometricGridView::SetTilesHidden(s.on); break;
      }
    }
    // No frame is stepped between this call and the checks, so they see what the refresh did
    // inside SetIcon itself.
    ButtonGridTileIcon* icon = rig.Set(c.probe);
    ASSERT_NE(nullptr, icon);
    const EnableProbe* probe = icon->gameObject().Get<EnableProbe>();
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ(c.shown, icon->IsShowing());
    EXPECT_EQ(c.current, rig.manager->CurrentIcon() == icon);
    EXPECT_EQ(c.active, icon->gameObject().activeSelf());
    // The same for every row: a value of 2 would mean the icon had been switched off and on again
    // while it was being set.
    EXPECT_EQ(1, probe->enables);
    EXPECT_EQ(c.active ? 0 : 1, probe->disables);
    // The untweened row has no tweener to ask, and an icon that did not show has no show to play.
    if (ui::tweening::Tweener* tweener = icon->overlayParts.tweener.get(); tweener != nullptr && c.shown) {
      EXPECT_TRUE(tweener->IsPlaying());
      EXPECT_FALSE(tweener->IsPlaybackReversed());
    }
  }
}

TEST(GridTileIcons, AModeChangeRestartsTheShowOfAnIconThatMayStillShow) {
  IconRig rig;
  ButtonGridTileIcon* icon = rig.Set(T::NoFood, NormalAndFeed);
  rig.ui.fx.Step(2);
  // Makes sure the first show is over; otherwise the playing tweener seen after the mode change
  // could still be the old one.
  ASSERT_FALSE(icon->overlayParts.tweener->IsPlaying());
  rig.modes.Set(GamePlayMode::FeedMode);
  EXPECT_TRUE(icon->IsShowing());
  EXPECT_TRUE(icon->overlayParts.tweener->IsPlaying());
  EXPECT_FALSE(icon->overlayParts.tweener->IsPlaybackReversed());
}

// Hides and shows that cut each other short, with or without frames between them: once the
// animations are over the icon is where the last call asked, so no end handler of an earlier
// animation is left to act on it.
TEST(GridTileIcons, AHideOrShowCutShortLeavesTheIconAsTheLastCallAsked) {
  struct Case {
    const char* what;
    std::vector<bool> interaction;  // each switch of the overlays' interaction, in order
    // When false, the switches follow each other at once and every new animation interrupts the
    // one before; when true, each has ended before the next switch.
    bool framesBetween;
    bool showing;
  };
  const Case cases[] = {
      {"hidden, shown again before the hide ended", {false, true}, false, true},
      {"hidden and shown twice over", {false, true, false, true}, false, true},
      {"shown again, then hidden before the show ended", {false, true, false}, false, false},
      {"hidden, shown, hidden, each to its end", {false, true, false}, true, false},
      {"hidden and shown, each to its end", {false, true}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IconRig rig;
    ButtonGridTileIcon* icon = rig.Set(T::NoFood);
    rig.ui.fx.Step(2);
    for (bool on : c.interaction) {
      if (on) {
        rig.overlays->EnableInput();
      } else {
        rig.overlays->DisableInput();
      }
      if (c.framesBetween) rig.ui.fx.Step(3);
    }
    // Gives the last animation time to end, since the icon goes inactive at the end of a hide and
    // not at its start. A leftover end handler from an interrupted hide would also act by now and
    // switch a shown icon off.
    rig.ui.fx.Step(3);
    EXPECT_EQ(c.showing, icon->IsShowing());
    EXPECT_EQ(c.showing, icon->gameObject().activeSelf());
    EXPECT_FALSE(icon->overlayParts.tweener->IsPlaying());
    // A later show still plays and ends with the icon up.
    rig.overlays->EnableInput();
    // For rows that ended hidden this plays a fresh show; for the others input was on already, and
    // the icon just has to stay up.
    rig.ui.fx.Step(3);
    EXPECT_TRUE(icon->IsShowing());
    EXPECT_TRUE(icon->gameObject().activeSelf());
  }
}

TEST(GridTileIcons, TheVisitorQuestBalloonStaysBetweenNormalAndTheQuestMode) {
  IconRig rig;
  // The mask holds both modes, so the icon may stay visible across the switch. Unlike NoFood going
  // from Normal to feed mode, it must not restart its show.
  ButtonGridTileIcon* balloon = rig.Set(T::VisitorQuestAvailable, GamePlayMode::Normal | GamePlayMode::VisitorQuestMode);
  rig.ui.fx.Step(2);
  rig.modes.Set(GamePlayMode::VisitorQuestMode);
  EXPECT_FALSE(balloon->overlayParts.tweener->IsPlaying());  // no replay
  // Outside the mask, so the balloon is hidden as an ordinary icon would be.
  rig.modes.Set(GamePlayMode::BuildMode);
  EXPECT_FALSE(balloon->IsShowing());
}

TEST(GridTileIcons, AnIconOfTheWrongClassGivesNoneAndLeavesNothingBehind) {
  IconRig rig;
  rig.Set(T::Demolish);
  GridTileIcon* before = rig.manager->CurrentIcon();
  // The template carries a plain button icon; the setter asks for the multi-tap kind.
  EXPECT_EQ(nullptr, rig.manager->SetIcon<MultiTapCollectGridTileIcon>(T::MultiTapCollect, GamePlayMode::Normal));
  // The fragment stops before the class name, so the spelling of that name is not checked.
  EXPECT_TRUE(rig.ui.fx.logs.Contains(host::LogLevel::Error,
                                      "The template of the icon type MultiTapCollect is not a "));
  // IsShowingIcon asks whether the type is set, not whether it is visible: an outranked icon gives
  // true as well. False here means the failed icon was not registered.
  EXPECT_FALSE(rig.manager->IsShowingIcon(T::MultiTapCollect));
  EXPECT_EQ(before, rig.manager->CurrentIcon());
  // The holder is the parent of this building's icons. Its one child is the Demolish icon, so the
  // object made from the mismatched template is not left under it.
  host::GameObject& holder = rig.building.Get<OverlayLink>()->OverlayParent()->gameObject();
  EXPECT_EQ(1u, holder.ChildCount());
  // A type without a template also gives none.
  EXPECT_EQ(nullptr, rig.Set(T::BreedingReady));
}

TEST(GridTileIcons, RemovingPlaysTheRemovalAndDestroys) {
  IconRig rig;
  ButtonGridTileIcon* shown = rig.Set(T::NoFood);
  ButtonGridTileIcon* hidden = rig.Set(T::Demolish);
  rig.ui.fx.Step(2);
  // Refs turn false once their object is destroyed, which the raw pointers cannot report.
  host::Ref<ButtonGridTileIcon> a(shown), b(hidden);
  // The hidden icon has to go first. If NoFood went first, Demolish would become the winner and
  // start to show, and its removal would no longer be that of an inactive icon.
  rig.manager->RemoveIcon(T::Demolish);  // inactive: at once
  rig.manager->RemoveIcon(T::NoFood);    // active: after its animation
  EXPECT_TRUE(a);
  rig.ui.fx.Step(3);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(nullptr, rig.manager->CurrentIcon());
}

TEST(GridTileIcons, KindsShowWhatTheyAreGiven) {
  IconRig rig;
  auto* xy = rig.manager->SetIcon<XYAmountButtonGridTileIcon>(T::XYAmount, GamePlayMode::Normal);
  ASSERT_NE(nullptr, xy);
  int clicked = 0;
  xy->Initialize(3, 7, nullptr, false, [&] { ++clicked; });
  EXPECT_EQ("3/7", xy->parts.amountText->text());
  // Unlike the level icon, this kind is hidden along with the tiles.
  EXPECT_FALSE(xy->ShowWhileTilesHidden());
  xy->OnClicked();
  EXPECT_EQ(1, clicked);
}

}  // namespace
}  // namespace fernwake::views

namespace fernwake::views {
namespace {

class TestProfitModule final : public island::IProfitBuildingModule {
 public:
  float CurrentProfitPercentFraction() const override { return fraction; }
  // Changing the fraction raises nothing by itself; the test raises the event to make the icon
  // read it.
  float fraction = 0.25f;
};

TEST(GridTileIcons, ThePartialEntranceProfitFollowsItsModuleOnce) {
  IconRig rig;
  rig.icons.Assets().clear();
  GridTileIconAssetCollection::AddAsset(
      T::ZooEntranceProfitPartial,
      overlay_templates::MakeIconTemplate("ZooEntranceCollectPartialGridTileIcon", "Partial", 20, nullptr));
  auto* icon = rig.manager->SetIcon<ZooEntranceCollectPartialGridTileIcon>(T::ZooEntranceProfitPartial, GamePlayMode::Normal);
  ASSERT_NE(nullptr, icon);
  TestProfitModule module;
  icon->Initialize(module, nullptr);
  icon->Initialize(module, nullptr);  // again: still one subscription
  EXPECT_EQ(1u, module.AvailableProfitChangedEvent.Count());
  // The fill is already right after Initialize, before any event was raised.
  EXPECT_FLOAT_EQ(0.25f, icon->profitFillImage->fillAmount());
  module.fraction = 0.75f;
  module.AvailableProfitChangedEvent.Raise();
  EXPECT_FLOAT_EQ(0.75f, icon->profitFillImage->fillAmount());
  // Destroys the icon at once, so the count can be read on the next line. It also ends the
  // subscription while the module still exists: module is declared after rig and so is destroyed
  // before it.
  host::DestroyNow(icon->gameObject());
  EXPECT_EQ(0u, module.AvailableProfitChangedEvent.Count());
}

TEST(GridTileIcons, TheOpeningBannerOutlivesItsHolderAndEndsItsCelebration) {
  IconRig rig;
  GridTileIconAssetCollection::AddAsset(
      T::OpeningBanner, overlay_templates::MakeIconTemplate("OpeningBannerGridTileIcon", "OpeningBanner", 100, nullptr));
  auto* banner = rig.manager->SetIcon<OpeningBannerGridTileIcon>(T::OpeningBanner, GamePlayMode::Normal);
  ASSERT_NE(nullptr, banner);
  int tapped = 0;
  banner->Initialize(true, [&] { ++tapped; });
  rig.ui.fx.Step();
  banner->OnClicked();
  EXPECT_EQ(1, tapped);

  // Taken before the removal, because the banner later destroys itself and the raw pointer would
  // then dangle.
  host::Ref<OpeningBannerGridTileIcon> alive(banner);
  rig.manager->RemoveIcon(T::OpeningBanner);
  EXPECT_FALSE(rig.manager->IsShowingIcon(T::OpeningBanner));
  // The move to the canvas is what saves the banner: a child of the building's holder would be
  // destroyed along with the building.
  EXPECT_EQ(&rig.canvas, banner->gameObject().Parent());  // out of the building's holder
  EXPECT_TRUE(banner->IsCelebrating());
  // Taps no longer land on the banner while it celebrates.
  EXPECT_FALSE(banner->parts.raycastTarget->raycastTarget);
  // The building goes; the celebration plays on.
  host::Destroy(rig.building);
  // Destroy takes effect at the end of the frame, so one step is needed before the banner's
  // survival means anything.
  rig.ui.fx.Step();
  EXPECT_TRUE(alive);
  // Long enough for the celebration to finish, after which the banner destroys itself.
  rig.ui.fx.Run(3);
  EXPECT_FALSE(alive);
}

TEST(GridTileIcons, AnOpeningBannerRemovedWhileHiddenGoesAtOnce) {
  IconRig rig;
  GridTileIconAssetCollection::AddAsset(
      T::OpeningBanner, overlay_templates::MakeIconTemplate("OpeningBannerGridTileIcon", "OpeningBanner", 1, nullptr));
  rig.Set(T::NoFood);  // outranks it: the banner stays hidden
  auto* banner = rig.manager->SetIcon<OpeningBannerGridTileIcon>(T::OpeningBanner, GamePlayMode::Normal);
  // The banner (1) lost to NoFood (10) and was switched off when it was set. Its removal therefore
  // has no celebration to play, and the Ref is false without any step.
  host::Ref<OpeningBannerGridTileIcon> alive(banner);
  rig.manager->RemoveIcon(T::OpeningBanner);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace fernwake::views
