#pragma once
// Tabs of a popup: TabView is one tab button, TabController owns the tab buttons of one popup and
// knows which tab is selected. Tabs are identified by a value of an enumeration the popup chooses;
// a tab that allows flags stands for every identifier whose bits its own identifier holds.
//
// Selecting an identifier selects every matching tab and deselects the others; a tab that becomes
// selected plays its selection tweener forwards from the start, one that becomes deselected plays
// it backwards from the end, and a tab that keeps its state plays nothing. The last matching tab
// gives the selected identifier (with flags, a tab's own identifier replaces the requested bits),
// which TabChangedEvent carries.

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "host/core/event.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "ui/buttons/vrn_button.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/activatable_view.h"

namespace fernwake::ui::tabs {

template <class TTabId>
  requires std::is_enum_v<TTabId>
class TabView : public widgets::ActivatableView {
 public:
  using OnClickedCallback = std::function<void(TTabId)>;

  // Authored.
  TTabId _tabId{};
  // Match requested identifiers by their bits rather than by equality.
  bool _allowFlags = false;
  // Not interactable while the tab is selected.
  host::Ref<buttons::VRNButton> _button;
  // Optional: forwards on selection, backwards on deselection.
  host::Ref<tweening::Tweener> _selectedTweener;

  TTabId TabId() const { return _tabId; }
  bool IsSelected() const { return _isSelected; }
  // The tab's object is active in the scene hierarchy.
  bool IsVisible() const { return gameObject().activeInHierarchy(); }

  // Keeps the callback and listens to the button's clicks.
  virtual void Initialize(OnClickedCallback onClicked) {
    _onClicked = std::move(onClicked);
    if (_button) {
      _button->onClick.Unsubscribe({this, &TabView::OnClicked});
      _button->onClick.Subscribe({this, &TabView::OnClicked});
    }
  }

  // Selects the tab when the identifier matches it, else deselects it; answers whether it matched.
  virtual bool ToggleSelection(TTabId tabId) {
    const bool matches = CheckTabId(tabId);
    if (matches) {
      Select();
    } else {
      Deselect();
    }
    return matches;
  }

  void OnClicked() {
    if (_onClicked) _onClicked(_tabId);
  }

  // A matching tab shows or hides its object; answers whether it matched.
  bool TryToggleVisibility(TTabId tabId, bool visible) {
    if (!CheckTabId(tabId)) return false;
    gameObject().SetActive(visible);
    return true;
  }

  bool CheckTabId(TTabId tabId) const {
    if (_allowFlags) return foundation::EnumExtensions::Contains(_tabId, tabId);
    return tabId == _tabId;
  }

 protected:
  void OnDestroy() override {
    if (_button) _button->onClick.Unsubscribe({this, &TabView::OnClicked});
  }

 private:
  void Select() {
    if (_button) _button->SetInteractable(false);
    if (!_isSelected && _selectedTweener) {
      _selectedTweener->StopAndReset(false);
      _selectedTweener->Play();
    }
    _isSelected = true;
  }

  void Deselect() {
    if (_button) _button->SetInteractable(true);
    if (_isSelected && _selectedTweener) {
      _selectedTweener->StopAndReset(true);
      _selectedTweener->PlayReverse();
    }
    _isSelected = false;
  }

  OnClickedCallback _onClicked;
  bool _isSelected = false;
};

template <class TTab, class TTabId>
  requires std::derived_from<TTab, TabView<TTabId>>
class TabController : public widgets::ActivatableView {
 public:
  // Authored: in the order the popup lays them out.
  std::vector<host::Ref<TTab>> _tabs;

  const std::optional<TTabId>& SelectedTabId() const { return _selectedTabId; }
  host::Event<TTabId> TabChangedEvent;

  // Every tab selects through this controller; then the controller (and so every tab) shows.
  void Initialize() {
    host::Ref<TabController> self(this);
    for (const auto& tab : _tabs) {
      if (!tab) continue;
      tab->Initialize([self](TTabId tabId) {
        if (self) self->SelectTab(tabId);
      });
    }
    Show();
  }

  void SelectTab(TTabId tabId) {
    if (_selectedTabId && *_selectedTabId == tabId) return;
    TTabId target = tabId;
    for (const auto& tab : _tabs) {
      if (tab && tab->ToggleSelection(tabId)) target = tab->TabId();
    }
    _selectedTabId = target;
    TabChangedEvent.Raise(target);
  }

  // Every matching tab shows or hides; the others stay as they are.
  void ToggleVisibility(TTabId tabId, bool visible) {
    for (const auto& tab : _tabs) {
      if (tab) tab->TryToggleVisibility(tabId, visible);
    }
  }

  // The first tab whose identifier holds every bit of `tabId` (isFlag) or equals it; none without one.
  TTab* GetTab(TTabId tabId, bool isFlag) const {
    for (const auto& tab : _tabs) {
      if (!tab) continue;
      const bool matches = isFlag ? foundation::EnumExtensions::Contains(tab->TabId(), tabId) : tab->TabId() == tabId;
      if (matches) return tab.get();
    }
    return nullptr;
  }

 protected:
  void ShowInternal() override {
    for (const auto& tab : _tabs) {
      if (tab) tab->Show();
    }
  }
  void HideInternal() override {
    for (const auto& tab : _tabs) {
      if (tab) tab->Hide();
    }
  }

 private:
  std::optional<TTabId> _selectedTabId;
};

}  // namespace fernwake::ui::tabs
