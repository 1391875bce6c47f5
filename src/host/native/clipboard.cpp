/*
 * Copied text is cleaned, offered to the backend if one is set, and kept in a static state in
 * either case. Reading asks the backend first and falls back to the kept copy.
 */
#include "host/native/clipboard.h"

#include "host/core/log.h"
#include "host/text/utf16_units.h"

namespace host {
namespace {

struct ClipboardState {
  std::string text;
  Clipboard::Backend* backend = nullptr;
};

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

}  // namespace

void Clipboard::SetText(std::string_view text) {
  size_t dropped = 0;
  std::string clean = WellFormedUtf8(text, &dropped);
  if (dropped > 0) EngineLog::Warning("[Clipboard] " + std::to_string(dropped) + " bytes that are not UTF-8 were dropped");
  ClipboardState& s = State();
  if (s.backend != nullptr && !s.backend->SetText(clean)) {
    EngineLog::Warning("[Clipboard] The system clipboard refused the text; it is kept in the game only");
  }
  // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
  EngineLog::Log("[Clipboard] Copied " + std::to_string(Utf16Length(clean)) + " characters");
  s.text = std::move(clean);
}

std::string Clipboard::GetText() {
  ClipboardState& s = State();
  if (s.backend != nullptr) {
    // Only nullopt falls through to the kept text; an empty string from the system is returned as
    // it is.
    if (std::optional<std::string> system = s.backend->GetText()) return WellFormedUtf8(*system);
  }
  return s.text;
}

void Clipboard::SetBackend(Backend* backend) { State().backend = backend; }

Clipboard::Backend* Clipboard::backend() { return State().backend; }

void Clipboard::ResetForTesting() { State() = ClipboardState{}; }

}  // namespace host
