#include "persistence/savegame/save_value.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <unordered_set>

namespace fernwake::persistence {

std::string_view KindName(SaveKind kind) {
  switch (kind) {
    case SaveKind::Null: return "null";
    case SaveKind::Bool: return "bool";
    case SaveKind::SByte: return "sbyte";
    case SaveKind::Byte: return "byte";
    case SaveKind::Short: return "short";
    case SaveKind::UShort: return "ushort";
    case SaveKind::Char: return "char";
    case SaveKind::Int: return "int";
    case SaveKind::UInt: return "uint";
    case SaveKind::Long: return "long";
    case SaveKind::ULong: return "ulong";
    case SaveKind::Float: return "float";
    case SaveKind::Double: return "double";
    case SaveKind::Decimal: return "decimal";
    case SaveKind::String: return "string";
    case SaveKind::Map: return "map";
    case SaveKind::List: return "list";
    case SaveKind::Array: return "array";
  }
  return "unknown";
}

SaveValue SaveValue::NewMap() { return SaveValue(std::make_shared<SaveMap>()); }
SaveValue SaveValue::NewList() { return SaveValue(std::make_shared<SaveList>()); }
SaveValue SaveValue::NewArray(size_t length) {
  auto array = std::make_shared<SaveArray>();
  array->items.resize(length);
  return SaveValue(std::move(array));
}

namespace {

// Allocates the shared block of a map with room for its first entries behind it; where the room
// starts is handed back through `room`.
template <class T>
struct RoomAllocator {
  using value_type = T;

  RoomAllocator(size_t roomBytes, void** room) noexcept : roomBytes(roomBytes), room(room) {}
  template <class U>
  RoomAllocator(const RoomAllocator<U>& other) noexcept : roomBytes(other.roomBytes), room(other.room) {}

  static constexpr size_t kAlign = alignof(SaveMap::value_type) > alignof(T) ? alignof(SaveMap::value_type) : alignof(T);
  static size_t RoomOffset(size_t n) noexcept { return (n * sizeof(T) + kAlign - 1) / kAlign * kAlign; }

  T* allocate(size_t n) {
    void* block = save_detail::Allocate<kAlign>(RoomOffset(n) + roomBytes);
    if (room) *room = static_cast<unsigned char*>(block) + RoomOffset(n);
    return static_cast<T*>(block);
  }
  void deallocate(T* p, size_t) noexcept { save_detail::Deallocate<kAlign>(p); }

  template <class U>
  friend bool operator==(const RoomAllocator& a, const RoomAllocator<U>& b) noexcept {
    return a.roomBytes == b.roomBytes;
  }

  size_t roomBytes;
  void** room;  // only read by the one allocation MakeShared asks for
};

}  // namespace

namespace save_detail {

namespace {
constexpr size_t kCarveAlign = 8;
constexpr size_t CarveSize(size_t bytes) { return (bytes + kCarveAlign - 1) / kCarveAlign * kCarveAlign; }
}  // namespace

// One block that the nodes of a tree being read are carved from, front to back. It counts the
// nodes carved from it that are still alive, plus a large hold while the builder may still carve
// from it, and frees itself when the count reaches zero. Nodes may go on any thread: the count is
// atomic, while carving happens only on the builder's thread.
class NodeChunk {
 public:
  // A chunk with `bytes` to carve.
  static NodeChunk* Create(size_t bytes) {
    void* block = ::operator new(sizeof(NodeChunk) + bytes);
    return ::new (block) NodeChunk(static_cast<unsigned char*>(block) + sizeof(NodeChunk), bytes);
  }

  size_t Free() const noexcept { return static_cast<size_t>(end_ - next_); }
  // `bytes` is a multiple of kCarveAlign and at most Free().
  unsigned char* Carve(size_t bytes) noexcept {
    unsigned char* at = next_;
    next_ += bytes;
    ++carved_;
    return at;
  }
  // One node carved from this chunk has gone.
  void Release(uint64_t count = 1) noexcept {
    if (live_.fetch_sub(count, std::memory_order_acq_rel) == count) {
      this->~NodeChunk();
      ::operator delete(static_cast<void*>(this));
    }
  }
  // The builder carves no more from it: only its live nodes keep it.
  void Retire() noexcept { Release(kHeld - carved_); }

  // What the next carve adds behind the node: room for its first entries, and where it starts.
  size_t pendingRoom = 0;
  unsigned char* room = nullptr;

 private:
  NodeChunk(unsigned char* start, size_t bytes) noexcept : next_(start), end_(start + bytes) {}

