#include "persistence/savegame/save_game_serialization.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "foundation/values/base64.h"
#include "foundation/values/utf.h"
#include "host/text/printable.h"

namespace fernwake::persistence {

namespace {

// The tag bytes.
constexpr uint8_t kNull = 'n';
constexpr uint8_t kFalse = '0';
constexpr uint8_t kTrue = '1';
constexpr uint8_t kSByte = 'b';
constexpr uint8_t kByte = 'B';
constexpr uint8_t kShort = 's';
constexpr uint8_t kUShort = 'S';
constexpr uint8_t kChar = 'c';
constexpr uint8_t kInt = 'i';
constexpr uint8_t kUInt = 'I';
constexpr uint8_t kLong = 'l';
constexpr uint8_t kULong = 'L';
constexpr uint8_t kFloat = 'f';
constexpr uint8_t kDouble = 'd';
constexpr uint8_t kDecimal = 'a';
constexpr uint8_t kNewString = '$';
constexpr uint8_t kStringRef = '#';
constexpr uint8_t kMap = '{';
constexpr uint8_t kList = '[';
constexpr uint8_t kArray = ']';

constexpr const char* kEndOfStream = "Unexpected end of stream.";
constexpr const char* kInvalidLength = "Invalid length.";
constexpr const char* kIndexOutOfBounds = "String table index out of bounds.";
constexpr const char* kNoRootMap = "Stream doesn't start with root dictionary.";

[[noreturn]] void Fail(const std::string& message) { throw SaveFormatError(message); }

std::string TooDeepMessage() {
  return "Save data is nested deeper than " + std::to_string(SaveGameSerialization::MaxDepth) + " levels.";
}

// ---------------------------------------------------------------------------------------------
// UTF-8: stored text must be well formed; anything else becomes U+FFFD on the way in and out.

bool IsWellFormedUtf8(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII, eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    const uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t extra;
    uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (n - i - 1 < extra) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (size_t k = 2; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string Sanitized(std::string_view text) {
  return foundation::Utf16ToUtf8(foundation::Utf8ToUtf16(text));
}

// ---------------------------------------------------------------------------------------------
// Writing.

// Borrows a scratch area kept per thread between calls, so that repeated saves reuse their memory;
// a use nested inside another on the same thread gets an area of its own.
template <class Scratch>
class ScratchLease {
 public:
  ScratchLease() {
    Shared& shared = ThreadShared();
    if (shared.busy) {
      own_ = std::make_unique<Scratch>();
      scratch_ = own_.get();
    } else {
      shared.busy = true;
      scratch_ = &shared.scratch;
      borrowed_ = &shared.busy;
    }
  }
  ~ScratchLease() {
    if (borrowed_ != nullptr) *borrowed_ = false;
  }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;

  Scratch* operator->() const { return scratch_; }

 private:
  struct Shared {
    Scratch scratch;
    bool busy = false;
  };
  static Shared& ThreadShared() {
    thread_local Shared shared;
    return shared;
  }
  std::unique_ptr<Scratch> own_;
  Scratch* scratch_ = nullptr;
  bool* borrowed_ = nullptr;
};

// Growable memory buffer: a vector the caller hands over, written from its start and reused with
// whatever capacity it has, or else one kept per thread between calls (up to a few MB), so that
// repeated saves do not fault fresh pages in; from that one the result is an exact-size copy.
class MemorySink {
 public:
  MemorySink() : buffer_(&scratch_.emplace()->buffer) { Start(); }
  explicit MemorySink(std::vector<uint8_t>& out) : buffer_(&out) { Start(); }
  ~MemorySink() {
    if (scratch_ && buffer_->size() > (4u << 20)) *buffer_ = std::vector<uint8_t>();
  }
  MemorySink(const MemorySink&) = delete;
  MemorySink& operator=(const MemorySink&) = delete;

  uint8_t* Reserve(size_t n) {
    if (static_cast<size_t>(end_ - pos_) < n) Grow(n);
    return pos_;
  }
  void Commit(size_t n) { pos_ += n; }
  void WriteByte(uint8_t b) {
    *Reserve(1) = b;
    ++pos_;
  }
  void Write(const uint8_t* p, size_t n) {
    if (n == 0) return;
    std::memcpy(Reserve(n), p, n);
    pos_ += n;
  }
  // The bytes written: a copy of the per-thread buffer's, or the caller's vector cut to them.
  std::vector<uint8_t> Take() { return std::vector<uint8_t>(data_, pos_); }
  void Finish() { buffer_->resize(static_cast<size_t>(pos_ - data_)); }

  // Direct access for the writer's record loop, which keeps the cursor in a local between its own
  // writes: stores through a byte pointer could alias the member, which would then be loaded again
  // after every byte written.
  uint8_t* Pos() const { return pos_; }
  uint8_t* Limit() const { return end_; }
  void SetPos(uint8_t* p) { pos_ = p; }

 private:
  struct Scratch {
    std::vector<uint8_t> buffer;
  };
  // The room is the buffer's size, whose bytes are written over. Growing a vector fills its new
  // bytes with zeros: within the memory it already has, it grows by steps (a reused buffer holds
  // the last save, about the size of the next), beyond that by doubling.
  static constexpr size_t kStep = 16 * 1024;
  void Start() {
    if (buffer_->size() < 4096) buffer_->resize(4096);
    data_ = buffer_->data();
    pos_ = data_;
    end_ = data_ + buffer_->size();
  }
  void Grow(size_t n) {
    const size_t used = static_cast<size_t>(pos_ - data_);
    const size_t needed = used + n;
    size_t size = std::max(buffer_->size() * 2, needed);
    if (needed <= buffer_->capacity()) size = std::min(buffer_->capacity(), std::max(needed, buffer_->size() + kStep));
    buffer_->resize(size);
    data_ = buffer_->data();
    pos_ = data_ + used;
    end_ = data_ + buffer_->size();
  }

  std::optional<ScratchLease<Scratch>> scratch_;
  std::vector<uint8_t>* buffer_;
  uint8_t* data_ = nullptr;
  uint8_t* pos_ = nullptr;
  uint8_t* end_ = nullptr;
};

// Any output stream: scalars go out as one write of tag and payload from the scratch buffer.
class StreamSink {
 public:
  explicit StreamSink(SaveOutputStream& stream) : stream_(stream) {}
  uint8_t* Reserve(size_t) { return scratch_; }
  void Commit(size_t n) { stream_.Write(std::span<const uint8_t>(scratch_, n)); }
  void WriteByte(uint8_t b) { stream_.WriteByte(b); }
  void Write(const uint8_t* p, size_t n) { stream_.Write(std::span<const uint8_t>(p, n)); }

 private:
  SaveOutputStream& stream_;
  uint8_t scratch_[20];
};

inline uint8_t* PutBE(uint8_t* p, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    p[i] = static_cast<uint8_t>(v);
    v >>= 8;
  }
  return p + bytes;
}

inline uint8_t* PutBE32(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
  return p + 4;
}

inline uint8_t* PutBE64(uint8_t* p, uint64_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
  return p + 8;
}

inline uint32_t LoadBE32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  return v;
}

inline uint64_t LoadBE64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

inline uint8_t* PutLength(uint8_t* p, uint32_t v) {
  while (v >= 0x80) {
    *p++ = static_cast<uint8_t>(v | 0x80);
    v >>= 7;
  }
  *p++ = static_cast<uint8_t>(v);
  return p;
}

// Texts of up to 16 bytes as two words holding their bytes in memory order, zero-padded, and the length:
// the string table hashes and compares them with a few integer operations and no memcmp. A text
// kept in place by a SaveValue has this form already (SaveValue::InlineText).
inline uint64_t Load64(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline uint64_t Load32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

struct ShortKey {
  uint64_t a = 0;
  uint64_t b = 0;
  uint64_t n = 0;  // the length, at most 16
};

inline ShortKey WordsOf(const unsigned char* padded, size_t n) {
  ShortKey k;
  std::memcpy(&k.a, padded, 8);
  std::memcpy(&k.b, padded + 8, 8);
  k.n = n;
  return k;
}

// Inlined: returned through memory, the two words would be read back as one 16-byte load that
// cannot take them from the two 8-byte stores still on their way.
[[gnu::always_inline]] inline ShortKey PackShort(std::string_view s) {
  const size_t n = s.size();
  const char* p = s.data();
  ShortKey k;
  k.n = n;
  if constexpr (std::endian::native == std::endian::little) {
    // Overlapping loads, with the bytes read twice shifted out.
    if (n >= 8) {
      k.a = Load64(p);
      if (n > 8) k.b = Load64(p + n - 8) >> (8 * (16 - n));
    } else if (n >= 4) {
      k.a = Load32(p) | ((Load32(p + n - 4) >> (8 * (8 - n))) << 32);
    } else if (n > 0) {
      const uint64_t bytes = static_cast<uint8_t>(p[0]) | (uint64_t{static_cast<uint8_t>(p[n / 2])} << 8) |
                             (uint64_t{static_cast<uint8_t>(p[n - 1])} << 16);
      k.a = bytes & ((uint64_t{1} << (8 * n)) - 1);
    }
  } else {
    unsigned char padded[16] = {};
    std::memcpy(padded, p, n);
    return WordsOf(padded, n);
  }
  return k;
}

// Whether two map keys of `n` bytes are equal. Keys are std::strings, whose bytes are followed by
// a NUL: a key of 1 to 3 bytes compares as one load of 2 or 4 bytes, one of 7 as one of 8, other
// short ones (nearly every key) as two overlapping loads and the module names of up to 32 bytes as
// four, without a call to memcmp.
[[gnu::always_inline]] inline bool SameKeyText(const char* x, const char* y, size_t n) {
  if (n >= 8) {
    if (n > 16) {
      if (n > 32) return std::memcmp(x, y, n) == 0;
      return ((Load64(x) ^ Load64(y)) | (Load64(x + 8) ^ Load64(y + 8)) | (Load64(x + n - 16) ^ Load64(y + n - 16)) |
              (Load64(x + n - 8) ^ Load64(y + n - 8))) == 0;
    }
    return ((Load64(x) ^ Load64(y)) | (Load64(x + n - 8) ^ Load64(y + n - 8))) == 0;
  }
  if (n == 7) return Load64(x) == Load64(y);
  if (n >= 4) return ((Load32(x) ^ Load32(y)) | (Load32(x + n - 4) ^ Load32(y + n - 4))) == 0;
  if (n == 3) return Load32(x) == Load32(y);
  if (n == 0) return true;
  uint16_t u, v;
  std::memcpy(&u, x, 2);
  std::memcpy(&v, y, 2);
  return u == v;
}

inline uint64_t Mix(uint64_t a, uint64_t b) {
  __uint128_t m = static_cast<__uint128_t>(a ^ 0x9E3779B97F4A7C15ull) * (b ^ 0xD6E8FEB86659FD93ull);
  return static_cast<uint64_t>(m) ^ static_cast<uint64_t>(m >> 64);
}

uint64_t HashLong(std::string_view s) {
  uint64_t h = 0x243F6A8885A308D3ull ^ s.size();
  size_t i = 0;
  for (; i + 16 <= s.size(); i += 16) h = Mix(Load64(s.data() + i) ^ h, Load64(s.data() + i + 8));
  return Mix(Load64(s.data() + s.size() - 16) ^ h, Load64(s.data() + s.size() - 8));
}

// Maps text to its index in the stream's string table (open addressing, linear probing). The
// table is kept per thread between calls, so a call does not allocate it again. The texts are kept
// in one array in the order of their indices, which a new text is appended to: most of a park's
// texts are seen once (names, ids, grid cells), and adding one writes to the end of that array
// instead of to a slot anywhere in a large one, which would wait for its cache line. A bucket holds
// only the index of its text, and, in a byte array of its own, a few bits of the text's hash
// (0: empty): a probe reads those bytes and touches a text only when they match.
class WriterStringTable {
 public:
  WriterStringTable() {
    if (scratch_->marks.empty()) {
      scratch_->marks.resize(kFirstSize);
      scratch_->at.resize(kFirstSize);
    }
    std::fill(scratch_->marks.begin(), scratch_->marks.end(), uint8_t{0});
    scratch_->texts.clear();
  }
  ~WriterStringTable() {
    scratch_->longTexts.clear();
    // A one-off huge save does not keep its table for the rest of the run.
    if (scratch_->marks.size() > (1u << 16)) {
      scratch_->marks = std::vector<uint8_t>(kFirstSize);
      scratch_->at = std::vector<uint32_t>(kFirstSize);
      scratch_->texts = std::vector<Text>();
    }
  }
  WriterStringTable(const WriterStringTable&) = delete;
  WriterStringTable& operator=(const WriterStringTable&) = delete;

  // The index of `text` if already written; otherwise adds it and returns -1. `key` must be
  // PackShort(text) for texts of up to 16 bytes.
  int64_t FindOrAdd(std::string_view text, const ShortKey& key) {
    return text.size() <= 16 ? FindOrAddShort(key) : FindOrAddLong(text);
  }

  [[gnu::always_inline]] int64_t FindOrAddShort(const ShortKey& key) {
    const uint64_t h = Mix(key.a ^ key.n, key.b);
    const uint8_t mark = MarkOf(h);
    const uint8_t* marks = scratch_->marks.data();
    const size_t mask = scratch_->marks.size() - 1;
    const uint32_t length = static_cast<uint32_t>(key.n);
    size_t i = h & mask;
    for (; marks[i] != 0; i = (i + 1) & mask) {
      if (marks[i] != mark) continue;
      const uint32_t index = scratch_->at[i];
      const Text& t = scratch_->texts[index];
      if (t.length == length && t.a == key.a && t.b == key.b) return index;
    }
    Insert(i, mark, Text{key.a, key.b, length});
    return -1;
  }

  int64_t FindOrAddLong(std::string_view text) {
    const uint64_t h = HashLong(text);
    const uint8_t mark = MarkOf(h);
    const uint8_t* marks = scratch_->marks.data();
    const size_t mask = scratch_->marks.size() - 1;
    size_t i = h & mask;
    for (; marks[i] != 0; i = (i + 1) & mask) {
      if (marks[i] != mark) continue;
      const uint32_t index = scratch_->at[i];
      const Text& t = scratch_->texts[index];
      if (t.length == kLongLength && t.a == h && scratch_->longTexts[t.b] == text) return index;
    }
    scratch_->longTexts.push_back(text);
    Insert(i, mark, Text{h, scratch_->longTexts.size() - 1, kLongLength});
    return -1;
  }

  size_t Count() const { return scratch_->texts.size(); }

  // Storage for sanitized copies of malformed texts, kept alive while the table refers to them.
  std::string_view Keep(std::string text) {
    kept_.push_back(std::move(text));
    return kept_.back();
  }

 private:
  struct Text {
    uint64_t a;  // short: the bytes; long: the hash
    uint64_t b;  // short: the bytes; long: the text's place in longTexts
    uint32_t length;  // short: the length; long: kLongLength
  };
  static constexpr size_t kFirstSize = 1024;
  static constexpr uint32_t kLongLength = 0xFFFFFFFFu;
  struct Scratch {
    std::vector<uint8_t> marks;  // per bucket: MarkOf its text's hash, or 0 when empty
    std::vector<uint32_t> at;  // per bucket: its text's index
    std::vector<Text> texts;  // by index
    std::vector<std::string_view> longTexts;
  };

  // Never 0; from the hash bits the bucket position does not use.
  static uint8_t MarkOf(uint64_t h) { return static_cast<uint8_t>(h >> 57) | 0x80; }

  // Fills the free bucket `i` with the next index. Inlined: a text handed over in memory would be
  // copied with loads wider than the stores that built it, which wait for them.
  [[gnu::always_inline]] void Insert(size_t i, uint8_t mark, const Text& text) {
    Scratch& s = *scratch_.operator->();
    s.at[i] = static_cast<uint32_t>(s.texts.size());
    s.marks[i] = mark;
    s.texts.push_back(text);
    if (s.texts.size() * 2 > s.marks.size()) Grow();
  }

  static uint64_t HashOf(const Text& t) {
    if (t.length == kLongLength) return t.a;
    return Mix(t.a ^ t.length, t.b);
  }

  [[gnu::noinline]] void Grow() {
    Scratch& s = *scratch_.operator->();
    const size_t size = s.marks.size() * 2;
    s.marks.assign(size, 0);
    s.at.resize(size);
    const size_t mask = size - 1;
    for (size_t index = 0; index < s.texts.size(); ++index) {
      const uint64_t h = HashOf(s.texts[index]);
      size_t i = h & mask;
      while (s.marks[i] != 0) i = (i + 1) & mask;
      s.at[i] = static_cast<uint32_t>(index);
      s.marks[i] = MarkOf(h);
    }
  }

  ScratchLease<Scratch> scratch_;
  std::deque<std::string> kept_;
};

template <class Sink>
class Writer {
 public:
  // The memo levels are reserved for the deepest tree the format allows, so that they never move
  // while a map at one of them is being written.
  explicit Writer(Sink& sink) : sink_(sink) { keyMemo_.reserve(SaveGameSerialization::MaxDepth + 1); }

  void WriteRoot(const SaveMap& map) { WriteMapGuarded(map); }

 private:
  // Each value's write is guarded: a failure is wrapped once, at the innermost value, and passed
  // on unchanged by the enclosing ones.
  void WriteValue(const SaveValue& value) {
    try {
      WriteUnguarded(value);
    } catch (const SaveSerializationError&) {
      throw;
    } catch (...) {
      std::string type = std::string(KindName(value.Kind()));
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type " + type));
    }
  }

  struct KeyMemo {
    // The key at this place in the last map at this depth, or its repaired copy: the bytes of a
    // std::string that lives while the tree is written. kNoKey as the size: no key yet.
    const char* keyData;
    size_t keySize;
    uint32_t index;
    uint8_t refLength;  // the reference to it as written: tag and length, their bytes in memory order in `ref`
    uint64_t ref;
  };
  // The reference is built in a register, and the memo is filled field by field: bytes stored one
  // by one and read back as a word (a built memo copied as words) would wait for the stores to
  // reach the cache.
  static void Remember(KeyMemo& memo, std::string_view key, uint32_t index) {
    uint64_t ref = kStringRef;
    unsigned shift = 8;
    uint32_t v = index;
    for (; v >= 0x80; v >>= 7, shift += 8) ref |= uint64_t{(v & 0x7F) | 0x80} << shift;
    ref |= uint64_t{v} << shift;
    if constexpr (std::endian::native == std::endian::big) ref = __builtin_bswap64(ref);
    memo.keyData = key.data();
    memo.keySize = key.size();
    memo.index = index;
    memo.refLength = static_cast<uint8_t>(shift / 8 + 1);
    memo.ref = ref;
  }
  static constexpr size_t kNoKey = ~size_t{0};

  // Records in a list repeat their keys in the same order: each key is first compared with the
  // key at the same place in the last map written at the same depth, whose table index is known.
  [[gnu::always_inline]] static bool SameKey(const KeyMemo& memo, const std::string& key) {
    return memo.keySize == key.size() && SameKeyText(memo.keyData, key.data(), key.size());
  }

  // Maps at one depth often take turns between a few shapes (a building's tile and its state, at
  // the same depth in every grid object): each shape keeps its own row of memos, found by its
  // first key, so that the turns do not overwrite each other's keys.
  static constexpr size_t kMemoRows = 4;
  struct MemoLevel {
    std::array<std::vector<KeyMemo>, kMemoRows> rows;
    size_t next = 0;  // the row a new shape takes when all are in use
  };
  static size_t MemoRowFor(MemoLevel& level, const SaveMap& map) {
    if (map.empty()) return 0;
    const std::string& first = map.begin()->first;
    for (size_t r = 0; r < kMemoRows; ++r) {
      if (level.rows[r].empty()) {
        return r;
      }
      if (SameKey(level.rows[r][0], first)) return r;
    }
    const size_t r = level.next;
    level.next = (r + 1) % kMemoRows;
    level.rows[r].clear();
    return r;
  }

  void WriteKey(const SaveMap& map, std::vector<KeyMemo>& memo, const std::string& key, size_t position) {
    try {
      if (position < memo.size() && SameKey(memo[position], key)) {
        WriteRef(memo[position].index);
        return;
      }
      const bool valid = IsWellFormedUtf8(reinterpret_cast<const uint8_t*>(key.data()), key.size());
      if (!valid) CheckRepairedKeys(map);
      std::string_view written;
      const uint32_t index = WriteString(key, &written);
      // A repaired key is remembered as its repaired text, which the same malformed key of the
      // next record does not match: that one is checked again.
      const std::string_view remembered = valid ? std::string_view(key) : written;
      if (position < memo.size()) {
        Remember(memo[position], remembered, index);
      } else if (position == memo.size()) {
        Remember(memo.emplace_back(), remembered, index);
      }
    } catch (const SaveSerializationError&) {
      throw;
    } catch (...) {
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type string"));
    }
  }

  // A key that is not well-formed UTF-8 is written repaired (U+FFFD for each bad sequence). Two
  // keys of one map that come out the same would make the reader refuse the whole save, so such a
  // map is refused here instead. All its keys are checked at once, the first time one needs it.
  void CheckRepairedKeys(const SaveMap& map) {
    if (!checkedMaps_.insert(&map).second) return;
    std::unordered_set<std::string> readBack;
    readBack.reserve(map.size());
    for (const auto& [key, value] : map) {
      const bool valid = IsWellFormedUtf8(reinterpret_cast<const uint8_t*>(key.data()), key.size());
      auto [at, added] = readBack.insert(valid ? key : Sanitized(key));
      if (!added) Fail("Can't serialize a map with two keys that read back as the same text '" + *at + "'.");
    }
  }

  // A container that contains itself sends the write round its cycle until the depth runs out, so
  // the open containers are searched for a repeat only then: each container costs no search of
  // the path above it, and the failure is the same.
  void Enter(const void* container) {
    if (openCount_ >= open_.size()) {
      std::unordered_set<const void*> seen(open_.begin(), open_.end());
      if (seen.size() < open_.size() || seen.contains(container)) {
        Fail("Can't serialize a map, list or array that contains itself.");
      }
      Fail(TooDeepMessage());
    }
    open_[openCount_++] = container;
  }
  void Leave() { --openCount_; }

  [[noreturn]] static void FailCount(size_t count) {
    Fail("Can't serialize a collection of " + std::to_string(count) + " elements.");
  }
  void WriteCount(uint8_t tag, size_t count) {
    if (count > 0x7FFFFFFFu) FailCount(count);
    uint8_t* p = sink_.Reserve(6);
    p[0] = tag;
    uint8_t* end = PutLength(p + 1, static_cast<uint32_t>(count));
    sink_.Commit(static_cast<size_t>(end - p));
  }

  void WriteMap(const SaveMap& map) {
    if constexpr (std::is_same_v<Sink, MemorySink>) {
      sink_.SetPos(WriteMapAt(sink_.Pos(), map));
    } else {
      Enter(&map);
      WriteCount(kMap, map.size());
      if (openCount_ >= keyMemo_.size()) keyMemo_.resize(openCount_ + 1);
      const size_t depth = openCount_;
      const size_t row = MemoRowFor(keyMemo_[depth], map);
      size_t position = 0;
      for (const auto& [key, item] : map) {
        WriteKey(map, keyMemo_[depth].rows[row], key, position++);
        WriteValue(item);
      }
      Leave();
    }
  }

  // A container's tag and element count into memory at `p`; the cursor after them.
  [[gnu::always_inline]] uint8_t* PutCountAt(uint8_t* p, uint8_t tag, size_t count) {
    if (count > 0x7FFFFFFFu) FailCount(count);
    if (static_cast<size_t>(sink_.Limit() - p) < 6) {
      sink_.SetPos(p);
      p = sink_.Reserve(6);
    }
    p[0] = tag;
    return PutLength(p + 1, static_cast<uint32_t>(count));
  }

  // A map into memory at `p`; the cursor after it. Records nest records, and the cursor goes from
  // one to the next in a register: kept in the sink, it would be stored and loaded back at every
  // step in and out, each load waiting for the store before it.
  uint8_t* WriteMapAt(uint8_t* p, const SaveMap& map) {
    Enter(&map);
    p = PutCountAt(p, kMap, map.size());
    if (openCount_ >= keyMemo_.size()) keyMemo_.resize(openCount_ + 1);
    const size_t depth = openCount_;
    const size_t row = MemoRowFor(keyMemo_[depth], map);
    p = WriteEntriesInMemory(p, map, depth, row);
    Leave();
    return p;
  }

  // The bytes of a scalar value or of a text (up to 48 bytes of plain ASCII) at `p`, which has
  // room for kMaxInlineBytes; nullptr (nothing written) for anything else, which the general
  // write handles: containers, longer texts and texts that must be checked as UTF-8.
  static constexpr size_t kMaxInlineBytes = 2 + 48;
  [[gnu::always_inline]] uint8_t* PutValue(uint8_t* p, const SaveValue& value) {
    // The kinds of nearly every record field first, ahead of the jump table.
    const SaveKind kind = value.Kind();
    if (kind == SaveKind::Int) {
      p[0] = kInt;
      return PutBE32(p + 1, static_cast<uint32_t>(*value.If<int32_t>()));
    }
    if (kind == SaveKind::Long) {
      p[0] = kLong;
      return PutBE64(p + 1, static_cast<uint64_t>(*value.If<int64_t>()));
    }
    switch (kind) {
      case SaveKind::Null: *p = kNull; return p + 1;
      case SaveKind::Bool: *p = *value.If<bool>() ? kTrue : kFalse; return p + 1;
      case SaveKind::SByte: p[0] = kSByte; return PutBE(p + 1, static_cast<uint8_t>(*value.If<int8_t>()), 1);
      case SaveKind::Byte: p[0] = kByte; return PutBE(p + 1, *value.If<uint8_t>(), 1);
      case SaveKind::Short: p[0] = kShort; return PutBE(p + 1, static_cast<uint16_t>(*value.If<int16_t>()), 2);
      case SaveKind::UShort: p[0] = kUShort; return PutBE(p + 1, *value.If<uint16_t>(), 2);
      case SaveKind::Char: p[0] = kChar; return PutBE(p + 1, *value.If<char16_t>(), 2);
      case SaveKind::Int: p[0] = kInt; return PutBE32(p + 1, static_cast<uint32_t>(*value.If<int32_t>()));
      case SaveKind::UInt: p[0] = kUInt; return PutBE32(p + 1, *value.If<uint32_t>());
      case SaveKind::Long: p[0] = kLong; return PutBE64(p + 1, static_cast<uint64_t>(*value.If<int64_t>()));
      case SaveKind::ULong: p[0] = kULong; return PutBE64(p + 1, *value.If<uint64_t>());
      case SaveKind::Float: p[0] = kFloat; return PutBE32(p + 1, std::bit_cast<uint32_t>(*value.If<float>()));
      case SaveKind::Double: p[0] = kDouble; return PutBE64(p + 1, std::bit_cast<uint64_t>(*value.If<double>()));
      case SaveKind::Decimal: {
        const auto bits = value.If<decimal>()->GetBits();
        p[0] = kDecimal;
        for (size_t i = 0; i < 4; ++i) PutBE32(p + 1 + 4 * i, static_cast<uint32_t>(bits[i]));
        return p + 17;
      }
      case SaveKind::String: return PutTextValue(p, value);
      default: return nullptr;
    }
  }

  // A text value for PutValue. Out of line: inlined, the string table's probe would take the
  // registers the record loop keeps its cursor in. A failure (only running out of memory in the
  // string table) is wrapped as the general write would wrap it.
  [[gnu::noinline]] uint8_t* PutTextValue(uint8_t* p, const SaveValue& value) {
    try {
      size_t n;
      if (const unsigned char* bytes = value.InlineText(n)) return PutShortText(p, bytes, n);
      return PutMidText(p, value.TextView());
    } catch (...) {
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type string"));
    }
  }

  // A text kept in place in its value (its bytes zero-padded to 16), as a new string or a reference.
  [[gnu::always_inline]] uint8_t* PutShortText(uint8_t* p, const unsigned char* bytes, size_t n) {
    const ShortKey key = WordsOf(bytes, n);
    if ((key.a | key.b) & 0x8080808080808080ull) return nullptr;
    // All 16 bytes: a fixed-size copy; the cursor moves by n.
    return PutText(p, table_.FindOrAddShort(key), n, [&](uint8_t* at) { std::memcpy(at, bytes, 16); });
  }

  // Whether a text of 17 to 48 bytes is plain ASCII: overlapping loads, all within the text, of
  // [0, 16) or [0, 32) and the last 16 bytes.
  [[gnu::always_inline]] static bool IsMidAscii(const char* d, size_t n) {
    uint64_t high = Load64(d) | Load64(d + 8) | Load64(d + n - 16) | Load64(d + n - 8);
    if (n > 32) high |= Load64(d + 16) | Load64(d + 24);
    return (high & 0x8080808080808080ull) == 0;
  }
  // A text of 17 to 48 bytes as a new string (at `p`, after its tag and length) or a reference.
  [[gnu::always_inline]] static uint8_t* PutMidTextAt(uint8_t* p, int64_t index, const char* d, size_t n) {
    // Two or three overlapping fixed-size copies instead of a call.
    return PutText(p, index, n, [&](uint8_t* at) {
      std::memcpy(at, d, 16);
      if (n > 32) std::memcpy(at + 16, d + 16, 16);
      std::memcpy(at + n - 16, d + n - 16, 16);
    });
  }

  // A text of 17 to 48 bytes (a name, a tile's identifier), as a new string or a reference.
  [[gnu::always_inline]] uint8_t* PutMidText(uint8_t* p, std::string_view text) {
    const size_t n = text.size();
    if (n <= 16 || n > 48 || !IsMidAscii(text.data(), n)) return nullptr;
    return PutMidTextAt(p, table_.FindOrAddLong(text), text.data(), n);
  }

  // A reference to table entry `index`, or, when the text is new (index < 0), the tag and length
  // (under 128) of a new string of `n` bytes, which `copy` puts after them.
  template <class Copy>
  static uint8_t* PutText(uint8_t* p, int64_t index, size_t n, Copy copy) {
    if (index >= 0) {
      p[0] = kStringRef;
      return PutLength(p + 1, static_cast<uint32_t>(index));
    }
    p[0] = kNewString;
    p[1] = static_cast<uint8_t>(n);
    copy(p + 2);
    return p + 2 + n;
  }

  // The entries of a map into memory. Repeated record keys, scalar values and short texts, nearly
  // all of a save, are written through a local cursor; anything else goes through calls that take
  // and give back the cursor. The cursor, its limit and the key memo are locals: a byte stored
  // through the cursor may alias any member, which would then be loaded again after every store.
  // The loop keeps few values alive, so that they all stay in registers.
  uint8_t* WriteEntriesInMemory(uint8_t* p, const SaveMap& map, size_t depth, size_t row) {
    std::vector<KeyMemo>& memoRow = keyMemo_[depth].rows[row];
    // A memo for every position, so the loop needs no bounds check; the memo then changes only in
    // place, and nested writes use deeper levels: its buffer stays where it is.
    if (memoRow.size() < map.size()) Lengthen(memoRow, map.size());
    const KeyMemo* memo = memoRow.data();
    uint8_t* limit = sink_.Limit();
    const auto begin = map.begin();
    const auto end = map.end();
    for (auto it = begin; it != end; ++it, ++memo) {
      const auto& [key, item] = *it;
      if (static_cast<size_t>(limit - p) < kEntryBytes) [[unlikely]] {
        p = RoomForEntry(p);
        limit = sink_.Limit();
      }
      if (SameKey(*memo, key)) [[likely]] {
        std::memcpy(p, &memo->ref, 8);
        p += memo->refLength;
      } else {
        p = WriteMissedKey(p, map, memoRow, static_cast<size_t>(it - begin), item.Kind());
        limit = sink_.Limit();
      }
      if (uint8_t* const next = PutValue(p, item)) [[likely]] {
        p = next;
        continue;
      }
      p = WriteOther(p, item);
      limit = sink_.Limit();
    }
    return p;
  }

  [[gnu::noinline]] static void Lengthen(std::vector<KeyMemo>& memo, size_t size) {
    memo.resize(size, KeyMemo{nullptr, kNoKey, 0, 0, 0});
  }

  // A new key of up to 16 bytes, written whole, and the largest value written in place.
  static constexpr size_t kEntryBytes = 2 + 16 + kMaxInlineBytes;

  [[gnu::noinline]] uint8_t* RoomForEntry(uint8_t* p) {
    sink_.SetPos(p);
    try {
      return sink_.Reserve(kEntryBytes);
    } catch (...) {
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type string"));
    }
  }

  // The key at `position` when its memo does not match: written and remembered, with room left
  // after it for a value written in place (the room a value of kind `next` would reserve).
  [[gnu::noinline]] uint8_t* WriteMissedKey(uint8_t* p, const SaveMap& map, std::vector<KeyMemo>& memo,
                                           size_t position, SaveKind next) {
    const std::string& key = map.nth(position)->first;
    if (uint8_t* const end = PutNewKey(p, memo, key, position)) {
      // A short key used the room the record loop checked for; a longer one may have taken it.
      if (static_cast<size_t>(sink_.Limit() - end) >= kMaxInlineBytes) return end;
      sink_.SetPos(end);
    } else {
      sink_.SetPos(p);
      WriteKey(map, memo, key, position);
    }
    try {
      return sink_.Reserve(kMaxInlineBytes);
    } catch (...) {
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type " +
                                                    std::string(KindName(next))));
    }
  }

