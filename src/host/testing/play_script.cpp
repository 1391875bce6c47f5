/*
 * Reads a play script, one action per line, into a list of steps that carry their line numbers.
 * Load reads the file and passes its text to Parse; for each line Parse has Tokenize cut the
 * words, then ParseLine picks the action by the first word and reads its arguments through a
 * LineParser. Parse itself tracks whether the app is in the background, since that rule spans
 * lines. The first problem ends the parse: the error names the line, and the script returned is
 * empty.
 */
#include "host/testing/play_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace host {
namespace {

// Longest time one line may wait, move the clock or expect for: a year, far beyond any session a
// script plays, and small enough that its frame count stays exact.
constexpr double kMaxSeconds = 366.0 * 86400.0;
// Upper bound of the optional frame count; the message in OptionalFrames spells the number out, so
// the two change together.
constexpr int kMaxFrames = 100000;
// Screen points and distances beyond any screen are typing mistakes.
constexpr double kMaxPixels = 100000;

// The quotes are gone from the text but remembered in the flag, because a quoted word is never
// read as a number, a time or a keyword: tap "12" means an object named 12.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words; a double-quoted word may hold spaces and "#" (\" and \\ inside);
// "#" outside quotes starts a comment.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only between words or right after one, since quoted text is consumed whole below;
    // the rest of the line is dropped.
    if (c == '#') break;
    Token token;
    if (c == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // A backslash escapes only a double quote or another backslash. Before any other character
        // it stays in the text, so a\n in quotes remains three characters.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        token.text += d;
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      // The closing quote must end the word: "a"b is an error rather than two words or one joined
      // word.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        error = "a quoted text runs into '" + std::string(line.substr(i, 1)) + "'";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        // Quotes must enclose a whole word. An entry with a space is written "KEY=a b", because
        // KEY="a b" stops here.
        if (line[i] == '"') {
          error = "a double quote inside the word '" + token.text + "'";
          return false;
        }
        token.text += line[i++];
      }
    }
    out.push_back(std::move(token));
  }
  return true;
}

// Accepts the text only if all of it is one finite number: 12px fails because the conversion stops
// early, and inf or nan, which from_chars can read, fail the last test.
std::optional<double> Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars takes no leading plus, which a clock change such as +1d has.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "90", "90s", "1.5m", "2h", "1d".
std::optional<double> Duration(std::string_view text) {
  // Without a suffix the number is in seconds. 1.5m becomes 1.5 * 60 = 90; a bare m leaves an
  // empty text, which Number refuses.
  double unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 's': unit = 1; text.remove_suffix(1); break;
      case 'm': unit = 60; text.remove_suffix(1); break;
      case 'h': unit = 3600; text.remove_suffix(1); break;
      case 'd': unit = 86400; text.remove_suffix(1); break;
      default: break;
    }
  }
  const std::optional<double> value = Number(text);
  if (!value) return std::nullopt;
  return *value * unit;
}

// A cursor over the words of one line. The reading methods return true and move past what they
// took, or record a reason and return false without moving, so a caller can chain them with && in
// the order of the arguments. It keeps references to the tokens and the error, which must outlive
// it.
class LineParser {
 public:
  LineParser(const std::vector<Token>& tokens, std::string& error) : tokens_(tokens), error_(error) {}

  bool Fail(std::string reason) {
    // The first reason wins, as it is the closest to the cause. Returning false lets a caller
    // write a check as "condition || Fail(...)".
    if (error_.empty()) error_ = std::move(reason);
    return false;
  }
  bool AtEnd() const { return next_ >= tokens_.size(); }
  // Closes a chain of arguments, so that surplus words are an error instead of being ignored.
  bool End() {
    if (AtEnd()) return true;
    return Fail("unexpected '" + tokens_[next_].text + "' after " + what_);
  }
  // Must come first and needs at least one token, which Parse ensures. The word is kept because
  // the later messages begin with it.
  const std::string& Verb() {
    what_ = tokens_[0].text;
    next_ = 1;
    return what_;
  }