  static constexpr uint64_t kHeld = uint64_t{1} << 62;
  std::atomic<uint64_t> live_{kHeld};
  uint64_t carved_ = 0;
  unsigned char* next_;
  unsigned char* end_;
};
static_assert(sizeof(NodeChunk) % kCarveAlign == 0);

namespace {

// The allocator of a node's shared block (control block and node in one): carves the block, and
// the room the chunk was asked for behind it, from one chunk, and gives the block back to it.
template <class T>
struct ChunkAllocator {
  using value_type = T;

  explicit ChunkAllocator(NodeChunk* chunk) noexcept : chunk(chunk) {}
  template <class U>
  ChunkAllocator(const ChunkAllocator<U>& other) noexcept : chunk(other.chunk) {}

  T* allocate(size_t n) {
    static_assert(alignof(T) <= kCarveAlign);
    const size_t head = CarveSize(n * sizeof(T));
    const size_t bytes = head + chunk->pendingRoom;
    // The builder asked for a chunk with enough room (see kBlockOverhead): this never happens.
    if (bytes > chunk->Free()) throw std::bad_alloc();
    unsigned char* block = chunk->Carve(bytes);
    chunk->room = block + head;
    return reinterpret_cast<T*>(block);
  }
  void deallocate(T*, size_t) noexcept { chunk->Release(); }

  template <class U>
  friend bool operator==(const ChunkAllocator& a, const ChunkAllocator<U>& b) noexcept {
    return a.chunk == b.chunk;
  }

