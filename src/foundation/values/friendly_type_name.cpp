/*
 * Turns a demangled C++ type name into a short one by cutting it apart and rebuilding it.
 * GetFriendlyName demangles the name and passes it to Friendly, which keeps the last component of
 * the qualified name, drops surplus container arguments and calls itself for each argument that is
 * left. SplitTopLevel does the cutting for both "::" and ",", and Simple ends the recursion by
 * looking a plain name up in the table of built-in types. The pieces are views into the demangled
 * buffer, so that buffer must outlive the whole recursion; only the results are owned strings.
 */
#include "foundation/values/friendly_type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace fernwake::foundation {

namespace {

struct Rename {
    std::string_view from;
    std::string_view to;
};

// Matched against the whole name, so "unsigned int" needs its own entry. long counts as 64 bits
// wide, and therefore long and long long come out with the same name.
constexpr Rename kBuiltins[] = {
    {"signed char", "int8_t"},      {"unsigned char", "uint8_t"},          {"short", "int16_t"},
    {"unsigned short", "uint16_t"}, {"int", "int32_t"},                    {"unsigned int", "uint32_t"},
    {"long", "int64_t"},            {"unsigned long", "uint64_t"},         {"long long", "int64_t"},
    {"unsigned long long", "uint64_t"}, {"decltype(nullptr)", "nullptr_t"},
};

struct Kept {
    std::string_view name;
    std::size_t arguments;  // the ones that are not defaulted helpers
};

// The count is how many leading arguments stay. A map has four (key, value, comparer, allocator)
// and keeps two, so a custom comparer disappears from the name as well.
constexpr Kept kContainers[] = {
    {"vector", 1},        {"list", 1},          {"forward_list", 1},       {"deque", 1},
    {"set", 1},           {"multiset", 1},      {"unordered_set", 1},      {"unordered_multiset", 1},
    {"map", 2},           {"multimap", 2},      {"unordered_map", 2},      {"unordered_multimap", 2},
    {"ordered_map", 2},   {"ordered_set", 1},   {"queue", 1},              {"stack", 1},
    {"priority_queue", 1}, {"unique_ptr", 1},   {"basic_string", 1},       {"basic_string_view", 1},
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool IsOpen(char c) { return c == '<' || c == '(' || c == '{' || c == '['; }
bool IsClose(char c) { return c == '>' || c == ')' || c == '}' || c == ']'; }

// Splits at the separator found outside any brackets.
std::vector<std::string_view> SplitTopLevel(std::string_view s, std::string_view separator) {
    std::vector<std::string_view> parts;
    // All bracket kinds share one counter, which keeps the comma in "pair<int, long>" from
    // splitting an outer argument list.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsOpen(s[i])) {
            ++depth;
        } else if (IsClose(s[i])) {
            --depth;
        } else if (depth == 0 && s.compare(i, separator.size(), separator) == 0) {
            parts.push_back(s.substr(start, i - start));
            // The loop's own ++i steps over the separator's last character. For "a::b" the match
            // is at 1, i becomes 2 and start becomes 3, the "b".
            i += separator.size() - 1;
            start = i + 1;
        }
    }
    // The rest is added even when empty, so the result has at least one part and callers may use
    // back() unchecked.
    parts.push_back(s.substr(start));
    return parts;
}

std::string Friendly(std::string_view type, int level);

std::string Simple(std::string_view name) {
    for (const Rename& r : kBuiltins) {
        if (name == r.from) return std::string(r.to);
    }
    return std::string(name);
}

std::string Friendly(std::string_view type, int level) {
    type = Trim(type);
    if (level > 64) return std::string(type);  // far deeper than any real type
    // The last component of the qualified name: no namespaces, no enclosing types.
    const std::vector<std::string_view> components = SplitTopLevel(type, "::");
    std::string_view last = Trim(components.back());
    if (last.rfind("(anonymous namespace)", 0) == 0) last = Trim(last.substr(21));

    const std::size_t open = last.find('<');
    // Without a bracket, or without a name in front of it, there are no arguments to treat.
    if (open == std::string_view::npos || open == 0) return Simple(last);
    // Find the matching ">", keep whatever follows (a pointer mark, for instance).
    int depth = 0;
    std::size_t close = std::string_view::npos;
    for (std::size_t i = open; i < last.size(); ++i) {
        if (IsOpen(last[i])) ++depth;
        // The depth falls only on a closing bracket, because the left test short-circuits. In
        // "map<int, vector<long> >" the inner ">" brings it to 1 and the last one to 0.
        if (IsClose(last[i]) && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == std::string_view::npos) return std::string(last);
    const std::string_view base = Trim(last.substr(0, open));
    const std::string_view suffix = Trim(last.substr(close + 1));
    std::vector<std::string_view> arguments = SplitTopLevel(last.substr(open + 1, close - open - 1), ",");
    for (const Kept& k : kContainers) {
        // Runs before the recursion, so dropped arguments are never named. The test sees only the
        // last name component, hence a container of the same name from another namespace is cut
        // too.
        if (base == k.name && arguments.size() > k.arguments) arguments.resize(k.arguments);
    }
    std::vector<std::string> named;
    named.reserve(arguments.size());
    for (std::string_view a : arguments) named.push_back(Friendly(a, level + 1));

    // By now basic_string is down to its character type, so one argument equal to "char"
    // identifies std::string.
    if (named.size() == 1 && named[0] == "char") {
        if (base == "basic_string") return "string" + std::string(suffix);
        if (base == "basic_string_view") return "string_view" + std::string(suffix);
    }
    if (named.size() == 1 && named[0] == "char16_t" && base == "basic_string") return "u16string" + std::string(suffix);
    std::string out(base);
    out.push_back('<');
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i != 0) out.push_back(',');
        out += named[i];
    }
    out.push_back('>');
    out += suffix;
    return out;
}

}  // namespace

std::string GetFriendlyName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    if (status != 0 || demangled == nullptr) return type.name();
    return Friendly(demangled.get(), 0);
}

}  // namespace fernwake::foundation
