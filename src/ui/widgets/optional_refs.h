#pragma once
// Authored references that a template may leave unset: showing, hiding or filling one that is
// missing does nothing, so a view built from a thinner template still works.

#include <utility>

#include "foundation/text/localized_string.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "ui/text/vrn_text.h"

namespace fernwake::ui {

inline void SetActive(const host::Ref<host::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

template <class C>
void SetActive(const host::Ref<C>& component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

inline void SetText(const host::Ref<VRNText>& text, foundation::LocalizedString value) {
  if (text) text->SetLocalizedString(std::move(value));
}

}  // namespace fernwake::ui