  // Fills either the point, using two words, or the path, using one. An unquoted number as the
  // first word decides for the point.
  bool Target(PlayTarget& target, const char* role) {
    if (AtEnd()) return Fail(what_ + " needs " + role + ": a screen point X Y or an object's path");
    const Token& first = tokens_[next_];
    if (!first.quoted && Number(first.text)) {
      const std::optional<double> x = Number(first.text);
      // A lone number is an error, not an object's name: "tap 100" fails, while tap "100" looks
      // for an object.
      if (next_ + 1 >= tokens_.size() || tokens_[next_ + 1].quoted || !Number(tokens_[next_ + 1].text)) {
        return Fail(what_ + " needs both coordinates of " + role + ", got only '" + first.text + "'");
      }
      const std::optional<double> y = Number(tokens_[next_ + 1].text);
      if (*x < 0 || *y < 0 || *x > kMaxPixels || *y > kMaxPixels) {
        return Fail("the screen point (" + first.text + ", " + tokens_[next_ + 1].text +
                    ") lies outside any screen (0 to 100000 pixels)");
      }
      target.point = Vector2{static_cast<float>(*x), static_cast<float>(*y)};
      next_ += 2;
      return true;
    }
    const std::string& path = first.text;
    // Refuses empty names within the path, so /Menu, Menu/ and Menu//Play all fail while Menu/Play
    // passes.
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos) {
      return Fail("'" + path + "' is not an object path (names separated by single '/')");
    }
    target.path = path;
    ++next_;
    return true;
  }

  // A duration above 0 (or of either sign for the clock), at most a year.
  bool Seconds(double& seconds, const char* role, bool signedValue = false) {
    if (AtEnd()) return Fail(what_ + " needs " + role);
    const std::string& text = tokens_[next_].text;
    // A quoted number is not a time, so wait "5" fails here.
    const std::optional<double> value = tokens_[next_].quoted ? std::nullopt : Duration(text);
    if (!value) return Fail("'" + text + "' is not a time (a number of seconds, or with s, m, h or d)");
    // The clock may go back, so only 0 is refused there; elsewhere the time must be positive.
    if (signedValue ? *value == 0 : !(*value > 0)) {
      return Fail(what_ + (signedValue ? " needs a change other than 0" : " needs a time greater than 0") +
                  ", got '" + text + "'");
    }
    // Checked after the unit is applied: 366d passes and 367d fails. A product that overflowed to
    // infinity is caught here too.
    if (std::abs(*value) > kMaxSeconds) return Fail("'" + text + "' is longer than a year");
    seconds = *value;
    ++next_;
    return true;
  }

  // Unlike a time, a distance may be 0, so a pinch can start or end with both fingers on one
  // point.
  bool Distance(float& distance, const char* role) {
    if (AtEnd()) return Fail(what_ + " needs " + role);
    const std::string& text = tokens_[next_].text;
    const std::optional<double> value = tokens_[next_].quoted ? std::nullopt : Number(text);
    if (!value || *value < 0 || *value > kMaxPixels) {
      return Fail(what_ + " needs " + role + " in pixels (0 to 100000), got '" + text + "'");
    }
    distance = static_cast<float>(*value);
    ++next_;
    return true;
  }

  bool OptionalFrames(int& frames) {
    // Set before the end test, so a line that leaves the count out gets the default.
    frames = PlayScript::DefaultDragFrames;
    if (AtEnd()) return true;
    const std::string& text = tokens_[next_].text;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be an integer: 10.5 stops at the point and fails, and a number too large
    // for an int sets ec.
    if (tokens_[next_].quoted || ec != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kMaxFrames) {
      return Fail(what_ + " takes a number of frames from 1 to 100000, got '" + text + "'");
    }
    frames = value;
    ++next_;
    return true;
  }

  // Takes a quoted or a plain word alike; only the empty text "" is refused.
  bool Text(std::string& text, const char* role) {
    if (AtEnd()) return Fail(what_ + " needs " + role);
    text = tokens_[next_].text;
    if (text.empty()) return Fail(what_ + " needs " + role + ", not an empty one");
    ++next_;
    return true;
  }

  // For optional words: a mismatch records no error and leaves the word in place, so a following
  // End reports it as unexpected.
  bool Keyword(const char* word) {
    if (AtEnd() || tokens_[next_].quoted || tokens_[next_].text != word) return false;
    ++next_;
    return true;
  }

 private:
  const std::vector<Token>& tokens_;
  std::string& error_;
  std::string what_;
  size_t next_ = 0;
};

