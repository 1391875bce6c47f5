#pragma once
// The system clipboard, for text. Text goes in and comes out as UTF-8; bytes that are not UTF-8
// are dropped both ways, so nothing broken reaches the system or the game.
//
// Headless the text stays in the process, and each copy is logged (its length, not the text: a
// clipboard may hold what should not be in a log). The desktop window puts the window system's
// clipboard in place while it is open (SetBackend); should that fail, the text is still kept here.
// Main thread only; goes with ResetForTesting.

#include <optional>
#include <string>
#include <string_view>

namespace host {

class Clipboard {
 public:
  Clipboard() = delete;

  static void SetText(std::string_view text);
  // The text last copied here or, with a backend, on the system; empty when there is none.
  static std::string GetText();

  // A platform's clipboard. SetText answers false when the system refused the text; GetText
  // nullopt when it cannot be read.
  class Backend {
   public:
    virtual ~Backend() = default;
    virtual bool SetText(const std::string& utf8) = 0;
    virtual std::optional<std::string> GetText() = 0;
  };
  // Not owned; nullptr goes back to the process's own clipboard.
  static void SetBackend(Backend* backend);
  static Backend* backend();

  static void ResetForTesting();
};

}  // namespace host