  // A key the memo does not hold, when it is plain ASCII of up to 48 bytes (a grid cell, a record
  // key seen the first time, a module's name): written at `p`, which has room for 18 bytes (a
  // longer key makes its own), as a new string or a reference, and remembered as WriteKey would.
  // nullptr (nothing written) for any other key.
  uint8_t* PutNewKey(uint8_t* p, std::vector<KeyMemo>& memo, const std::string& key, size_t position) {
    if (key.size() > 16) return PutNewMidKey(p, memo, key, position);
    const ShortKey words = PackShort(key);
    if ((words.a | words.b) & 0x8080808080808080ull) return nullptr;
    try {
      const int64_t found = table_.FindOrAddShort(words);
      const uint32_t index = found >= 0 ? static_cast<uint32_t>(found) : static_cast<uint32_t>(table_.Count() - 1);
      Remember(memo[position], key, index);
      return PutText(p, found, words.n, [&](uint8_t* at) {
        std::memcpy(at, &words.a, 8);
        std::memcpy(at + 8, &words.b, 8);
      });
    } catch (...) {
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type string"));
    }
  }

  uint8_t* PutNewMidKey(uint8_t* p, std::vector<KeyMemo>& memo, const std::string& key, size_t position) {
    const size_t n = key.size();
    if (n > 48 || !IsMidAscii(key.data(), n)) return nullptr;
    try {
      if (static_cast<size_t>(sink_.Limit() - p) < 2 + n) {
        sink_.SetPos(p);
        p = sink_.Reserve(2 + n);
      }
      const int64_t found = table_.FindOrAddLong(key);
      const uint32_t index = found >= 0 ? static_cast<uint32_t>(found) : static_cast<uint32_t>(table_.Count() - 1);
      Remember(memo[position], key, index);
      return PutMidTextAt(p, found, key.data(), n);
    } catch (...) {
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type string"));
    }
  }

