/*
 * Cuts manifest text into top-level chunks in one pass that tracks brace depth, line number and
 * the text outside comments. The chunks are views into the caller's text, so that text must
 * outlive them. The error collector takes a chunk's start line and turns a position inside the
 * chunk into one in the whole file.
 */
#include "host/assets/manifest_text.h"

#include <algorithm>
#include <cctype>

namespace host {

namespace {

bool IsBareName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '[' || c == ']' ||
                  c == '/' || std::isspace(static_cast<unsigned char>(c));
         });
}

}  // namespace

std::vector<ManifestChunk> SplitManifestEntries(std::string_view text) {
  std::vector<ManifestChunk> chunks;
  size_t start = 0;
  int startLine = 1, line = 1, depth = 0;
  std::string significant;  // the entry's text outside comments, to see whether it is finished
  // Text that holds only blanks and comments makes no chunk, but the start still moves past it.
  auto flush = [&](size_t end) {
    const auto first = significant.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) chunks.push_back({text.substr(start, end - start), startLine});
    significant.clear();
    start = end;
    startLine = line;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '"' || c == '\'') {
      significant += c;
      for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n') ++i;
      // Stepping back lets the outer loop see the newline, which it must count and may split at.
      if (i < text.size() && text[i] == '\n') --i;  // an unterminated string ends with its line
      significant += c;
      continue;
    }
    if (c == '{' || c == '<') ++depth;
    // A stray closing brace leaves the depth at 0; a negative depth would stop all splitting until
    // it was balanced.
    if ((c == '}' || c == '>') && depth > 0) --depth;
    if (c == '\n') {
      ++line;
      if (depth == 0) {
        auto last = significant.find_last_not_of(" \t\r");
        // With "texture" on one line and "{" on the next, the first line is a bare name, so both
        // stay in one chunk.
        const bool unfinished = last == std::string::npos || significant[last] == ':' || IsBareName(significant);
        if (!unfinished) flush(i + 1);
        if (last == std::string::npos) {  // blank so far: the entry starts after this line
          start = i + 1;
          startLine = line;
        }
      }
      continue;
    }
    significant += c;
  }
  flush(text.size());
  return chunks;
}

void ManifestErrors::AddError(int line, google::protobuf::io::ColumnNumber column, const std::string& message) {
  if (!first_.empty()) return;
  first_ = "line " + std::to_string(firstLine_ + std::max(line, 0)) + ", column " + std::to_string(column + 1) + ": " +
           message;
}

}  // namespace host
