/*
 * Turns a text recording into lists of window events indexed by frame. Load reads the whole file
 * and hands it to Parse, which cuts off comments, splits each line into words and lets ToEvent
 * interpret what follows the frame number. The size line has to come before the first event.
 * Parsing stops at the first bad line and gives back an empty recording, so callers tell success
 * by the error text.
 */
#include "host/testing/window_recording.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace host {
namespace {

// The words are views into `line`, so they are valid only while the text behind it lives. Runs of
// blanks, also at the end of a line, yield no empty words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

bool ToInt(std::string_view w, int& out) {
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  // from_chars stops at the first character that does not fit, so "12x" parses as 12 with `end` at
  // the x; the comparison refuses it.
  return ec == std::errc() && end == w.data() + w.size();
}

bool ToFloat(std::string_view w, float& out) {
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  // from_chars also accepts "inf" and "nan", which are no usable positions.
  return ec == std::errc() && end == w.data() + w.size() && std::isfinite(out);
}

// The event of words[1..]; false when they do not form one.
bool ToEvent(const std::vector<std::string_view>& w, WindowEvent& e) {
  const std::string_view name = w[1];
  // The subtraction is unsigned and needs at least two words, which Parse checks before the call.
  const size_t args = w.size() - 2;
  // Reads two words without a bounds check, so each caller tests `args` first.
  auto position = [&](size_t at) { return ToFloat(w[at], e.x) && ToFloat(w[at + 1], e.y); };
  if (name == "down" || name == "up" || name == "move") {
    e.kind = name == "down" ? WindowEventKind::MouseDown
             : name == "up" ? WindowEventKind::MouseUp
                            : WindowEventKind::MouseMove;
    // "0 down 270 480 ctrl" has five words, so `args` is 3 and w[4] is the modifier. Another third
    // argument falls through to the test for exactly two and fails.
    if (name == "down" && args == 3 && w[4] == "ctrl") {
      e.modifier = true;
      return position(2);
    }
    return args == 2 && position(2);
  }
  if (name == "wheel") {
    e.kind = WindowEventKind::Wheel;
    return args == 3 && ToFloat(w[2], e.wheel) && position(3);
  }
  if (name == "resize") {
    e.kind = WindowEventKind::Resize;
    return args == 2 && ToInt(w[2], e.width) && ToInt(w[3], e.height) && e.width > 0 && e.height > 0;
  }
  struct Named {
    std::string_view name;
    WindowEventKind kind;
  };
  for (const Named& n : {Named{"back", WindowEventKind::BackKey}, Named{"minimise", WindowEventKind::Minimised},
                         Named{"restore", WindowEventKind::Restored}, Named{"focus-lost", WindowEventKind::FocusLost},
                         Named{"close", WindowEventKind::Close}}) {
    if (name == n.name) {
      e.kind = n.kind;
      return args == 0;
    }
  }
  return false;
}

}  // namespace

WindowRecording WindowRecording::Parse(std::string_view text, std::string& error) {
  WindowRecording out;
  error.clear();
  int lineNumber = 0;
  bool sized = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline leaves `end` at npos; the line is then the whole rest and the
    // loop ends after it.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // file.
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return WindowRecording{};
    };
    if (!sized) {
      if (w.size() != 3 || w[0] != "size" || !ToInt(w[1], out.width) || !ToInt(w[2], out.height) || out.width <= 0 ||
          out.height <= 0) {
        return fail("the first line must be 'size WIDTH HEIGHT'");
      }
      sized = true;
      continue;
    }
    int frame = 0;
    if (w.size() < 2 || !ToInt(w[0], frame) || frame < 0) return fail("expected 'FRAME EVENT ...'");
    // The list ends at the highest frame so far. After an event in frame 4 its size is 5, so frame
    // 4 may come again but frame 3 is refused.
    if (!out.frames.empty() && frame < static_cast<int>(out.frames.size()) - 1) return fail("frames must not go back");
    // The frame number decides how long the list becomes, so it is bounded before the resize.
    if (frame > 1000000) return fail("frame number too large");
    WindowEvent e;
    if (!ToEvent(w, e)) return fail("not an event: '" + std::string(line) + "'");
    // Frames without events become empty lists: going from frame 0 to frame 2 grows the size from
    // 1 to 3 and leaves frame 1 empty.
    if (static_cast<int>(out.frames.size()) <= frame) out.frames.resize(static_cast<size_t>(frame) + 1);
    out.frames[static_cast<size_t>(frame)].push_back(e);
  }
  if (!sized) error = "no 'size WIDTH HEIGHT' line";
  return out;
}

WindowRecording WindowRecording::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  WindowRecording out = Parse(text.str(), error);
  if (!error.empty()) error = path + ": " + error;
  return out;
}

}  // namespace host