  // A value PutValue leaves to the general writes; a nested record, list or array goes straight
  // to its entries, guarded as WriteValue would guard it.
  [[gnu::noinline]] uint8_t* WriteOther(uint8_t* p, const SaveValue& item) {
    if (const SaveMap* nested = item.AsMap()) return WriteMapGuardedAt(p, *nested);
    if (item.Kind() == SaveKind::List || item.Kind() == SaveKind::Array) return WriteItemsGuardedAt(p, item);
    sink_.SetPos(p);
    WriteValue(item);
    return sink_.Pos();
  }

  void WriteItems(const void* id, uint8_t tag, const SaveItems& items) {
    if constexpr (std::is_same_v<Sink, MemorySink>) {
      sink_.SetPos(WriteItemsAt(sink_.Pos(), id, tag, items));
    } else {
      Enter(id);
      WriteCount(tag, items.size());
      for (const SaveValue& item : items) WriteValue(item);
      Leave();
    }
  }

  // A list or an array into memory at `p`, as WriteMapAt; the cursor after it.
  uint8_t* WriteItemsAt(uint8_t* p, const void* id, uint8_t tag, const SaveItems& items) {
    Enter(id);
    p = PutCountAt(p, tag, items.size());
    for (const SaveValue& item : items) {
      // A list of records: each map goes straight to its entries.
      if (const SaveMap* map = item.AsMap()) {
        p = WriteMapGuardedAt(p, *map);
        continue;
      }
      sink_.SetPos(p);
      WriteValue(item);
      p = sink_.Pos();
    }
    Leave();
    return p;
  }

