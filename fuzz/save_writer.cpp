// Builds a save tree from arbitrary bytes (lists of records with repeated, nearly repeated and
// malformed keys and texts of any length, every scalar kind, nested maps and lists) and writes it
// to memory and to a stream. The two writes either both fail or give the same bytes, and what
// was written always reads back, and writes again to the same bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "persistence/savegame/save_game_serialization.h"

using fernwake::foundation::decimal;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveList;
using fernwake::persistence::SaveMap;
using fernwake::persistence::SaveOutputStream;
using fernwake::persistence::SaveSerializationError;
using fernwake::persistence::SaveValue;

namespace {

class Collect final : public SaveOutputStream {
 public:
  void WriteByte(uint8_t byte) override { bytes.push_back(byte); }
  void Write(std::span<const uint8_t> data) override { bytes.insert(bytes.end(), data.begin(), data.end()); }
  std::vector<uint8_t> bytes;
};

class Builder {
 public:
  explicit Builder(FuzzedDataProvider& in) : in_(in) {}

  // Texts come back often, so that keys and values repeat as in a real park.
  std::string Text() {
    if (!texts_.empty() && in_.ConsumeBool()) {
      std::string text = texts_[in_.ConsumeIntegralInRange<size_t>(0, texts_.size() - 1)];
      if (!text.empty() && in_.ConsumeBool()) {
        text[in_.ConsumeIntegralInRange<size_t>(0, text.size() - 1)] = static_cast<char>(in_.ConsumeIntegral<uint8_t>());
      }
      return text;
    }
    std::string text = in_.ConsumeRandomLengthString(40);
    if (texts_.size() < 64) texts_.push_back(text);
    return text;
  }

  SaveValue Value(int depth) {
    switch (in_.ConsumeIntegralInRange<int>(0, depth > 0 ? 19 : 17)) {
      case 0: return SaveValue();
      case 1: return SaveValue(in_.ConsumeBool());
      case 2: return SaveValue(in_.ConsumeIntegral<int8_t>());
      case 3: return SaveValue(in_.ConsumeIntegral<uint8_t>());
      case 4: return SaveValue(in_.ConsumeIntegral<int16_t>());
      case 5: return SaveValue(in_.ConsumeIntegral<uint16_t>());
      case 6: return SaveValue(static_cast<char16_t>(in_.ConsumeIntegral<uint16_t>()));
      case 7: return SaveValue(in_.ConsumeIntegral<int32_t>());
      case 8: return SaveValue(in_.ConsumeIntegral<uint32_t>());
      case 9: return SaveValue(in_.ConsumeIntegral<int64_t>());
      case 10: return SaveValue(in_.ConsumeIntegral<uint64_t>());
      case 11: return SaveValue(in_.ConsumeFloatingPoint<float>());
      case 12: return SaveValue(in_.ConsumeFloatingPoint<double>());
      case 13: {
        const uint32_t lo = in_.ConsumeIntegral<uint32_t>();
        const uint32_t mid = in_.ConsumeIntegral<uint32_t>();
        const uint32_t hi = in_.ConsumeIntegral<uint32_t>();
        return SaveValue(decimal::FromParts(lo, mid, hi, in_.ConsumeBool(), in_.ConsumeIntegralInRange<int>(0, 28)));
      }
      case 18: return SaveValue(Map(depth - 1));
      case 19: return List(depth - 1);
      default: return SaveValue(Text());
    }
  }

  std::shared_ptr<SaveMap> Map(int depth) {
    auto map = std::make_shared<SaveMap>();
    const size_t count = in_.ConsumeIntegralInRange<size_t>(0, 12);
    for (size_t i = 0; i < count && in_.remaining_bytes() > 0; ++i) map->insert_or_assign(Text(), Value(depth));
    return map;
  }

  // Mostly a list of records, like a park's buildings.
  SaveValue List(int depth) {
    auto list = std::make_shared<SaveList>();
    const size_t count = in_.ConsumeIntegralInRange<size_t>(0, 40);
    for (size_t i = 0; i < count && in_.remaining_bytes() > 0; ++i) {
      list->items.push_back(in_.ConsumeIntegralInRange<int>(0, 3) != 0 ? SaveValue(Map(depth)) : Value(depth));
    }
    return SaveValue(list);
  }

 private:
  FuzzedDataProvider& in_;
  std::vector<std::string> texts_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Builder builder(in);
  auto root = builder.Map(3);

  std::vector<uint8_t> memory;
  bool memoryFailed = false;
  try {
    memory = SaveGameSerialization::ToBytes(*root);
  } catch (const SaveSerializationError&) {
    memoryFailed = true;
  }
  Collect stream;
  bool streamFailed = false;
  try {
    SaveGameSerialization::Serialize(stream, *root);
  } catch (const SaveSerializationError&) {
    streamFailed = true;
  }
  if (memoryFailed != streamFailed) std::abort();
  if (memoryFailed) return 0;
  if (memory != stream.bytes) std::abort();

  // A format error here (a file the reader refuses) ends the run with an uncaught exception.
  const auto back = SaveGameSerialization::FromBytes(memory);
  if (SaveGameSerialization::ToBytes(*back) != memory) std::abort();
  return 0;
}
