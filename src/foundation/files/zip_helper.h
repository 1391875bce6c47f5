#pragma once
// ZIP archives read from memory or created on disk (the downloadable-content archives).
// Entries are looked up by their exact stored name. Archive errors throw ZipError; the owner
// calls Complete in every case (the destructor does it too).

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fernwake::foundation {

class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A named entry is missing, or the archive itself is not readable.
class ZipInvalidDataError : public ZipError {
 public:
  using ZipError::ZipError;
};

struct ZipEntry {
  std::string FullName;
  uint64_t Length = 0;            // uncompressed size as stored
  uint64_t CompressedLength = 0;
};

class ZipHelper;

// The writable stream of one new entry; closing it finishes the entry.
class ZipEntryStream {
 public:
  ZipEntryStream(ZipEntryStream&& other) noexcept;
  ZipEntryStream& operator=(ZipEntryStream&&) = delete;
  ~ZipEntryStream();
  void Write(std::span<const uint8_t> bytes);
  void Close();

 private:
  friend class ZipHelper;
  ZipEntryStream(ZipHelper* owner, uint64_t id) : owner_(owner), id_(id) {}
  ZipHelper* owner_;
  uint64_t id_;
};

class ZipHelper {
 public:
  // An archive read from a copy of the bytes. Throws ZipInvalidDataError when they are no archive.
  static std::unique_ptr<ZipHelper> Read(std::span<const uint8_t> bytes);
  // A new archive file at the path (created or truncated).
  static std::unique_ptr<ZipHelper> CreateNew(const std::string& path);
  ~ZipHelper();
  ZipHelper(const ZipHelper&) = delete;
  ZipHelper& operator=(const ZipHelper&) = delete;

  // Opening an entry closes the one still open.
  ZipEntryStream CreateEntryStream(std::string_view fileName);
  void Add(std::string_view fileName, std::string_view text);  // UTF-8 without byte-order mark
  void Add(std::string_view fileName, std::span<const uint8_t> bytes);
  void AddFile(std::string_view fileName, const std::string& path);

  // Throws ZipInvalidDataError "No '<fileName>' was found" for a missing entry.
  ZipEntry GetEntry(std::string_view fileName);
  // The whole content as text: UTF-8, or the encoding a leading byte-order mark names (the mark
  // is dropped).
  std::string GetString(std::string_view fileName);
  std::vector<uint8_t> GetBytes(std::string_view fileName);
  // As GetBytes, but throws ZipInvalidDataError once the content passes maxLength bytes, so an
  // entry that unpacks to far more than its archive never lands in memory whole.
  std::vector<uint8_t> GetBytes(std::string_view fileName, uint64_t maxLength);
  // The names of every entry, in archive order.
  std::vector<std::string> EntryNames();

  // Releases the archive (writing the directory of a created one), then the stream.
  void Complete();

  struct MemoryStream {
    std::vector<uint8_t> data;
    uint64_t position = 0;
  };

 private:
  friend class ZipEntryStream;
  ZipHelper() = default;
  void LocateOrThrow(std::string_view fileName);
  void WriteToEntry(uint64_t id, std::span<const uint8_t> bytes);
  void CloseEntry(uint64_t id);

  std::unique_ptr<MemoryStream> _stream;  // the bytes under a read archive
  void* _zipArchive = nullptr;            // unzFile when reading, zipFile when creating
  bool creating_ = false;
  uint64_t openEntry_ = 0;  // id of the entry being written, 0 when none
  uint64_t nextEntryId_ = 1;
};

// Decodes text bytes: UTF-8 unless a leading byte-order mark names UTF-16 or UTF-32.
std::string DecodeTextWithByteOrderMark(std::span<const uint8_t> bytes);

}  // namespace fernwake::foundation
