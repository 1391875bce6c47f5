#pragma once
// The views of the introduction, the habitat move and the outro.
//
// The introduction's view runs a camera flight over the park, the advisor's lines, the two name
// popups, a flight to the entrance and the opening ceremony with the park's name, its opener and
// the date; island input is off and the whole HUD hidden while it is bound. Every routine, tween
// and the ceremony's timeline end with the binding or with the view: a scene reload in the middle
// leaves no request behind, and the introduction, whose step is not saved, starts again.

#include <optional>
#include <string>

#include "app/popups/hud_region.h"
#include "app/scenes/input_disable_port.h"
#include "host/anim/timeline.h"
#include "host/core/object.h"
#include "host/fx/particle_system.h"
#include "host/math/vector.h"
#include "host/routines/routine.h"
#include "tutorials/introduction_tutorial.h"
#include "tutorials/move_first_habitat_tutorial.h"
#include "tutorials/outro_tutorial.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/tutorials/tutorial_character_view.h"
#include "views/tutorials/tutorial_view.h"

namespace fernwake::views {

class BaseIslandView;
class TutorialManagerView;

class IntroductionTutorialView final : public TutorialView<tutorials::IntroductionTutorial> {
 public:
  static constexpr const char* CharacterNameKey = "character_corvel";
  static constexpr const char* OpenedByKey = "opened_by_0_on";
  static constexpr float FirstSequenceDelaySeconds = 1.5f;
  // Logged as the opening ceremony starts, with the park's and the player's names.
  static constexpr const char* CeremonyLog = "[IntroductionTutorialView] The opening ceremony of ";

  // A camera flight: where to and how long (seconds). The scene is built in code for every island,
  // so the place is given from the park entrance's position on the island shown.
  struct CameraSequenceSetting {
    host::Vector2 _scrollToPosition{};
    float _scrollDuration = 0;
  };

  // Set in the scene. The zoom at the end of the opening flight, in multiples of the island
  // camera's closest zoom (which follows the screen): 1.9 is where the island camera opens.
  float _zoomLevel = 1.9f;
  host::Ref<ui::tweening::Tweener> _cinematicBarsTweener;
  host::Ref<host::GameObject> _blackOverlay;
  host::Ref<ui::tweening::Tweener> _blackOverlayTweener;
  host::Ref<host::TimelinePlayer> _zooOpenedDirector;
  // The ceremony's root, shown while the timeline plays.
  host::Ref<host::GameObject> _ceremony;
  host::Ref<ui::VRNText> _zooNameText;
  host::Ref<ui::VRNText> _openedByText;
  host::Ref<ui::VRNText> _dateText;
  CameraSequenceSetting _sequenceSetting1;
  CameraSequenceSetting _sequenceSetting2;
  host::Ref<TutorialCharacterView> _tutorialCharacterView;
  // The entrance's opening particles, on the island's side.
  host::Ref<host::ParticleSystem> _openingParticles;

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

  // The dialog's continue button.
  void OnContinueClicked();
  // The first sequence or a camera flight runs.
  bool IsRoutineRunning() const { return _currentTutorialRoutine.has_value() || _firstSequence.has_value(); }

  // The view's scene tree under `parent` (the UI canvas): the black overlay, the letter-box bars,
  // the ceremony with its three texts, and a ceremony timeline of `ceremonySeconds`.
  static IntroductionTutorialView& Build(host::GameObject& parent, float ceremonySeconds = 4);

 protected:
  bool CanShow() override;
  void Show() override;
  void OnDestroy() override;

 private:
  host::Routine FirstSequenceRoutine();
  host::Routine StartSequenceRoutine(CameraSequenceSetting setting, bool continueTutorial);
  host::Routine WaitForIslandRoutine();
  host::Routine WaitForCeremonyRoutine();
  void StartTutorialRoutine(host::Routine routine);
  void ShowDialog(foundation::LocalizedString text);
  void ShowZooOpened();
  void OnZooOpenedDirectorStopped();
  void StopEverything();
  BaseIslandView* CurrentIslandView() const;
  // The camera position of a flight's setting on the island shown (the setting's place itself
  // without an entrance or a grid).
  host::Vector2 FlightTarget(const CameraSequenceSetting& setting) const;

  app::AboutYouData* _aboutYouData = nullptr;
  // The entrance of the island the view shows; it goes with the island.
  buildings::ZooEntranceBuilding* _zooEntranceBuilding = nullptr;
  std::weak_ptr<const void> _zooEntranceLifetime;
  std::optional<host::Routine> _currentTutorialRoutine;
  std::optional<host::Routine> _firstSequence;
  std::optional<host::Routine> _waitForIsland;
  std::optional<host::Routine> _waitForCeremony;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::Island};
  app::HUDRegionHideRequest _hideAllRequest{app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags::All};
};

class MoveFirstHabitatTutorialView final : public TutorialView<tutorials::MoveFirstHabitatTutorial> {
 public:
  static constexpr float ScrollSeconds = 0.6f;

 protected:
  bool CanShow() override;
  void Show() override;
  void Hide() override;

 private:
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::IslandCamera};
};

class OutroTutorialView final : public TutorialView<tutorials::OutroTutorial> {
 public:
  static constexpr const char* FirstLineKey = "dialog_outro_1";
  static constexpr const char* SecondLineKey = "dialog_outro_2";

  bool Initialize(tutorials::Tutorial& tutorial, const TutorialViewDependencies& dependencies) override;
  void Deinitialize() override;

 protected:
  bool CanShow() override;
  void Show() override;

 private:
  app::AboutYouData* _aboutYouData = nullptr;
  app::InputDisableRequest _inputDisableRequest{app::InputDisableRequestSource::Tutorial,
                                                app::InputHandlerFlags::Island};
  app::HUDRegionHideRequest _hideAllRequest{app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags::All};
};

// A name typed by the player, shown inside a text that may carry markup: shown as typed, never read
// as markup.
foundation::LocalizedString LiteralName(const std::string& name);

// The three views above under `parent`, each listed in the manager view for its type.
void AddInitialTutorialViews(TutorialManagerView& managerView, host::GameObject& parent);

}  // namespace fernwake::views
