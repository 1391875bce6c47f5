/*
 * Writes event texts into a text view, preferring the event's own content over the built-in
 * wording. Both ApplyEventTitle overloads load the asset and pass it with the event type to
 * ApplyTitle, which tries ApplyText first and falls back when that returns false.
 */
#include "views/events/event_title.h"

#include <memory>
#include <optional>
#include <utility>

#include "events/texts/event_utils.h"
#include "foundation/text/localization.h"

namespace fernwake::views::EventUtils {

namespace {

void ApplyTitle(const std::shared_ptr<const events::LoadedAsset>& asset, foundation::EventType type,
                ui::VRNText& text) {
  // The fallback sets the text only, so the view then keeps whatever style it already had.
  if (asset != nullptr && ApplyText(text, "Title", asset.get(), true)) return;
  text.SetLocalizedString(events::EventUtils::GetDefaultEventTitle(type));
}

std::shared_ptr<const events::LoadedAsset> Loaded(events::RequestableAsset* asset) {
  return asset != nullptr ? asset->LoadAsset() : nullptr;
}

}  // namespace

bool ApplyText(ui::VRNText& text, const std::string& key, const events::LoadedAsset* asset, bool applyStyle) {
  if (asset == nullptr) return false;
  std::optional<events::TextMetaData> data = asset->GetTextMetaData(key);
  // Both early returns come before the first write to the view, which is what lets a caller put
  // its own fallback there.
  if (!data) return false;
  foundation::LocalizedStrings parameters;
  parameters.reserve(data->Parameters.size());
  for (const std::string& parameter : data->Parameters) parameters.push_back(foundation::Localization::Literal(parameter));
  text.SetLocalizedString(foundation::Localization::Format(data->Text, std::move(parameters)));
  if (applyStyle) text.ApplyStyle(data->Style);
  return true;
}

void ApplyEventTitle(events::EventBase& event, ui::VRNText& text) {
  ApplyTitle(Loaded(event.EventAsset()), event.EventType(), text);
}

void ApplyEventTitle(events::EventOrganizer& organizer, ui::VRNText& text) {
  ApplyTitle(Loaded(organizer.EventAsset()), organizer.EventType(), text);
}

}  // namespace fernwake::views::EventUtils
