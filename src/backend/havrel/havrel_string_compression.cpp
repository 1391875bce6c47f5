/*
 * Decodes a pulled save blob in three checked stages, Base64 to gzip to UTF-8 text, and holds the
 * opposite steps for building one. A decoding stage that fails throws HavrelDecodingError, and
 * TryDecompressSaveData turns that into a false result with one log entry. Nothing is kept between
 * calls, so the functions need no set order.
 */
#include "backend/havrel/havrel_string_compression.h"

#include <zlib.h>

#include <algorithm>

#include "backend/havrel/havrel_json_reader.h"
#include "backend/havrel/havrel_records.h"
#include "foundation/files/string_compression.h"
#include "foundation/text/json_value.h"
#include "foundation/values/base64.h"
#include "host/core/log.h"
#include "host/text/culture.h"

namespace fernwake::backend {

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t point = 0;
    // The lead byte gives the length and the first bits. C0 and C1 could only begin overlong
    // forms, and F5 upward only values past U+10FFFF, so neither is accepted. For E2 82 AC the
    // start is 2, then 2*64+2 = 130, then 130*64+44 = 8364, which is U+20AC.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      point = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      point = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      point = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end is refused here, before the loop below reads bytes[i + k].
    if (i + length > n) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 adds up to 0, an overlong form, and F4
    // 90 80 80 to 0x110000.
    if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000) || point > 0x10FFFF ||
        (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::vector<uint8_t> HavrelStringCompression::ToBytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string HavrelStringCompression::FromBytes(std::span<const uint8_t> bytes) {
  std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Replacing bad bytes would hand the save reader a different text than was saved.
  if (!IsValidUtf8(text)) throw HavrelDecodingError("the decompressed bytes are not UTF-8 text");
  return text;
}

std::vector<uint8_t> HavrelStringCompression::Compress(std::string_view text) {
  return foundation::StringCompression::Compress(text);
}

std::string HavrelStringCompression::Decompress(std::span<const uint8_t> bytes) {
  // The stream has to be zeroed, because zlib reads its allocator and input fields during the
  // start-up call.
  z_stream zs{};
  // 15 window bits plus 16: a gzip header and trailer only.
  if (inflateInit2(&zs, 15 + 16) != Z_OK) throw HavrelDecodingError("gzip: cannot start the decompressor");
  // Declared only after the start-up succeeded, so that inflateEnd runs on the normal return and
  // on each throw below.
  struct End {
    z_stream* zs;
    ~End() { inflateEnd(zs); }
  } end{&zs};
  std::vector<uint8_t> out;
  const uint8_t* next = bytes.data();
  size_t remaining = bytes.size();
  int rc = Z_OK;
  uint8_t step[InflateStepBytes];
  while (rc != Z_STREAM_END) {
    if (zs.avail_in == 0) {
      // Input that runs out, empty input included, leaves rc short of Z_STREAM_END, and the check
      // after the loop reports it as truncated.
      if (remaining == 0) break;
      // avail_in is narrower than size_t on 64-bit platforms, so the input is handed over in
      // slices of at most 1 GiB.
      const auto slice = static_cast<uInt>(std::min<size_t>(remaining, size_t{1} << 30));
      zs.next_in = const_cast<Bytef*>(next);
      zs.avail_in = slice;
      next += slice;
      remaining -= slice;
    }
    zs.next_out = step;
    zs.avail_out = InflateStepBytes;
    rc = inflate(&zs, Z_NO_FLUSH);
    // Z_BUF_ERROR only means that no progress was possible this time, so it is not treated as
    // corrupt data.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
      throw HavrelDecodingError(std::string("gzip: corrupt data (") + (zs.msg ? zs.msg : "invalid data") + ")");
    }
    const size_t produced = InflateStepBytes - zs.avail_out;
    // Checked before the insert, so `out` never grows past the cap: 16384 full steps of 4096 bytes
    // fit exactly, and one more byte throws.
    if (out.size() + produced > MaxDecompressedBytes) {
      throw HavrelDecodingError("gzip: the data inflates to more than " + std::to_string(MaxDecompressedBytes) +
                                " bytes");
    }
    out.insert(out.end(), step, step + produced);
    if (rc == Z_BUF_ERROR && produced == 0 && zs.avail_in == 0 && remaining == 0) break;
  }
  if (rc != Z_STREAM_END) throw HavrelDecodingError("gzip: the data ends before the end of the stream");
  return FromBytes(out);
}

std::string HavrelStringCompression::ToBase64(std::span<const uint8_t> bytes) { return foundation::Base64Encode(bytes); }

std::string HavrelStringCompression::ToBase64(std::string_view text) {
  return foundation::Base64Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> HavrelStringCompression::FromBase64(std::string_view text) {
  // Four characters give at most three bytes; white space only makes the estimate larger.
  if (text.size() / 4 * 3 > MaxDecompressedBytes) {
    throw HavrelDecodingError("base64: the text decodes to more than " + std::to_string(MaxDecompressedBytes) +
                              " bytes");
  }
  auto bytes = foundation::Base64Decode(text);
  if (!bytes) throw HavrelDecodingError("base64: the text is not padded Base64");
  return std::move(*bytes);
}

bool HavrelCloudSavingExtensions::TryDecompressSaveData(std::string_view blob, std::string& saveText) {
  saveText.clear();
  if (host::Cultures::Trim(blob).empty()) return false;
  std::string decompressed;
  try {
    decompressed = HavrelStringCompression::Decompress(HavrelStringCompression::FromBase64(blob));
  } catch (const std::exception& e) {
    host::EngineLog::Error("[" + std::string(LogTag) + "]: Exception during encoded savegame deserialization: " +
                           e.what());
    return false;
  }
  // Older saves came wrapped as {"SaveGame":"…"}; anything else is the save text itself.
  std::string error;
  // Text that is not JSON is an ordinary case here, so `error` is dropped. {"SaveGame":"abc"}
  // yields abc, while {"Level":3}, or a SaveGame that is not a string, is kept whole as the save
  // text.
  if (auto value = ReadAnswerJson(decompressed, error)) {
    if (const auto* object = value->Get<foundation::JsonObject>()) {
      if (const auto* member = havrel_json::Member(*object, "SaveGame")) {
        if (const auto* inner = member->Get<std::string>()) {
          saveText = *inner;
          return !host::Cultures::Trim(saveText).empty();
        }
      }
    }
  }
  saveText = std::move(decompressed);
  // Decoded text of only white space also gives false, without a log entry, and stays in saveText;
  // go by the result rather than by whether the text is empty.
  return !host::Cultures::Trim(saveText).empty();
}

}  // namespace fernwake::backend
