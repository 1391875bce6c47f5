// Feeds arbitrary text to the forgiving XML reader: it may only fail with XmlParseError.
#include "foundation/text/xml_parser.h"

#include <cstdint>
#include <string>

using namespace fernwake::foundation;

namespace {
size_t Count(const std::shared_ptr<IXMLNode>& node, int depth) {
  if (!node || depth > kMaxXmlDepth + 1) return 0;
  size_t n = 1;
  for (const auto& child : node->Children()) n += Count(child, depth + 1);
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XMLParser parser;
  try {
    auto root = parser.Parse(std::string(reinterpret_cast<const char*>(data), size));
    Count(root, 0);
  } catch (const XmlParseError&) {
  }
  return 0;
}
