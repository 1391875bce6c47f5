// Feeds arbitrary bytes to the save reader, through memory and through a stream. A read either
// gives a tree or fails with a format error; a tree that was read must write back (the same bytes
// to memory and to a stream) and read again to the same tree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "persistence/savegame/save_game_serialization.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveInputStream;
using fernwake::persistence::SaveOutputStream;
using fernwake::persistence::SaveValue;

namespace {

// A stream that does not know its length, so the reader cannot check counts up front.
class Trickle final : public SaveInputStream {
 public:
  Trickle(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int ReadByte() override { return at_ < size_ ? data_[at_++] : -1; }
  size_t Read(std::span<uint8_t> bytes) override {
    const size_t n = std::min({bytes.size(), size_ - at_, size_t{3}});
    if (n) std::memcpy(bytes.data(), data_ + at_, n);
    at_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class Collect final : public SaveOutputStream {
 public:
  void WriteByte(uint8_t byte) override { bytes.push_back(byte); }
  void Write(std::span<const uint8_t> data) override { bytes.insert(bytes.end(), data.begin(), data.end()); }
  std::vector<uint8_t> bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SaveValue::MapPtr fromMemory;
  try {
    fromMemory = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
  }
  SaveValue::MapPtr fromStream;
  try {
    Trickle stream(data, size);
    fromStream = SaveGameSerialization::Deserialize(stream);
  } catch (const SaveFormatError&) {
  }
  // Both paths agree on whether the bytes are a save.
  if (static_cast<bool>(fromMemory) != static_cast<bool>(fromStream)) std::abort();
  if (!fromMemory) return 0;
  if (!(SaveValue(fromMemory) == SaveValue(fromStream))) std::abort();

  const auto bytes = SaveGameSerialization::ToBytes(*fromMemory);
  Collect written;
  SaveGameSerialization::Serialize(written, *fromMemory);
  if (written.bytes != bytes) std::abort();
  const auto again = SaveGameSerialization::FromBytes(bytes);
  if (!(SaveValue(again) == SaveValue(fromMemory))) std::abort();
  return 0;
}
