// Opens arbitrary bytes as a zip archive and reads every entry: damage may only show as ZipError.
#include "foundation/files/zip_helper.h"

#include <cstdint>

using namespace fernwake::foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto zip = ZipHelper::Read(std::span(data, size));
    for (const std::string& name : zip->EntryNames()) {
      try {
        zip->GetEntry(name);
        zip->GetString(name);
      } catch (const ZipError&) {
      }
    }
    zip->Complete();
  } catch (const ZipError&) {
  }
  return 0;
}
