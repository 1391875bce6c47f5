#include "foundation/files/zip_helper.h"

#include <limits>

#include "foundation/values/utf.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace fernwake::foundation {

namespace {

using MemoryStream = ZipHelper::MemoryStream;

voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemoryStream*>(stream);
  if (s->position >= s->data.size()) return 0;
  uint64_t n = std::min<uint64_t>(size, s->data.size() - s->position);
  std::memcpy(buf, s->data.data() + s->position, static_cast<size_t>(n));
  s->position += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->position; }

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemoryStream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->data.size(); break;
    default: return -1;
  }
  // minizip passes backward moves from the end as wrapped-around unsigned offsets.
  uint64_t target = base + offset;
  if (target > s->data.size()) return -1;
  s->position = target;
  return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

std::string ReadAll(unzFile uf, std::string_view name, std::vector<uint8_t>& out,
                    uint64_t maxLength = std::numeric_limits<uint64_t>::max()) {
  out.clear();
  if (unzOpenCurrentFile(uf) != UNZ_OK) return "cannot open entry '" + std::string(name) + "'";
  uint8_t buf[16384];
  while (true) {
    int n = unzReadCurrentFile(uf, buf, sizeof buf);
    if (n < 0) {
      unzCloseCurrentFile(uf);
      return "corrupt data in entry '" + std::string(name) + "'";
    }
    if (n == 0) break;
    if (out.size() + static_cast<uint64_t>(n) > maxLength) {
      unzCloseCurrentFile(uf);
      return "entry '" + std::string(name) + "' is larger than " + std::to_string(maxLength) + " bytes";
    }
    out.insert(out.end(), buf, buf + n);
  }
  if (unzCloseCurrentFile(uf) != UNZ_OK) return "checksum mismatch in entry '" + std::string(name) + "'";
  return {};
}

}  // namespace

std::string DecodeTextWithByteOrderMark(std::span<const uint8_t> b) {
  auto starts = [&](std::initializer_list<uint8_t> mark) {
    return b.size() >= mark.size() && std::equal(mark.begin(), mark.end(), b.begin());
  };
  auto utf32 = [&](bool big) {
    std::string out;
    for (size_t i = 4; i + 4 <= b.size(); i += 4) {
      uint32_t c = big ? (uint32_t{b[i]} << 24 | uint32_t{b[i + 1]} << 16 | uint32_t{b[i + 2]} << 8 | b[i + 3])
                       : (uint32_t{b[i + 3]} << 24 | uint32_t{b[i + 2]} << 16 | uint32_t{b[i + 1]} << 8 | b[i]);
      out += CodePointToUtf8(static_cast<char32_t>(c));
    }
    if (b.size() % 4 != 0) out += CodePointToUtf8(0xFFFD);
    return out;
  };
  auto utf16 = [&](bool big) {
    std::u16string units;
    for (size_t i = 2; i + 2 <= b.size(); i += 2)
      units.push_back(static_cast<char16_t>(big ? (b[i] << 8 | b[i + 1]) : (b[i + 1] << 8 | b[i])));
    std::string out = Utf16ToUtf8(units);
    if (b.size() % 2 != 0) out += CodePointToUtf8(0xFFFD);
    return out;
  };
  if (starts({0xFF, 0xFE, 0x00, 0x00})) return utf32(false);
  if (starts({0x00, 0x00, 0xFE, 0xFF})) return utf32(true);
  if (starts({0xEF, 0xBB, 0xBF})) b = b.subspan(3);
  else if (starts({0xFF, 0xFE})) return utf16(false);
  else if (starts({0xFE, 0xFF})) return utf16(true);
  return Utf16ToUtf8(Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(b.data()), b.size())));
}

// ---------------------------------------------------------------------------------------------

ZipEntryStream::ZipEntryStream(ZipEntryStream&& other) noexcept : owner_(other.owner_), id_(other.id_) {
  other.owner_ = nullptr;
}

ZipEntryStream::~ZipEntryStream() {
  try {
    Close();
  } catch (...) {
    // A failure to finish the entry shows again when the archive is completed.
  }
}

void ZipEntryStream::Write(std::span<const uint8_t> bytes) {
  if (!owner_) throw ZipError("zip entry stream is closed");
  owner_->WriteToEntry(id_, bytes);
}

void ZipEntryStream::Close() {
  if (!owner_) return;
  ZipHelper* owner = owner_;
  owner_ = nullptr;
  owner->CloseEntry(id_);
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<ZipHelper> ZipHelper::Read(std::span<const uint8_t> bytes) {
  std::unique_ptr<ZipHelper> helper(new ZipHelper());
  helper->_stream = std::make_unique<MemoryStream>();
  helper->_stream->data.assign(bytes.begin(), bytes.end());
  zlib_filefunc64_def io{};
  io.zopen64_file = MemOpen;
  io.zread_file = MemRead;
  io.zwrite_file = MemWrite;
  io.ztell64_file = MemTell;
  io.zseek64_file = MemSeek;
  io.zclose_file = MemClose;
  io.zerror_file = MemError;
  io.opaque = helper->_stream.get();
  helper->_zipArchive = unzOpen2_64("memory", &io);
  if (!helper->_zipArchive) throw ZipInvalidDataError("The data is not a readable zip archive");
  return helper;
}

std::unique_ptr<ZipHelper> ZipHelper::CreateNew(const std::string& path) {
  std::unique_ptr<ZipHelper> helper(new ZipHelper());
  helper->creating_ = true;
  helper->_zipArchive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!helper->_zipArchive) throw ZipError("Cannot create the zip archive '" + path + "'");
  return helper;
}