  // WriteMapAt guarded as WriteValue guards a map, a list or an array.
  [[gnu::always_inline]] uint8_t* WriteMapGuardedAt(uint8_t* p, const SaveMap& map) {
    try {
      return WriteMapAt(p, map);
    } catch (const SaveSerializationError&) {
      throw;
    } catch (...) {
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type map"));
    }
  }
  [[gnu::always_inline]] uint8_t* WriteItemsGuardedAt(uint8_t* p, const SaveValue& value) {
    try {
      if (const SaveList* list = value.AsList()) return WriteItemsAt(p, list, kList, list->items);
      const SaveArray* array = value.AsArray();
      return WriteItemsAt(p, array, kArray, array->items);
    } catch (const SaveSerializationError&) {
      throw;
    } catch (...) {
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type " +
                                                    std::string(KindName(value.Kind()))));
    }
  }

  // What WriteValue does for a map.
  void WriteMapGuarded(const SaveMap& map) {
    try {
      WriteMap(map);
    } catch (const SaveSerializationError&) {
      throw;
    } catch (...) {
      std::throw_with_nested(SaveSerializationError("SerializeObject exception of object of type map"));
    }
  }

  void WriteRef(uint32_t index) {
    uint8_t* p = sink_.Reserve(6);
    p[0] = kStringRef;
    uint8_t* end = PutLength(p + 1, index);
    sink_.Commit(static_cast<size_t>(end - p));
  }

  // Writes the text as a new string or as a reference; returns its table index.
  // `written`, when given, is set to the text as written: the text itself or its repaired copy,
  // which lives as long as the writer.
  uint32_t WriteString(std::string_view text, std::string_view* written = nullptr) {
    auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    ShortKey key;
    bool valid;
    if (text.size() <= 16) {
      key = PackShort(text);
      valid = ((key.a | key.b) & 0x8080808080808080ull) == 0 || IsWellFormedUtf8(bytes, text.size());
    } else {
      valid = IsWellFormedUtf8(bytes, text.size());
    }
    if (!valid) {
      text = table_.Keep(Sanitized(text));
      bytes = reinterpret_cast<const uint8_t*>(text.data());
      if (text.size() <= 16) key = PackShort(text);
    }
    if (written != nullptr) *written = text;
    const int64_t index = table_.FindOrAdd(text, key);
    if (index >= 0) {
      WriteRef(static_cast<uint32_t>(index));
      return static_cast<uint32_t>(index);
    }
    if (text.size() > 0x7FFFFFFFu) Fail("Can't serialize a text of " + std::to_string(text.size()) + " bytes.");
    uint8_t* p = sink_.Reserve(6);
    p[0] = kNewString;
    uint8_t* end = PutLength(p + 1, static_cast<uint32_t>(text.size()));
    sink_.Commit(static_cast<size_t>(end - p));
    sink_.Write(bytes, text.size());
    return static_cast<uint32_t>(table_.Count() - 1);
  }

  void Scalar(uint8_t tag, uint64_t bits, int bytes) {
    uint8_t* p = sink_.Reserve(9);
    p[0] = tag;
    PutBE(p + 1, bits, bytes);
    sink_.Commit(static_cast<size_t>(1 + bytes));
  }

  void WriteUnguarded(const SaveValue& value) {
    switch (value.Kind()) {
      case SaveKind::Null: sink_.WriteByte(kNull); return;
      case SaveKind::Bool: sink_.WriteByte(*value.If<bool>() ? kTrue : kFalse); return;
      case SaveKind::SByte: Scalar(kSByte, static_cast<uint8_t>(*value.If<int8_t>()), 1); return;
      case SaveKind::Byte: Scalar(kByte, *value.If<uint8_t>(), 1); return;
      case SaveKind::Short: Scalar(kShort, static_cast<uint16_t>(*value.If<int16_t>()), 2); return;
      case SaveKind::UShort: Scalar(kUShort, *value.If<uint16_t>(), 2); return;
      case SaveKind::Char: Scalar(kChar, *value.If<char16_t>(), 2); return;
      case SaveKind::Int: Scalar(kInt, static_cast<uint32_t>(*value.If<int32_t>()), 4); return;
      case SaveKind::UInt: Scalar(kUInt, *value.If<uint32_t>(), 4); return;
      case SaveKind::Long: Scalar(kLong, static_cast<uint64_t>(*value.If<int64_t>()), 8); return;
      case SaveKind::ULong: Scalar(kULong, *value.If<uint64_t>(), 8); return;
      case SaveKind::Float: Scalar(kFloat, std::bit_cast<uint32_t>(*value.If<float>()), 4); return;
      case SaveKind::Double: Scalar(kDouble, std::bit_cast<uint64_t>(*value.If<double>()), 8); return;
      case SaveKind::Decimal: {
        const auto bits = value.If<decimal>()->GetBits();
        uint8_t* p = sink_.Reserve(17);
        p[0] = kDecimal;
        for (int i = 0; i < 4; ++i) PutBE(p + 1 + 4 * i, static_cast<uint32_t>(bits[static_cast<size_t>(i)]), 4);
        sink_.Commit(17);
        return;
      }
      case SaveKind::String: WriteString(value.TextView()); return;
      case SaveKind::Map: WriteMap(*value.AsMap()); return;
      case SaveKind::List: WriteItems(value.AsList(), kList, value.AsList()->items); return;
      case SaveKind::Array: WriteItems(value.AsArray(), kArray, value.AsArray()->items); return;
    }
  }

  Sink& sink_;
  WriterStringTable table_;
  // The containers being written, outermost first: one per level the format allows.
  std::array<const void*, SaveGameSerialization::MaxDepth> open_;
  size_t openCount_ = 0;
  std::unordered_set<const SaveMap*> checkedMaps_;  // maps whose repaired keys were checked
  std::vector<MemoLevel> keyMemo_;  // per depth, grown as the tree goes deeper
};