  NodeChunk* chunk;
};

// What a shared block takes beyond the node itself (the counts, the allocator and padding), more
// than any standard library needs.
constexpr size_t kBlockOverhead = 64;

}  // namespace

TreeBuilder::~TreeBuilder() {
  if (chunk_) chunk_->Retire();
}

NodeChunk* TreeBuilder::RoomFor(size_t bytes, bool& dedicated) {
  dedicated = bytes > kMaxChunk / 4;
  if (dedicated) return NodeChunk::Create(bytes);
  if (!chunk_ || chunk_->Free() < bytes) {
    NodeChunk* fresh = NodeChunk::Create(std::max(nextChunk_, bytes));
    if (chunk_) chunk_->Retire();
    chunk_ = fresh;
    nextChunk_ = std::min(nextChunk_ * 2, kMaxChunk);
  }
  return chunk_;
}

template <class Node, class Items>
std::shared_ptr<Node> TreeBuilder::NewNode(size_t capacity, size_t entryBytes, Items Node::*items) {
  const size_t roomBytes = CarveSize(capacity * entryBytes);
  bool dedicated = false;
  NodeChunk* chunk = RoomFor(CarveSize(sizeof(Node)) + kBlockOverhead + roomBytes, dedicated);
  chunk->pendingRoom = roomBytes;
  std::shared_ptr<Node> node;
  try {
    node = std::allocate_shared<Node>(ChunkAllocator<Node>(chunk));
  } catch (...) {
    if (dedicated) chunk->Retire();
    throw;
  }
  if (capacity > 0) ((*node).*items).UseRoom(chunk->room, capacity);
  if (dedicated) chunk->Retire();
  return node;
}

std::shared_ptr<SaveMap> TreeBuilder::NewMap(size_t capacity) {
  return NewNode(capacity, sizeof(SaveMap::value_type), &SaveMap::entries_);
}

std::shared_ptr<SaveList> TreeBuilder::NewList(size_t capacity) {
  return NewNode(capacity, sizeof(SaveValue), &SaveList::items);
}

std::shared_ptr<SaveArray> TreeBuilder::NewArray(size_t capacity) {
  return NewNode(capacity, sizeof(SaveValue), &SaveArray::items);
}

}  // namespace save_detail

std::shared_ptr<SaveMap> SaveMap::MakeShared(size_t capacity) {
  if (capacity == 0) return std::make_shared<SaveMap>();
  void* room = nullptr;
  auto map = std::allocate_shared<SaveMap>(RoomAllocator<SaveMap>(capacity * sizeof(value_type), &room));
  if (room) map->entries_.UseRoom(room, capacity);
  return map;
}

namespace {
// Out of line, so that the short keys' path needs no registers saved.
[[gnu::noinline]] void PutLongEntry(SaveMap::value_type* at, std::string_view key) {
  ::new (static_cast<void*>(at)) SaveMap::value_type(std::piecewise_construct, std::forward_as_tuple(key),
                                                     std::forward_as_tuple());
}

template <size_t N>
[[gnu::always_inline]] inline void PutEntryOf(SaveMap::value_type* at, const char* key) {
  ::new (static_cast<void*>(at)) SaveMap::value_type(std::piecewise_construct, std::forward_as_tuple(key, N),
                                                     std::forward_as_tuple());
}
}  // namespace

void SaveMap::PutEntry(value_type* at, std::string_view key) {
  // A short key (nearly every one) of a length known here is copied in a few moves, without a call.
  switch (key.size()) {
#define FERNWAKE_SAVE_KEY_OF(N) \
  case N: PutEntryOf<N>(at, key.data()); return;
    FERNWAKE_SAVE_KEY_OF(0) FERNWAKE_SAVE_KEY_OF(1) FERNWAKE_SAVE_KEY_OF(2) FERNWAKE_SAVE_KEY_OF(3)
    FERNWAKE_SAVE_KEY_OF(4) FERNWAKE_SAVE_KEY_OF(5) FERNWAKE_SAVE_KEY_OF(6) FERNWAKE_SAVE_KEY_OF(7)
    FERNWAKE_SAVE_KEY_OF(8) FERNWAKE_SAVE_KEY_OF(9) FERNWAKE_SAVE_KEY_OF(10) FERNWAKE_SAVE_KEY_OF(11)
    FERNWAKE_SAVE_KEY_OF(12) FERNWAKE_SAVE_KEY_OF(13) FERNWAKE_SAVE_KEY_OF(14) FERNWAKE_SAVE_KEY_OF(15)
#undef FERNWAKE_SAVE_KEY_OF
    default: PutLongEntry(at, key);
  }
}

SaveMap::SaveMap(std::initializer_list<value_type> entries) {
  entries_.reserve(entries.size());
  for (const value_type& entry : entries) try_emplace(entry.first, entry.second);
}

SaveValue& SaveMap::at(std::string_view key) {
  const size_t i = Locate(key);
  if (i == entries_.size()) throw std::out_of_range("Couldn't find the key.");
  return entries_[i].second;
}

const SaveValue& SaveMap::at(std::string_view key) const {
  const size_t i = Locate(key);
  if (i == entries_.size()) throw std::out_of_range("Couldn't find the key.");
  return entries_[i].second;
}

size_t SaveMap::erase(std::string_view key) {
  const size_t i = Locate(key);
  if (i == entries_.size()) return 0;
  erase(begin() + static_cast<difference_type>(i));
  return 1;
}

SaveMap::iterator SaveMap::erase(const_iterator first, const_iterator last) {
  const auto from = first.at_ - entries_.data();
  const auto to = last.at_ - entries_.data();
  entries_.erase(static_cast<size_t>(from), static_cast<size_t>(to));
  // Positions after the erased entries moved down: the index is rebuilt (the shift was linear anyway).
  RebuildIndex();
  return iterator(entries_.data() + from);
}

size_t SaveMap::LocateIndexed(std::string_view key) const noexcept {
  const size_t mask = index_.size() - 1;
  for (size_t slot = SaveKeyHash()(key) & mask;; slot = (slot + 1) & mask) {
    const uint32_t at = index_[slot];
    if (at == 0) return entries_.size();
    const std::string& k = entries_[at - 1].first;
    if (k.size() == key.size() && save_detail::SameKeyBytes(k.data(), key.data(), key.size())) return at - 1;
  }
}

void SaveMap::AddToIndex() {
  // At most half full, so a probe always meets an empty slot.
  if (entries_.size() * 2 > index_.size()) {
    RebuildIndex();
    return;
  }
  const size_t mask = index_.size() - 1;
  size_t slot = SaveKeyHash()(entries_.back().first) & mask;
  while (index_[slot] != 0) slot = (slot + 1) & mask;
  index_[slot] = static_cast<uint32_t>(entries_.size());
}

void SaveMap::RebuildIndex() {
  index_.clear();
  if (entries_.size() <= kIndexThreshold) {
    index_.shrink_to_fit();
    return;
  }
  size_t slots = 64;
  while (slots < entries_.size() * 4) slots *= 2;
  index_.assign(slots, 0);
  const size_t mask = slots - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t slot = SaveKeyHash()(entries_[i].first) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<uint32_t>(i + 1);
  }
}

bool operator==(const SaveMap& a, const SaveMap& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.entries_.size(); ++i) {
    if (a.entries_[i].first != b.entries_[i].first || !(a.entries_[i].second == b.entries_[i].second)) return false;
  }
  return true;
}

