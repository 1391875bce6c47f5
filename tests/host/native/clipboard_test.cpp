/*
 * Checks the clipboard first with its own stored text, then with a backend in the place of the
 * window system. SetText cleans the text before it is stored or sent, and GetText cleans what the
 * backend hands over. The clipboard state is static, so both tests reset it before and after.
 */
#include "host/native/clipboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/core/log.h"

namespace host {
namespace {

struct ClipboardReset {
  ClipboardReset() { Clipboard::ResetForTesting(); }
  ~ClipboardReset() { Clipboard::ResetForTesting(); }
};

TEST(Clipboard, HeadlessItKeepsTheTextAndLogsTheCopyWithoutIt) {
  ClipboardReset reset;
  LogCapture log;
  EXPECT_EQ(Clipboard::GetText(), "") << "nothing copied yet";
  const std::string code = "FERN-7Q2X \xF0\x9F\xA6\x95";
  Clipboard::SetText(code);
  EXPECT_EQ(Clipboard::GetText(), code);
  // The count is in UTF-16 units: nine for the code, one for the space and two for the emoji,
  // whose UTF-8 form takes four bytes.
  EXPECT_TRUE(log.Contains(LogLevel::Log, "[Clipboard] Copied 12 characters"));
  for (const std::string& text : log.Texts(LogLevel::Log)) EXPECT_EQ(text.find("FERN"), std::string::npos) << text;

  // The literal is split because a c right after \xFF would be read as part of the hex escape. The
  // dropped bytes are FF and the three of an encoded surrogate, 1 + 3 = 4.
  Clipboard::SetText("ab\xFF" "c\xED\xA0\x80");
  EXPECT_EQ(Clipboard::GetText(), "abc");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Clipboard] 4 bytes that are not UTF-8 were dropped"));
}

// The window system's clipboard, as a test sees it.
class FakeSystemClipboard final : public Clipboard::Backend {
 public:
  bool SetText(const std::string& utf8) override {
    sent.push_back(utf8);
    if (refuses) return false;
    held = utf8;
    return true;
  }
  std::optional<std::string> GetText() override { return held; }

  std::vector<std::string> sent;
  std::optional<std::string> held;
  bool refuses = false;
};

TEST(Clipboard, AWindowSystemClipboardTakesOverWhileInPlace) {
  ClipboardReset reset;
  LogCapture log;
  FakeSystemClipboard system;
  Clipboard::SetBackend(&system);

  Clipboard::SetText("invite \xC3\xA9\xFF");
  EXPECT_EQ(system.sent, (std::vector<std::string>{"invite \xC3\xA9"})) << "only whole UTF-8 reaches the system";
  system.held = "copied elsewhere \xC0\xAF!";
  EXPECT_EQ(Clipboard::GetText(), "copied elsewhere !") << "what another program put there, made whole";

  // A system that refuses the text, or cannot be read: the game still has what it copied.
  system.refuses = true;
  // An empty optional is a failed read, unlike an empty string, and sends GetText back to its own
  // copy.
  system.held.reset();
  Clipboard::SetText("kept");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Clipboard] The system clipboard refused the text"));
  EXPECT_EQ(Clipboard::GetText(), "kept");

  Clipboard::SetBackend(nullptr);
  EXPECT_EQ(Clipboard::GetText(), "kept");
}

}  // namespace
}  // namespace host