// ---------------------------------------------------------------------------------------------
// Reading.

}  // namespace

namespace {

class MemorySource {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  int ReadByte() { return p_ < end_ ? *p_++ : -1; }
  // The next n bytes in place, or nullptr (and the source at its end) when fewer are left.
  const uint8_t* Take(size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) {
      p_ = end_;
      return nullptr;
    }
    const uint8_t* at = p_;
    p_ += n;
    return at;
  }
  bool ReadExact(uint8_t* dst, size_t n) {
    const uint8_t* at = Take(n);
    if (!at) return false;
    std::memcpy(dst, at, n);
    return true;
  }
  std::optional<uint64_t> Remaining() const { return static_cast<uint64_t>(end_ - p_); }

  // Direct access for the reader's record loop.
  const uint8_t* Pos() const { return p_; }
  const uint8_t* End() const { return end_; }
  void SetPos(const uint8_t* p) { p_ = p; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

class StreamSource {
 public:
  explicit StreamSource(SaveInputStream& stream) : stream_(stream) {}
  int ReadByte() { return stream_.ReadByte(); }
  const uint8_t* Take(size_t) { return nullptr; }  // no in-place access
  bool ReadExact(uint8_t* dst, size_t n) {
    while (n > 0) {
      const size_t got = stream_.Read(std::span<uint8_t>(dst, n));
      if (got == 0) return false;
      dst += got;
      n -= got;
    }
    return true;
  }
  std::optional<uint64_t> Remaining() const { return stream_.Remaining(); }

 private:
  SaveInputStream& stream_;
};

// The payload width of a fixed-width value's tag (the scalars, null and the booleans), or -1 for
// the other tags.
constexpr int FixedWidth(uint8_t tag) {
  switch (tag) {
    case kNull:
    case kFalse:
    case kTrue: return 0;
    case kSByte:
    case kByte: return 1;
    case kShort:
    case kUShort:
    case kChar: return 2;
    case kInt:
    case kUInt:
    case kFloat: return 4;
    case kLong:
    case kULong:
    case kDouble: return 8;
    case kDecimal: return 16;
    default: return -1;
  }
}

// Builds the fixed-width value that `tag` starts from its payload at `p` (FixedWidth(tag) bytes)
// into `out`, which is null until now. The one decoding of each such kind, for the general read
// and the record loop's short cut alike.
[[gnu::always_inline]] inline void DecodeFixed(uint8_t tag, const uint8_t* p, SaveValue& out) {
  switch (tag) {
    case kNull: return;
    case kFalse: out.Emplace<bool>(false); return;
    case kTrue: out.Emplace<bool>(true); return;
    case kSByte: out.Emplace<int8_t>(static_cast<int8_t>(p[0])); return;
    case kByte: out.Emplace<uint8_t>(p[0]); return;
    case kShort: out.Emplace<int16_t>(static_cast<int16_t>((p[0] << 8) | p[1])); return;
    case kUShort: out.Emplace<uint16_t>(static_cast<uint16_t>((p[0] << 8) | p[1])); return;
    case kChar: out.Emplace<char16_t>(static_cast<char16_t>((p[0] << 8) | p[1])); return;
    case kInt: out.Emplace<int32_t>(static_cast<int32_t>(LoadBE32(p))); return;
    case kUInt: out.Emplace<uint32_t>(LoadBE32(p)); return;
    case kLong: out.Emplace<int64_t>(static_cast<int64_t>(LoadBE64(p))); return;
    case kULong: out.Emplace<uint64_t>(LoadBE64(p)); return;
    case kFloat: out.Emplace<float>(std::bit_cast<float>(LoadBE32(p))); return;
    case kDouble: out.Emplace<double>(std::bit_cast<double>(LoadBE64(p))); return;
    case kDecimal: {
      auto value = decimal::FromBits(static_cast<int32_t>(LoadBE32(p)), static_cast<int32_t>(LoadBE32(p + 4)),
                                     static_cast<int32_t>(LoadBE32(p + 8)), static_cast<int32_t>(LoadBE32(p + 12)));
      if (!value) Fail("Invalid decimal: the flags word holds bits other than the sign and a scale of 0..28.");
      out.Emplace<decimal>(*value);
      return;
    }
    default: return;
  }
}

// A count or string table index at `p`: seven bits a byte, lowest first, at most five bytes (the
// fifth holds the top four bits). Returns the first byte after it, or nullptr when `end` comes
// first; `*invalid` is set when a fifth byte has its continuation bit set.
[[gnu::always_inline]] inline const uint8_t* DecodeLength(const uint8_t* p, const uint8_t* end, uint32_t& value,
                                                          bool* invalid) {
  if (p < end && *p < 0x80) {
    value = *p;
    return p + 1;
  }
  // Two bytes: a park's string table holds thousands of texts, so most references take two.
  if (end - p >= 2 && p[1] < 0x80) {
    value = (p[0] & 0x7Fu) | (static_cast<uint32_t>(p[1]) << 7);
    return p + 2;
  }
  uint32_t result = 0;
  for (int shift = 0; shift <= 28; shift += 7) {
    if (p >= end) return nullptr;
    const uint8_t b = *p++;
    if (shift == 28) {
      if (b & 0x80) {
        *invalid = true;
        return nullptr;
      }
      value = result | (static_cast<uint32_t>(b) << 28);
      return p;
    }
    result |= static_cast<uint32_t>(b & 0x7Fu) << shift;
    if (!(b & 0x80)) {
      value = result;
      return p;
    }
  }
  return nullptr;
}

template <class Source>
class Reader {
 public:
  explicit Reader(Source& source) : src_(source) {}

  SaveValue::MapPtr ReadRoot() {
    SaveValue root;
    ReadInto(root, NextByte());
    if (root.Kind() != SaveKind::Map) Fail(kNoRootMap);
    return *root.MapHandle();
  }

 private:
  static constexpr bool kInMemory = std::is_same_v<Source, MemorySource>;

  // One text of the stream's string table.
  struct Text {
    const char* data;  // in the input bytes or in owned_, valid for the whole read
    uint32_t size;
    uint32_t keyId;  // 1 + its key id once used as a key, else 0
    uint64_t a, b;   // a text of up to 16 bytes in the two-word form of SaveValue::InlineText
    std::string_view view() const { return std::string_view(data, size); }
  };
  static_assert(sizeof(Text) == 32);

  uint8_t NextByte() {
    const int b = src_.ReadByte();
    if (b < 0) Fail(kEndOfStream);
    return static_cast<uint8_t>(b);
  }

  uint32_t ReadLength() {
    uint32_t value = 0;
    bool invalid = false;
    if constexpr (kInMemory) {
      const uint8_t* next = DecodeLength(src_.Pos(), src_.End(), value, &invalid);
      if (!next) {
        src_.SetPos(src_.End());
        Fail(invalid ? kInvalidLength : kEndOfStream);
      }
      src_.SetPos(next);
      return value;
    } else {
      // Byte by byte up to the last one, then decoded as from memory.
      uint8_t bytes[5];
      size_t n = 0;
      do {
        bytes[n] = NextByte();
      } while (bytes[n++] & 0x80 && n < 5);
      if (!DecodeLength(bytes, bytes + n, value, &invalid)) Fail(invalid ? kInvalidLength : kEndOfStream);
      return value;
    }
  }

  // The payload of a fixed-width value: in place when the bytes are in memory, else read into `buf`.
  [[gnu::always_inline]] const uint8_t* Payload(size_t n, uint8_t* buf) {
    if (n == 0) return buf;
    if (const uint8_t* p = src_.Take(n)) return p;
    if constexpr (std::is_same_v<Source, StreamSource>) {
      if (src_.ReadExact(buf, n)) return buf;
    }
    Fail(kEndOfStream);
  }

  // A declared count that the bytes left cannot hold fails before anything is reserved for it.
  // The answer is how many elements to reserve: never more than a few thousand, so that nested
  // containers with large (but satisfiable) counts cannot multiply a small file into a huge
  // allocation; longer collections grow as their elements arrive.
  size_t CheckedCount(uint32_t count, uint64_t bytesPerElement) {
    const auto remaining = src_.Remaining();
    if (remaining && static_cast<uint64_t>(count) * bytesPerElement > *remaining) {
      Fail(kEndOfStream);
    }
    return std::min<size_t>(count, 4096);
  }

  void AddText(std::string_view text) {
    Text t{text.data(), static_cast<uint32_t>(text.size()), 0, 0, 0};
    if (text.size() <= 16) {
      const ShortKey words = PackShort(text);
      t.a = words.a;
      t.b = words.b;
    }
    table_.push_back(t);
  }

  // Reads a new text into the table.
  void ReadNewString() {
    const uint32_t n = ReadLength();
    const uint8_t* p = src_.Take(n);
    if (p) {
      // In memory: the table refers to the input bytes, which outlive the read.
      const std::string_view bytes(reinterpret_cast<const char*>(p), n);
      bool valid;
      if (n <= 16) {
        const ShortKey words = PackShort(bytes);
        valid = ((words.a | words.b) & 0x8080808080808080ull) == 0 || IsWellFormedUtf8(p, n);
        if (valid) {
          table_.push_back(Text{bytes.data(), n, 0, words.a, words.b});
          return;
        }
      } else {
        valid = IsWellFormedUtf8(p, n);
      }
      if (valid) {
        AddText(bytes);
      } else {
        owned_.push_back(Sanitized(bytes));
        AddText(owned_.back());
      }
      return;
    }
    if constexpr (std::is_same_v<Source, StreamSource>) {
      // Read in bounded chunks so a false length costs no more memory than the bytes present.
      CheckedCount(n, 1);
      std::string text;
      size_t left = n;
      while (left > 0) {
        const size_t chunk = std::min<size_t>(left, 64 * 1024);
        const size_t at = text.size();
        text.resize(at + chunk);
        if (!src_.ReadExact(reinterpret_cast<uint8_t*>(text.data() + at), chunk)) Fail(kEndOfStream);
        left -= chunk;
      }
      if (!IsWellFormedUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size())) text = Sanitized(text);
      owned_.push_back(std::move(text));
      AddText(owned_.back());
    } else {
      Fail(kEndOfStream);
    }
  }

  uint32_t CheckedIndex(uint32_t index) const {
    if (index >= 0x80000000u || index >= table_.size()) Fail(kIndexOutOfBounds);
    return index;
  }

  // The table entry of the text that `tag` starts: a new string (read into the table) or a reference.
  uint32_t ReadText(uint8_t tag) {
    if (tag == kNewString) {
      ReadNewString();
      return static_cast<uint32_t>(table_.size() - 1);
    }
    return CheckedIndex(ReadLength());
  }

  // A string value built from its table entry.
  static void PutText(const Text& text, SaveValue& out) {
    if (text.size <= 16) {
      save_detail::TreeBuilder::PutShortText(out, text.a, text.b, text.size);
    } else {
      out.Emplace<std::string>(text.view());
    }
  }

  void Enter() {
    if (++depth_ > SaveGameSerialization::MaxDepth) Fail(TooDeepMessage());
  }

  // Reads the value that `tag` starts into `out` (null until now), built where it will stay.
  void ReadInto(SaveValue& out, uint8_t tag) {
    if (const int width = FixedWidth(tag); width >= 0) {
      uint8_t buf[16];
      DecodeFixed(tag, Payload(static_cast<size_t>(width), buf), out);
      return;
    }
    switch (tag) {
      case kNewString:
      case kStringRef: PutText(table_[ReadText(tag)], out); return;
      case kMap: ReadMap(out); return;
      case kList: {
        Enter();
        const uint32_t count = ReadLength();
        auto list = builder_.NewList(CheckedCount(count, 1));
        ReadItems(list->items, count);
        out.Emplace<SaveValue::ListPtr>(std::move(list));
        return;
      }
      case kArray: {
        Enter();
        const uint32_t count = ReadLength();
        auto array = builder_.NewArray(CheckedCount(count, 1));
        ReadItems(array->items, count);
        out.Emplace<SaveValue::ArrayPtr>(std::move(array));
        return;
      }
      default:
        Fail(std::string("Unknown type (") + static_cast<char>(tag) + ") encountered.");
    }
  }

  // `items` has room for as many as CheckedCount allows.
  void ReadItems(SaveItems& items, uint32_t count) {
    if constexpr (kInMemory) {
      const uint8_t* p = src_.Pos();
      const uint8_t* const end = src_.End();
      for (uint32_t i = 0; i < count; ++i) {
        // Nested reads fill other containers, so the item stays where it is meanwhile.
        SaveValue& item = items.emplace_back();
        if (const uint8_t* next = ScalarAt(p, end, item)) {
          p = next;
          continue;
        }
        src_.SetPos(p);
        ReadInto(item, NextByte());
        p = src_.Pos();
      }
      src_.SetPos(p);
    } else {
      for (uint32_t i = 0; i < count; ++i) {
        SaveValue& item = items.emplace_back();
        ReadInto(item, NextByte());
      }
    }
    --depth_;
  }

  // The table entry of the next map key.
  uint32_t ReadKey() {
    const uint8_t tag = NextByte();
    if (tag == kNewString || tag == kStringRef) return ReadText(tag);
    SaveValue key;
    ReadInto(key, tag);
    if (key.IsNull()) Fail("A map key is null.");
    Fail("A map key is a " + std::string(KindName(key.Kind())) + ", not a string.");
  }

  // The short cuts for bytes in memory: a text reference and the fixed-width values, read straight
  // from the bytes at `p` with the general read's decoders. Each gives the first byte after what it
  // read, or nullptr (nothing read) for anything else and for too few bytes left, which the general
  // reads then handle (and report).
  //
  // A reference to a text already in the table: its index.
  [[gnu::always_inline]] const uint8_t* TextRefAt(const uint8_t* p, const uint8_t* end, uint32_t& index) const {
    if (p >= end || p[0] != kStringRef) return nullptr;
    bool invalid = false;
    const uint8_t* next = DecodeLength(p + 1, end, index, &invalid);
    if (!next || index >= table_.size()) return nullptr;
    return next;
  }
  // A fixed-width value or a text reference, into `out` (which is null).
  [[gnu::always_inline]] const uint8_t* ScalarAt(const uint8_t* p, const uint8_t* end, SaveValue& out) const {
    if (p >= end) return nullptr;
    const uint8_t tag = p[0];
    if (tag == kStringRef) {
      uint32_t index;
      const uint8_t* next = TextRefAt(p, end, index);
      if (next) PutText(table_[index], out);
      return next;
    }
    const int width = FixedWidth(tag);
    if (width < 0 || end - p <= width) return nullptr;
    DecodeFixed(tag, p + 1, out);
    return p + 1 + width;
  }
  // One number per distinct key text, given the first time a table entry is used as a key (a
  // file may hold the same text twice in its table).
  uint32_t KeyIdOf(Text& key) {
    if (key.keyId == 0) {
      const auto [at, added] = idOfKeyText_.try_emplace(key.view(), static_cast<uint32_t>(idOfKeyText_.size()));
      if (added) keyStamps_.push_back(0);
      key.keyId = at->second + 1;
    }
    return key.keyId - 1;
  }

  void ReadMap(SaveValue& out) {
    Enter();
    const uint32_t count = ReadLength();
    // Each entry takes at least three bytes: a string reference, its index and a value tag. A map
    // entry is larger than a list item, so fewer are reserved ahead of their bytes; they are kept
    // in the map's own allocation.
    auto map = builder_.NewMap(std::min<size_t>(CheckedCount(count, 3), kMapReserveLimit));
    // A repeated key is found by stamping each key's id with this map's number, instead of
    // searching the map. Nested maps stamp with their own numbers, so after a nested container
    // this map searches itself instead.
    if (++mapSerial_ == 0) {
      std::fill(keyStamps_.begin(), keyStamps_.end(), 0);
      mapSerial_ = 1;
    }
    const uint32_t serial = mapSerial_;
    bool stamped = true;
    // In memory the cursor is kept in a local between the short cuts (a store into a value could
    // alias the source's member), and handed back to the source around every general read.
    const uint8_t* p = nullptr;
    const uint8_t* end = nullptr;
    if constexpr (kInMemory) {
      p = src_.Pos();
      end = src_.End();
    }
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t keyIndex;
      if constexpr (kInMemory) {
        if (const uint8_t* next = TextRefAt(p, end, keyIndex)) {
          p = next;
        } else {
          src_.SetPos(p);
          keyIndex = ReadKey();
          p = src_.Pos();
        }
      } else {
        keyIndex = ReadKey();
      }
      Text& key = table_[keyIndex];
      // The table may grow while the value is read: the key is kept as its text.
      const std::string_view keyText = key.view();
      bool repeated;
      if (stamped) {
        uint32_t& stamp = keyStamps_[KeyIdOf(key)];
        repeated = stamp == serial;
        stamp = serial;
      } else {
        repeated = map->contains(keyText);
      }
      if (repeated) {
        if constexpr (kInMemory) src_.SetPos(p);
        // A fault in the repeated key's value is reported first, as it comes first in the bytes.
        SaveValue value;
        ReadInto(value, NextByte());
        Fail("The key '" + std::string(keyText) + "' appears twice in one map.");
      }
      // Nested reads fill other containers, so the entry stays where it is meanwhile.
      SaveValue& value = save_detail::TreeBuilder::AppendAbsent(*map, keyText);
      if constexpr (kInMemory) {
        if (const uint8_t* next = ScalarAt(p, end, value)) {
          p = next;
          continue;
        }
        src_.SetPos(p);
      }
      const uint8_t tag = NextByte();
      ReadInto(value, tag);
      if (tag == kMap || tag == kList || tag == kArray) stamped = false;
      if constexpr (kInMemory) p = src_.Pos();
    }
    if constexpr (kInMemory) src_.SetPos(p);
    --depth_;
    out.Emplace<SaveValue::MapPtr>(std::move(map));
  }

