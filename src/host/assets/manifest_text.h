#pragma once
// Reading protobuf text-format manifests one top-level entry at a time, so that one broken entry
// costs only itself and every log line can name the line it starts on. Shared by the asset store
// and the manifests of the layers above it.

#include <google/protobuf/io/tokenizer.h>

#include <string>
#include <string_view>
#include <vector>

namespace host {

// One top-level entry of a manifest (or a few on one line), with the line it starts on (1-based).
struct ManifestChunk {
  std::string_view text;
  int line;
};

// Splits a manifest into its top-level entries. An entry ends at the end of a line where no brace
// is open and nothing is left unfinished (a bare field name or a trailing colon continue on the next
// line). Strings and comments are skipped.
std::vector<ManifestChunk> SplitManifestEntries(std::string_view text);

// Keeps the first parse error of a chunk, with its line counted in the whole file.
class ManifestErrors : public google::protobuf::io::ErrorCollector {
 public:
  explicit ManifestErrors(int firstLine) : firstLine_(firstLine) {}
  void AddError(int line, google::protobuf::io::ColumnNumber column, const std::string& message) override;
  void AddWarning(int, google::protobuf::io::ColumnNumber, const std::string&) override {}
  const std::string& first() const { return first_; }

 private:
  int firstLine_;
  std::string first_;
};

}  // namespace host
