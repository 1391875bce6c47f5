#include "foundation/general/extensions.h"

#include <algorithm>
#include <vector>

#include "foundation/values/utf.h"
#include "host/text/culture.h"

namespace fernwake::foundation {

decimal Extensions::detail::SafeDivide(const decimal& a, const decimal& b, std::string_view what) {
  if (b.IsZero()) {
    host::EngineLog::Error("[Extensions] Cannot compute the " + std::string(what) + ": the divisor is 0");
    return decimal(0);
  }
  try {
    return a / b;
  } catch (const std::exception& e) {
    host::EngineLog::Error("[Extensions] Cannot compute the " + std::string(what) + ": " + e.what());
    return decimal(0);
  }
}

void Extensions::AddField(host::HttpForm& form, std::string key, int64_t value) {
  form.AddField(std::move(key), std::to_string(value));
}

void Extensions::AddField(host::HttpForm& form, std::string key, bool value) {
  form.AddField(std::move(key), value ? "True" : "False");
}

std::string Extensions::GetHierarchyName(const host::GameObject& transform) {
  std::vector<const host::GameObject*> chain;
  for (const host::GameObject* node = &transform; node != nullptr; node = node->Parent()) chain.push_back(node);
  std::string name;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) name += " -> ";
    name += (*it)->name;
  }
  return name;
}

host::Rect Extensions::GetWorldSpaceRect(const host::RectTransform& rectTransform) {
  const auto corners = rectTransform.GetWorldCorners();
  const host::Vector3 scale = rectTransform.lossyScale();
  const host::Rect rect = rectTransform.rect();
  return {corners[0].x, corners[0].y, rect.width * scale.x, rect.height * scale.y};
}

bool Extensions::Contains(const host::Rect& rect, const host::Rect& other) {
  const float minX = rect.x, maxX = rect.x + rect.width, minY = rect.y, maxY = rect.y + rect.height;
  auto inside = [&](float x, float y) { return x >= minX && x < maxX && y >= minY && y < maxY; };
  const float oMinX = other.x, oMaxX = other.x + other.width, oMinY = other.y, oMaxY = other.y + other.height;
  return inside(oMinX, oMinY) || inside(oMaxX, oMinY) || inside(oMinX, oMaxY) || inside(oMaxX, oMaxY);
}

bool Extensions::Contains(const host::RectTransform& rectTransform, const host::RectTransform& otherRectTransform) {
  return Contains(GetWorldSpaceRect(rectTransform), GetWorldSpaceRect(otherRectTransform));
}

DateTime Extensions::SpecifyKind(const DateTime& dateTime, DateTimeKind dateTimeKind) {
  return DateTime(dateTime.Ticks(), dateTimeKind);
}

double Extensions::GetSecondsLeft(const DateTime& dateTime, const ITrustedClock& clock) {
  // Both tick counts lie in 0 … MaxTicks, so the difference cannot overflow.
  const int64_t ticks = dateTime.Ticks() - clock.UtcNow().Ticks();
  return static_cast<double>(ticks) / static_cast<double>(TimeSpan::TicksPerSecond);
}

namespace {

// The first character of the text as UTF-16 counts it, and the rest.
std::pair<std::string, std::string> SplitFirst(const std::string& text) {
  size_t width = 1;
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  if (lead >= 0xF0) {
    width = 4;
  } else if (lead >= 0xE0) {
    width = 3;
  } else if (lead >= 0xC0) {
    width = 2;
  }
  width = std::min(width, text.size());
  return {text.substr(0, width), text.substr(width)};
}

size_t Utf16Length(const std::string& text) { return Utf8ToUtf16(text).size(); }

}  // namespace

std::optional<std::string> Extensions::ToFirstUpper(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  if (Utf16Length(*text) < 2) return host::Cultures::ToUpper(*text, "");
  auto [first, rest] = SplitFirst(*text);
  return host::Cultures::ToUpper(first, "") + rest;
}

std::optional<std::string> Extensions::ToFirstLower(const std::optional<std::string>& text) {
  if (!text || Utf16Length(*text) < 2) return text;
  auto [first, rest] = SplitFirst(*text);
  return host::Cultures::ToLower(first, "") + rest;
}

std::string MethodExtensions::GetMethodName(const host::Action& a) {
  const std::string& name = a.Name();
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string MethodExtensions::GetFullMethodName(const host::Action& a) { return a.Name(); }

}  // namespace fernwake::foundation