// Actions that need frames to run: they cannot play while the app is away.
bool NeedsForeground(const PlayAction& action) {
  // Lists the exceptions, so an action type added to the variant counts as needing the foreground
  // until it is named here.
  return !std::holds_alternative<PlayWait>(action) && !std::holds_alternative<PlayBackground>(action) &&
         !std::holds_alternative<PlayForeground>(action) && !std::holds_alternative<PlayClock>(action) &&
         !std::holds_alternative<PlayBillingAnswer>(action) && !std::holds_alternative<PlayDeviceInstall>(action) &&
         !std::holds_alternative<PlayNotificationsFire>(action) &&
         !std::holds_alternative<PlayNotificationPermission>(action) &&
         !std::holds_alternative<PlayGameServices>(action);
}

// Each branch reads its arguments left to right and returns only once End has confirmed that
// nothing is left over. Falling out of a branch means that p has already recorded the reason,
// which Parse reports.
std::optional<PlayAction> ParseLine(LineParser& p) {
  const std::string verb = p.Verb();
  if (verb == "wait") {
    PlayWait w{};
    if (p.Seconds(w.seconds, "a time to wait") && p.End()) return w;
  } else if (verb == "tap") {
    PlayTap t;
    if (p.Target(t.at, "a place to tap") && p.End()) return t;
  } else if (verb == "type") {
    PlayType t;
    if (p.Target(t.field, "a text field to type into") && p.Text(t.text, "a text to type") && p.End()) return t;
  } else if (verb == "hold") {
    PlayHold h{};
    if (p.Target(h.at, "a place to hold") && p.Seconds(h.seconds, "a time to hold") && p.End()) return h;
  } else if (verb == "drag") {
    PlayDrag d{};
    if (p.Target(d.from, "a place to start") && p.Target(d.to, "a place to end") && p.OptionalFrames(d.frames) &&
        p.End())
      return d;
  } else if (verb == "pinch") {
    PlayPinch n{};
    if (p.Target(n.centre, "a centre") && p.Distance(n.fromDistance, "a starting distance") &&
        p.Distance(n.toDistance, "an ending distance") && p.OptionalFrames(n.frames) && p.End())
      return n;
  } else if (verb == "back") {
    if (p.End()) return PlayBack{};
  } else if (verb == "background") {
    if (p.End()) return PlayBackground{};
  } else if (verb == "foreground") {
    if (p.End()) return PlayForeground{};
  } else if (verb == "clock") {
    PlayClock c{};
    // The last argument allows a negative change: -1h gives -3600.
    if (p.Seconds(c.seconds, "a change such as +1d or -1h", true) && p.End()) return c;
  } else if (verb == "screenshot") {
    PlayScreenshot s;
    if (p.Text(s.file, "a file name") && p.End()) return s;
  } else if (verb == "expect") {
    PlayExpect e{{}, PlayScript::DefaultExpectSeconds};
    // Without "within" the default time stands; with it a time must follow. expect "ready" within
    // 2m waits up to 120 seconds.
    if (p.Text(e.text, "a text to find in the log") && (!p.Keyword("within") || p.Seconds(e.withinSeconds, "a time")) &&
        p.End())
      return e;
  } else if (verb == "billing") {
    std::string word;
    std::string answer;
    // The fixed second word is read as text and then compared, so a missing word and a wrong one
    // get different messages.
    if (p.Text(word, "'answer'") && (word == "answer" || p.Fail("billing needs 'answer', got '" + word + "'")) &&
        p.Text(answer, "an answer (success, fail, cancel or pending)")) {
      const std::optional<BillingAnswer> parsed = BillingAnswerFromName(answer);
      if (!parsed) {
        p.Fail("the billing answer '" + answer + "' is none of success, fail, cancel, pending");
      } else if (p.End()) {
        return PlayBillingAnswer{*parsed};
      }
    }
  } else if (verb == "gameservices") {
    std::string word;
    PlayGameServices services;
    if (p.Text(word, "'answer'") && (word == "answer" || p.Fail("gameservices needs 'answer', got '" + word + "'")) &&
        p.Text(services.answer, "an answer (success, fail TEXT, cancel or never)")) {
      // The answer is checked before any further word is read. Only "fail" takes one more
      // argument, the failure's text; after the other answers the line must end.
      if (services.answer != "success" && services.answer != "fail" && services.answer != "cancel" &&
          services.answer != "never") {
        p.Fail("the game-services answer '" + services.answer + "' is none of success, fail, cancel, never");
      } else if ((services.answer != "fail" || p.Text(services.text, "the failure's text")) && p.End()) {
        return services;
      }
    }
  } else if (verb == "device") {
    std::string word;
    PlayDeviceInstall install;
    if (p.Text(word, "'install'") && (word == "install" || p.Fail("device needs 'install', got '" + word + "'")) &&
        p.Text(install.packageId, "a package id") && p.End())
      return install;
  } else if (verb == "anr") {
    std::string word;
    if (p.Text(word, "'report'") && (word == "report" || p.Fail("anr needs 'report', got '" + word + "'")) && p.End())
      return PlayAnrReport{};
  } else if (verb == "notifications") {
    std::string word;
    if (p.Text(word, "'fire'") && (word == "fire" || p.Fail("notifications needs 'fire', got '" + word + "'")) &&
        p.End())
      return PlayNotificationsFire{};
  } else if (verb == "notification") {
    std::string word;
    std::string answer;
    if (p.Text(word, "'permission'") &&
        (word == "permission" || p.Fail("notification needs 'permission', got '" + word + "'")) &&
        p.Text(answer, "an answer (allow or deny)")) {
      if (answer != "allow" && answer != "deny") {
        p.Fail("the notification permission answer '" + answer + "' is neither allow nor deny");
      } else if (p.End()) {
        // Only the two words get this far, so anything but "allow" is "deny".
        return PlayNotificationPermission{answer == "allow"};
      }
    }
  } else if (verb == "ads") {
    std::string word;
    PlayAdsConsent consent;
    if (p.Text(word, "'consent'") && (word == "consent" || p.Fail("ads needs 'consent', got '" + word + "'")) &&
        p.Text(consent.answer, "an answer (yes, no, error or never)")) {
      if (consent.answer != "yes" && consent.answer != "no" && consent.answer != "error" && consent.answer != "never") {
        p.Fail("the ads consent answer '" + consent.answer + "' is none of yes, no, error, never");
      } else if (p.End()) {
        return consent;
      }
    }
  } else if (verb == "consent") {
    std::string word;
    PlayConsentDialog dialog;
    if (p.Text(word, "'dialog'") && (word == "dialog" || p.Fail("consent needs 'dialog', got '" + word + "'")) &&
        p.Text(dialog.action, "an action (accept, fail, never or close)")) {
      if (dialog.action != "accept" && dialog.action != "fail" && dialog.action != "never" && dialog.action != "close") {
        p.Fail("the consent dialog action '" + dialog.action + "' is none of accept, fail, never, close");
      } else if (p.End()) {
        return dialog;
      }
    }
  } else if (verb == "ad") {
    PlayAd ad;
    if (p.Text(ad.what, "fill, nofill or show")) {
      // "ad fill" and "ad nofill" are one kind of action with two outcomes: both store "fill" in
      // what, and the word written goes into outcome. It is copied first, as the next line
      // overwrites it.
      if (ad.what == "fill" || ad.what == "nofill") {
        ad.outcome = ad.what;
        ad.what = "fill";
        if (p.End()) return ad;
      } else if (ad.what != "show") {
        // "ad show" needs its outcome as a further word: "ad show watched" stores "show" and
        // "watched".
        p.Fail("ad needs fill, nofill or show, got '" + ad.what + "'");
      } else if (p.Text(ad.outcome, "an outcome (watched, skipped, failed, nopaid or never)")) {
        if (ad.outcome != "watched" && ad.outcome != "skipped" && ad.outcome != "failed" && ad.outcome != "nopaid" &&
            ad.outcome != "never") {
          p.Fail("the ad show outcome '" + ad.outcome + "' is none of watched, skipped, failed, nopaid, never");
        } else if (p.End()) {
          return ad;
        }
      }
    }
  } else if (verb == "deep") {
    std::string word;
    PlayDeepLink link;
    if (p.Text(word, "'link'") && (word == "link" || p.Fail("deep needs 'link', got '" + word + "'")) &&
        p.Text(link.url, "a link") && p.End())
      return link;
  } else if (verb == "cloud") {
    std::string word;
    PlayCloudMessage message;
    if (p.Text(word, "'message'") && (word == "message" || p.Fail("cloud needs 'message', got '" + word + "'"))) {
      bool ok = true;
      // Takes entries up to the end of the line, so no End call is needed. Order and repeated keys
      // are kept as written.
      while (ok && !p.AtEnd()) {
        std::string entry;
        ok = p.Text(entry, "an entry KEY=VALUE");
        // The first equals sign splits the entry: a=b=c gives key a and value b=c. "a=" gives an
        // empty value, but "=b" has no key and is refused.
        const size_t equals = entry.find('=');
        if (ok && (equals == std::string::npos || equals == 0))
          ok = p.Fail("a cloud message entry is KEY=VALUE, got '" + entry + "'");
        if (ok) message.data.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
      }
      // The loop also ends well when no entry follows "message", so that case is tested apart.
      if (ok && message.data.empty()) ok = p.Fail("cloud message needs at least one entry KEY=VALUE");
      if (ok) return message;
    }
  } else {
    p.Fail("unknown action '" + verb + "'");
  }
  return std::nullopt;
}

}  // namespace

