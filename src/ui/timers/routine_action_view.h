#pragma once
// A label bound to a scheduled action: once per second it shows the time left, inside an optional
// translated format. It unbinds itself when the action completes or is cancelled, showing zero.
// Switching its object off stops the label (the action stays bound); switching it on resumes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "foundation/routines/routine_action.h"
#include "foundation/text/localized_string.h"
#include "foundation/values/date_time.h"
#include "host/core/component.h"
#include "host/core/delegate.h"
#include "host/core/object.h"
#include "host/routines/routine.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui::timers {

class RoutineActionView : public host::Behaviour {
 public:
  enum class TimeSpanType : int32_t { Normal = 0, Short = 1, Full = 2 };

  struct Settings {
    host::Ref<VRNText> timerLabel{};
    // Leave zero-valued parts out of the text (the view stays).
    bool hideWhenZero = false;
    TimeSpanType timeSpanType = TimeSpanType::Normal;
    // "{0}" receives the time; empty: the time alone.
    std::string formatLocalizationKey{};
  };

  RoutineActionView() : RoutineActionView(Settings{}) {}
  explicit RoutineActionView(Settings settings) : _s(std::move(settings)) {}

  // Binds the action (none shows zero); with showObject the view's own object is activated first.
  // The action must stay alive while bound (until it ends, Deinit, Hide or the view's end).
  void Show(foundation::IRoutineAction* routineAction, bool showObject);
  void Hide(bool hideObject);
  // Unbinds the action.
  void Deinit();

  // None also once a bound action has gone.
  foundation::IRoutineAction* RoutineAction() const { return LiveAction(); }
  bool IsTicking() const { return _timerRoutine.has_value(); }
  // The format, built once from the key; none when the key is empty.
  const foundation::LocalizedString& FormatLocalizedString();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The bound action while it lives: an owner may let its action go inside the action's own
  // completion, before the view hears of the end.
  foundation::IRoutineAction* LiveAction() const;
  void UpdateTimer();
  void OnActionEnded(foundation::IRoutineAction& action);
  void ShowTime(foundation::TimeSpan span);
  host::Routine TimerRoutine();

  Settings _s;
  foundation::IRoutineAction* _routineAction = nullptr;
  std::weak_ptr<const void> _actionLifetime;
  bool _actionHasLifetime = false;
  std::optional<host::Routine> _timerRoutine;
  std::optional<foundation::LocalizedString> _localizedString;
};

}  // namespace fernwake::ui::timers