ZipHelper::~ZipHelper() {
  try {
    Complete();
  } catch (...) {
  }
}

void ZipHelper::Complete() {
  if (_zipArchive) {
    void* archive = _zipArchive;
    _zipArchive = nullptr;
    int rc = creating_ ? zipClose(archive, nullptr) : unzClose(archive);
    openEntry_ = 0;
    _stream.reset();
    if (rc != ZIP_OK) throw ZipError("Cannot finish the zip archive");
  }
  _stream.reset();
}

ZipEntryStream ZipHelper::CreateEntryStream(std::string_view fileName) {
  if (!creating_ || !_zipArchive) throw ZipError("The zip archive is not open for writing");
  if (openEntry_ != 0) CloseEntry(openEntry_);
  zip_fileinfo info{};
  std::string name(fileName);
  if (zipOpenNewFileInZip64(_zipArchive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, 1) != ZIP_OK)
    throw ZipError("Cannot add the entry '" + name + "' to the zip archive");
  openEntry_ = nextEntryId_++;
  return ZipEntryStream(this, openEntry_);
}

void ZipHelper::WriteToEntry(uint64_t id, std::span<const uint8_t> bytes) {
  if (id != openEntry_ || !_zipArchive) throw ZipError("zip entry stream is closed");
  while (!bytes.empty()) {
    unsigned slice = static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30));
    if (zipWriteInFileInZip(_zipArchive, bytes.data(), slice) != ZIP_OK) throw ZipError("Cannot write a zip entry");
    bytes = bytes.subspan(slice);
  }
}

void ZipHelper::CloseEntry(uint64_t id) {
  if (id != openEntry_ || !_zipArchive) return;
  openEntry_ = 0;
  if (zipCloseFileInZip(_zipArchive) != ZIP_OK) throw ZipError("Cannot finish a zip entry");
}

void ZipHelper::Add(std::string_view fileName, std::string_view text) {
  Add(fileName, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void ZipHelper::Add(std::string_view fileName, std::span<const uint8_t> bytes) {
  ZipEntryStream stream = CreateEntryStream(fileName);
  stream.Write(bytes);
  stream.Close();
}

void ZipHelper::AddFile(std::string_view fileName, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ZipError("Cannot read the file '" + path + "'");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ZipError("Cannot read the file '" + path + "'");
  Add(fileName, bytes);
}

void ZipHelper::LocateOrThrow(std::string_view fileName) {
  if (creating_ || !_zipArchive) throw ZipError("The zip archive is not open for reading");
  std::string name(fileName);
  if (unzLocateFile(_zipArchive, name.c_str(), 1) != UNZ_OK)
    throw ZipInvalidDataError("No '" + name + "' was found");
}

ZipEntry ZipHelper::GetEntry(std::string_view fileName) {
  LocateOrThrow(fileName);
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(_zipArchive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    throw ZipInvalidDataError("Cannot read the zip entry '" + std::string(fileName) + "'");
  return ZipEntry{std::string(fileName), info.uncompressed_size, info.compressed_size};
}

std::vector<uint8_t> ZipHelper::GetBytes(std::string_view fileName) {
  LocateOrThrow(fileName);
  std::vector<uint8_t> bytes;
  std::string error = ReadAll(_zipArchive, fileName, bytes);
  if (!error.empty()) throw ZipInvalidDataError("Cannot read the zip archive: " + error);
  return bytes;
}

std::vector<uint8_t> ZipHelper::GetBytes(std::string_view fileName, uint64_t maxLength) {
  LocateOrThrow(fileName);
  std::vector<uint8_t> bytes;
  std::string error = ReadAll(_zipArchive, fileName, bytes, maxLength);
  if (!error.empty()) throw ZipInvalidDataError("Cannot read the zip archive: " + error);
  return bytes;
}

std::string ZipHelper::GetString(std::string_view fileName) { return DecodeTextWithByteOrderMark(GetBytes(fileName)); }

std::vector<std::string> ZipHelper::EntryNames() {
  if (creating_ || !_zipArchive) throw ZipError("The zip archive is not open for reading");
  std::vector<std::string> names;
  int rc = unzGoToFirstFile(_zipArchive);
  while (rc == UNZ_OK) {
    char name[65536];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(_zipArchive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    names.emplace_back(name, std::min<size_t>(info.size_filename, sizeof name - 1));
    rc = unzGoToNextFile(_zipArchive);
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE && rc != UNZ_OK) throw ZipInvalidDataError("Cannot list the zip archive");
  return names;
}

}  // namespace fernwake::foundation