namespace {

bool ItemsEqual(const SaveItems& a, const SaveItems& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

}  // namespace

bool operator==(const SaveValue& a, const SaveValue& b) {
  if (a.Kind() != b.Kind()) return false;
  switch (a.Kind()) {
    case SaveKind::Float:
      return std::bit_cast<uint32_t>(*a.If<float>()) == std::bit_cast<uint32_t>(*b.If<float>());
    case SaveKind::Double:
      return std::bit_cast<uint64_t>(*a.If<double>()) == std::bit_cast<uint64_t>(*b.If<double>());
    case SaveKind::Decimal:
      // Same value and same scale: 1.5 and 1.50 are different trees.
      return a.If<decimal>()->GetBits() == b.If<decimal>()->GetBits();
    case SaveKind::Map: {
      const SaveMap* x = a.AsMap();
      const SaveMap* y = b.AsMap();
      if (x == y) return true;
      if (x->size() != y->size()) return false;
      auto ix = x->begin();
      auto iy = y->begin();
      for (; ix != x->end(); ++ix, ++iy) {
        if (ix->first != iy->first || !(ix->second == iy->second)) return false;
      }
      return true;
    }
    case SaveKind::List:
      return a.AsList() == b.AsList() || ItemsEqual(a.AsList()->items, b.AsList()->items);
    case SaveKind::Array:
      return a.AsArray() == b.AsArray() || ItemsEqual(a.AsArray()->items, b.AsArray()->items);
    case SaveKind::Null: return true;
    case SaveKind::Bool: return *a.If<bool>() == *b.If<bool>();
    case SaveKind::SByte: return *a.If<int8_t>() == *b.If<int8_t>();
    case SaveKind::Byte: return *a.If<uint8_t>() == *b.If<uint8_t>();
    case SaveKind::Short: return *a.If<int16_t>() == *b.If<int16_t>();
    case SaveKind::UShort: return *a.If<uint16_t>() == *b.If<uint16_t>();
    case SaveKind::Char: return *a.If<char16_t>() == *b.If<char16_t>();
    case SaveKind::Int: return *a.If<int32_t>() == *b.If<int32_t>();
    case SaveKind::UInt: return *a.If<uint32_t>() == *b.If<uint32_t>();
    case SaveKind::Long: return *a.If<int64_t>() == *b.If<int64_t>();
    case SaveKind::ULong: return *a.If<uint64_t>() == *b.If<uint64_t>();
    case SaveKind::String: return a.TextView() == b.TextView();
  }
  return false;
}

namespace {

void AppendText(const SaveValue& value, std::string& out, std::unordered_set<const void*>& open) {
  char buf[64];
  switch (value.Kind()) {
    case SaveKind::Null: out += "null"; return;
    case SaveKind::Bool: out += *value.If<bool>() ? "True" : "False"; return;
    case SaveKind::SByte: out += std::to_string(*value.If<int8_t>()); return;
    case SaveKind::Byte: out += std::to_string(*value.If<uint8_t>()); return;
    case SaveKind::Short: out += std::to_string(*value.If<int16_t>()); return;
    case SaveKind::UShort: out += std::to_string(*value.If<uint16_t>()); return;
    case SaveKind::Char: {
      // One code unit; a surrogate half has no text of its own.
      char16_t c = *value.If<char16_t>();
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        out += "\xEF\xBF\xBD";
      } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
      return;
    }
    case SaveKind::Int: out += std::to_string(*value.If<int32_t>()); return;
    case SaveKind::UInt: out += std::to_string(*value.If<uint32_t>()); return;
    case SaveKind::Long: out += std::to_string(*value.If<int64_t>()); return;
    case SaveKind::ULong: out += std::to_string(*value.If<uint64_t>()); return;
    case SaveKind::Float:
      std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*value.If<float>()));
      out += buf;
      return;
    case SaveKind::Double:
      std::snprintf(buf, sizeof buf, "%.17g", *value.If<double>());
      out += buf;
      return;
    case SaveKind::Decimal: out += value.If<decimal>()->ToString(); return;
    case SaveKind::String: out += value.TextView(); return;
    case SaveKind::Map: {
      const SaveMap* map = value.AsMap();
      // A tree that contains itself prints the repeat as "..." instead of recursing forever.
      if (!open.insert(map).second) {
        out += "...";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, item] : *map) {
        if (!first) out += ',';
        first = false;
        out += key;
        out += ':';
        AppendText(item, out, open);
      }
      out += '}';
      open.erase(map);
      return;
    }
    case SaveKind::List:
    case SaveKind::Array: {
      const void* id = value.Kind() == SaveKind::List ? static_cast<const void*>(value.AsList())
                                                      : static_cast<const void*>(value.AsArray());
      const auto& items = value.Kind() == SaveKind::List ? value.AsList()->items : value.AsArray()->items;
      if (!open.insert(id).second) {
        out += "...";
        return;
      }
      out += '[';
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        AppendText(items[i], out, open);
      }
      out += ']';
      open.erase(id);
      return;
    }
  }
}

}  // namespace

std::string SaveValue::ToString() const {
  std::string out;
  std::unordered_set<const void*> open;
  AppendText(*this, out, open);
  return out;
}

}  // namespace fernwake::persistence
