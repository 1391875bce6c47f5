#pragma once
// The tagged binary save format: one tag byte per value, big-endian fixed-width numbers,
// variable-length counts and one string table per stream. No header, no version, no checksum: a
// stream is exactly one value, and that value is a map.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/savegame/save_value.h"

namespace fernwake::persistence {

// A stream that is not a well-formed save (or cannot become one: a cycle, too deep a tree).
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure while writing one value, wrapped once at the innermost value; the cause is nested
// (std::rethrow_if_nested reaches it).
class SaveSerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Byte streams the format is written to and read from.
class SaveOutputStream {
 public:
  virtual ~SaveOutputStream() = default;
  virtual void WriteByte(uint8_t byte) = 0;
  virtual void Write(std::span<const uint8_t> bytes) = 0;
};

class SaveInputStream {
 public:
  virtual ~SaveInputStream() = default;
  // The next byte, or -1 at the end of the stream.
  virtual int ReadByte() = 0;
  // Up to bytes.size() bytes; 0 only at the end of the stream.
  virtual size_t Read(std::span<uint8_t> bytes) = 0;
  // How many bytes are left, when the stream knows it (lets a reader refuse an impossible count
  // before reserving memory for it).
  virtual std::optional<uint64_t> Remaining() const { return std::nullopt; }
};

class SaveGameSerialization {
 public:
  // Deeper trees are refused by both the writer and the reader, so the reader cannot run out of
  // stack on a hostile file and the writer never produces a file the reader refuses.
  static constexpr int MaxDepth = 256;

  static void Serialize(SaveOutputStream& stream, const SaveMap& dictionary);
  static SaveValue::MapPtr Deserialize(SaveInputStream& stream);

  static std::vector<uint8_t> ToBytes(const SaveMap& dictionary);
  // The same bytes into `out`, replacing what it held and reusing its memory (a caller that saves
  // often keeps one vector for it). Empty when the write fails.
  static void ToBytes(const SaveMap& dictionary, std::vector<uint8_t>& out);
  static SaveValue::MapPtr FromBytes(std::span<const uint8_t> bytes);

  static std::string ToBase64String(const SaveMap& dictionary);
  static SaveValue::MapPtr FromBase64String(std::string_view data);
};

// Calls `visit` for the failure and each cause nested in it, outermost first.
void ForEachCause(const std::exception& failure, const std::function<void(const std::exception&)>& visit);

// The failure's message followed by those of its causes: "outer ---> inner".
std::string DescribeFailure(const std::exception& failure);

}  // namespace fernwake::persistence
