#pragma once
// Room inside an owner for the first block a small list asks for, handed out through the standard
// memory-resource interface: a std::pmr::vector over it keeps its first few elements in its owner
// and goes to the heap only once it outgrows them (and back to the room when it fits again). The
// room serves one block at a time; everything else is plain new and delete.
//
// The list must not outlive, or be moved out of, the owner of its room: the room is part of it.

#include <cstddef>
#include <memory_resource>
#include <new>

namespace host {

template <size_t Bytes, size_t Align = alignof(std::max_align_t)>
class InlineRoom final : public std::pmr::memory_resource {
 public:
  InlineRoom() = default;
  InlineRoom(const InlineRoom&) = delete;
  InlineRoom& operator=(const InlineRoom&) = delete;

  // Whether the room is lent out now.
  bool InUse() const { return inUse_; }

 private:
  void* do_allocate(size_t bytes, size_t alignment) override {
    if (!inUse_ && bytes <= Bytes && alignment <= Align) {
      inUse_ = true;
      return room_;
    }
    if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes);
    return ::operator new(bytes, std::align_val_t(alignment));
  }
  void do_deallocate(void* p, size_t /*bytes*/, size_t alignment) override {
    if (p == room_) {
      inUse_ = false;
      return;
    }
    // The unsized forms: clang leaves sized deallocation off by default.
    if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      ::operator delete(p);
    } else {
      ::operator delete(p, std::align_val_t(alignment));
    }
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  alignas(Align) std::byte room_[Bytes];
  bool inUse_ = false;
};

}  // namespace host
