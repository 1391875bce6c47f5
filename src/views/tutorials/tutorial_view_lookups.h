#pragma once
// What the tutorial views look up in the scene: a popup view by type (kept with a handle that tells
// when the scene has destroyed it) and the rectangle of an object a pointer aims at.

#include "app/popups/popup_types.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/ui/rect_transform.h"
#include "popups/popup_manager_view.h"

namespace fernwake::views::tutorial_lookups {

// The popup view of the type, as the class the view expects; none when the scene lacks it.
template <class P>
P* FetchPopup(popups::PopupManagerView* popups, app::PopupType type, host::Ref<host::Object>& alive) {
  popups::Popup* popup = popups != nullptr ? popups->GetPopup(type) : nullptr;
  auto* typed = dynamic_cast<P*>(popup);
  alive = typed != nullptr ? static_cast<host::Object*>(popup) : nullptr;
  return typed;
}

// The fetched popup while the scene still holds it.
template <class P>
P* Alive(P* popup, const host::Ref<host::Object>& alive) {
  return alive ? popup : nullptr;
}

inline host::RectTransform* RectOf(host::GameObject* object) {
  return object != nullptr ? dynamic_cast<host::RectTransform*>(&object->transform()) : nullptr;
}

}  // namespace fernwake::views::tutorial_lookups