  static constexpr size_t kMapReserveLimit = 512;

  Source& src_;
  save_detail::TreeBuilder builder_;
  std::vector<Text> table_;
  std::deque<std::string> owned_;  // texts the table refers to that are not in the input bytes
  int depth_ = 0;
  std::unordered_map<std::string_view, uint32_t> idOfKeyText_;
  std::vector<uint32_t> keyStamps_;  // per key id: the number of the last map that held it
  uint32_t mapSerial_ = 0;
};

}  // namespace

void SaveGameSerialization::Serialize(SaveOutputStream& stream, const SaveMap& dictionary) {
  StreamSink sink(stream);
  Writer<StreamSink>(sink).WriteRoot(dictionary);
}

SaveValue::MapPtr SaveGameSerialization::Deserialize(SaveInputStream& stream) {
  StreamSource source(stream);
  return Reader<StreamSource>(source).ReadRoot();
}

std::vector<uint8_t> SaveGameSerialization::ToBytes(const SaveMap& dictionary) {
  MemorySink sink;
  Writer<MemorySink>(sink).WriteRoot(dictionary);
  return sink.Take();
}

void SaveGameSerialization::ToBytes(const SaveMap& dictionary, std::vector<uint8_t>& out) {
  MemorySink sink(out);
  try {
    Writer<MemorySink>(sink).WriteRoot(dictionary);
  } catch (...) {
    out.clear();
    throw;
  }
  sink.Finish();
}

SaveValue::MapPtr SaveGameSerialization::FromBytes(std::span<const uint8_t> bytes) {
  MemorySource source(bytes);
  return Reader<MemorySource>(source).ReadRoot();
}

std::string SaveGameSerialization::ToBase64String(const SaveMap& dictionary) {
  const auto bytes = ToBytes(dictionary);
  return foundation::Base64Encode(bytes);
}

SaveValue::MapPtr SaveGameSerialization::FromBase64String(std::string_view data) {
  const auto bytes = foundation::Base64Decode(data);
  if (!bytes) Fail("The text is not valid Base64.");
  return FromBytes(*bytes);
}

void ForEachCause(const std::exception& failure, const std::function<void(const std::exception&)>& visit) {
  visit(failure);
  try {
    std::rethrow_if_nested(failure);
  } catch (const std::exception& cause) {
    ForEachCause(cause, visit);
  } catch (...) {
  }
}

std::string DescribeFailure(const std::exception& failure) {
  std::string text;
  ForEachCause(failure, [&](const std::exception& e) {
    if (!text.empty()) text += " ---> ";
    // Messages quote bytes of damaged files; the log gets them escaped, on one line.
    text += host::PrintableText(e.what());
  });
  return text;
}

}  // namespace fernwake::persistence
