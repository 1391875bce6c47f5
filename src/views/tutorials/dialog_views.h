#pragma once
// The views that put one line of a character dialog on screen. The full view stands both
// characters of the line side by side, the speaker highlighted and the other one in a not-talking
// look; the ring view shows the speaker's portrait in a ring beside a compact panel. Either hands
// the continue tap back to the dialog, once per line: a second tap before the next line is set up
// does nothing.
//
// The views read the dialog; the dialog manager's view decides which one shows and when.

#include <memory>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "host/ui/layout_group.h"
#include "tutorials/dialogs/dialog.h"
#include "tutorials/dialogs/dialog_settings.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"

namespace fernwake::views {

// One character figure of the full view.
class DialogCharacterView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _characterImage;
  // Brings the figure in (forwards) and out (backwards).
  host::Ref<ui::tweening::Tweener> _characterTweener;
  // Seconds at the start of the character tween: the entrance waits that long on a dialog's first
  // line, later lines start past it.
  float _characterTweenerDelay = 0.2f;
  // Turns the figure into its not-talking look.
  host::Ref<ui::tweening::Tweener> _nonTalkingTweener;

  // A character without art (None, most often) is absent: its figure leaves the screen.
  void Initialize(const tutorials::DialogCharacterData& character, bool isTalking);
  void Deinitialize();
  void Show(bool skipTweenerDelays);
  void Hide(bool instant);

  bool IsActive() const { return _isActive; }
  bool IsTalking() const { return _isTalking; }

 private:
  bool _isActive = false;
  bool _isTalking = false;
};

class BaseDialogView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::VRNText> _dialogText;
  host::Ref<ui::VRNText> _buttonText;
  // Shows (forwards) and hides (backwards) the text panel.
  host::Ref<ui::tweening::Tweener> _dialogTweener;

  virtual void Initialize(tutorials::Dialog& dialog, const tutorials::DialogLineSettings& line, bool isFirstDialogLine);
  virtual void Deinitialize();
  virtual void Show();
  virtual void Hide(bool instant);

  // Bound to the continue button: asks the dialog for its next line, once per line.
  void OnContinueClicked();
  bool HasContinueCallback() const { return !_onContinueClicked.expired(); }

 protected:
  bool IsFirstDialogLine() const { return _isFirstDialogLine; }
  void ClearContinueCallback() { _onContinueClicked.reset(); }

 private:
  // The dialog whose next line the continue tap asks for; empty once tapped.
  std::weak_ptr<tutorials::Dialog> _onContinueClicked;
  bool _isFirstDialogLine = false;
};

// Both characters on screen; the name sits on the speaker's side.
class FullDialogView final : public BaseDialogView {
 public:
  // Authored.
  host::Ref<DialogCharacterView> _mainCharacter;
  host::Ref<DialogCharacterView> _extraCharacter;
  host::Ref<host::LayoutGroup> _characterNameLayoutGroup;

  void Initialize(tutorials::Dialog& dialog, const tutorials::DialogLineSettings& line,
                  bool isFirstDialogLine) override;
  void Deinitialize() override;
  void Show() override;
  void Hide(bool instant) override;

  // A full-screen line view under `parent` with stand-in art.
  static FullDialogView& Build(host::GameObject& parent);
};

// The speaker's portrait in a ring beside a compact panel.
class RingDialogView final : public BaseDialogView {
 public:
  // Authored.
  host::Ref<host::Image> _characterImage;
  host::Ref<ui::tweening::Tweener> _characterTweener;

  void Initialize(tutorials::Dialog& dialog, const tutorials::DialogLineSettings& line,
                  bool isFirstDialogLine) override;
  void Show() override;
  void Hide(bool instant) override;

  static RingDialogView& Build(host::GameObject& parent);
};

}  // namespace fernwake::views