PlayScript PlayScript::Parse(std::string_view text, std::string& error) {
  // An empty error is the sign of success. A text with only blank lines and comments also yields a
  // script without steps, so a caller must look at the error and not at the steps.
  error.clear();
  PlayScript script;
  bool away = false;
  int awayLine = 0;
  int lineNumber = 0;
  size_t start = 0;
  // The <= lets an empty text, or the empty piece after a final newline, pass through once as a
  // blank line; start then moves beyond the size and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // Counts from 1 and includes blank and comment lines, so the number matches what an editor
    // shows.
    ++lineNumber;
    start = end + 1;
    std::string reason;
    std::vector<Token> tokens;
    if (!Tokenize(line, tokens, reason)) {
      error = "line " + std::to_string(lineNumber) + ": " + reason;
      return {};
    }
    if (tokens.empty()) {
      if (end == text.size()) break;
      continue;
    }
    if (tokens[0].quoted) {
      error = "line " + std::to_string(lineNumber) + ": a line starts with an action, not a quoted text";
      return {};
    }
    // The parser writes its failures into reason, still empty here because Tokenize succeeded;
    // Fail would keep an older text.
    LineParser parser(tokens, reason);
    std::optional<PlayAction> action = ParseLine(parser);
    if (action) {
      // The background rules apply in script order and only to lines that parsed, so a malformed
      // line reports its own mistake first.
      if (away && NeedsForeground(*action)) {
        reason = "'" + tokens[0].text + "' while the app is in the background (since line " +
                 std::to_string(awayLine) + "): bring it to the foreground first";
      } else if (std::holds_alternative<PlayBackground>(*action)) {
        // A second "background" or a "foreground" without one is an error, so the two strictly
        // alternate.
        if (away) reason = "the app is in the background already (since line " + std::to_string(awayLine) + ")";
        away = true;
        awayLine = lineNumber;
      } else if (std::holds_alternative<PlayForeground>(*action)) {
        if (!away) reason = "the app is not in the background";
        away = false;
      }
    }
    // A line can parse and still break a background rule, so both the reason and the action are
    // tested.
    if (!reason.empty() || !action) {
      error = "line " + std::to_string(lineNumber) + ": " + (reason.empty() ? "not understood" : reason);
      return {};
    }
    script.steps.push_back({lineNumber, std::move(*action)});
    if (end == text.size()) break;
  }
  if (away) {
    // Names the line that sent the app away, since the end of the script has no action to point
    // at.
    error = "line " + std::to_string(awayLine) +
            ": the script ends with the app in the background; bring it to the foreground before the end";
    return {};
  }
  return script;
}

// Fails with an error if the file cannot be opened or read. An empty file is no error and gives a
// script without steps.
PlayScript PlayScript::Load(const std::string& path, std::string& error) {
  // Binary mode leaves the bytes as they are; Tokenize treats the carriage return of a Windows
  // line ending as a blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Tested on the file's stream, because inserting an empty file sets the fail state of the text
  // stream without a read having failed.
  if (in.bad()) {
    error = "cannot read " + path;
    return {};
  }
  return Parse(text.str(), error);
}

}  // namespace host
