#include "foundation/files/string_compression.h"

#include "foundation/values/base64.h"
#include "foundation/values/utf.h"

#include <zlib.h>

namespace fernwake::foundation {

namespace {
constexpr int kGzipWindowBits = 15 + 16;  // 32 KB window, gzip header and trailer
constexpr size_t kChunk = 4096;
}  // namespace

std::vector<uint8_t> StringCompression::ToBytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string StringCompression::FromBytes(std::span<const uint8_t> bytes) {
  std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return Utf16ToUtf8(Utf8ToUtf16(raw));
}

std::string StringCompression::ToBase64(std::string_view text) {
  return Base64Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> StringCompression::Compress(std::string_view text) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw CompressionError("gzip: cannot start the compressor");
  std::vector<uint8_t> out;
  zs.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(text.data()));
  size_t remaining = text.size();
  int rc = Z_OK;
  do {
    // zlib counts input in 32-bit units; feed very large texts in slices.
    uInt slice = static_cast<uInt>(std::min<size_t>(remaining, 1u << 30));
    zs.avail_in = slice;
    remaining -= slice;
    int flush = remaining == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      uint8_t buf[kChunk];
      zs.next_out = buf;
      zs.avail_out = kChunk;
      rc = deflate(&zs, flush);
      out.insert(out.end(), buf, buf + (kChunk - zs.avail_out));
    } while (zs.avail_out == 0);
  } while (remaining > 0);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw CompressionError("gzip: compression did not finish");
  return out;
}

std::string StringCompression::Decompress(std::span<const uint8_t> bytes) {
  z_stream zs{};
  if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) throw CompressionError("gzip: cannot start the decompressor");
  std::string out;
  const uint8_t* next = bytes.data();
  size_t remaining = bytes.size();
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    if (zs.avail_in == 0) {
      if (remaining == 0) break;
      uInt slice = static_cast<uInt>(std::min<size_t>(remaining, 1u << 30));
      zs.next_in = const_cast<Bytef*>(next);
      zs.avail_in = slice;
      next += slice;
      remaining -= slice;
    }
    char buf[kChunk];
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = kChunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      std::string message = zs.msg ? zs.msg : "invalid data";
      inflateEnd(&zs);
      throw CompressionError("gzip: corrupt data (" + message + ")");
    }
    out.append(buf, kChunk - zs.avail_out);
    if (rc == Z_BUF_ERROR && zs.avail_in == 0 && remaining == 0) break;
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) throw CompressionError("gzip: the data ends before the end of the stream");
  return FromBytes(std::span(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
}

}  // namespace fernwake::foundation
