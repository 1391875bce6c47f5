#pragma once
// A dynamic_cast whose answer is remembered. Component lookups cast every component of an object
// to the type asked for, and views ask many: with the deep hierarchies of views, renderers and
// interfaces a dynamic_cast walks the whole class tree, comparing type names as it goes, and cost
// hundreds of instructions each time it answers the same thing.
//
// The answer is kept by the source object's vtable pointer and the target type. The vtable a
// pointer's subobject points at fixes the object's dynamic type, where that subobject sits in it
// and where its virtual bases lie (an object under construction or destruction points at another
// vtable), so the distance from the source to the target subobject, or that there is none, is the
// same for every object that shares the vtable. A table that misses, or whose slot another pair
// took, asks dynamic_cast again. Each thread has its own table.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace host {

namespace detail {

struct CastSlot {
  const void* vtable = nullptr;
  const void* target = nullptr;
  std::ptrdiff_t offset = 0;
};

inline constexpr size_t kCastSetBits = 11;
inline constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;

// One address per target type, for the table's key (not const, so that no two are merged).
template <class T>
inline char kCastTarget = 0;

// The two slots a pair may sit in: the one used last first. Two ways, as a park's views ask a few
// hundred types each for several targets and a slot of their own each would thrash.
inline CastSlot* CastSetFor(const void* vtable, const void* target) {
  // Zero-initialised, so the thread's table needs no constructor on first use.
  thread_local CastSlot slots[size_t{2} << kCastSetBits];
  const auto v = reinterpret_cast<std::uintptr_t>(vtable);
  const auto t = reinterpret_cast<std::uintptr_t>(target);
  const std::uint64_t h = (static_cast<std::uint64_t>(v) ^ (static_cast<std::uint64_t>(t) << 7)) * 0x9E3779B97F4A7C15ull;
  return &slots[(h >> (64 - kCastSetBits)) * 2];
}

}  // namespace detail

// dynamic_cast<T*>(p) for a polymorphic From.
template <class T, class From>
T* FastCast(From* p) {
  static_assert(std::is_polymorphic_v<From>, "FastCast casts from a polymorphic type");
  static_assert(std::is_const_v<T> || !std::is_const_v<From>, "FastCast keeps constness");
  if constexpr (std::is_convertible_v<From*, T*>) {
    return p;
  } else {
    if (p == nullptr) return nullptr;
    const void* vtable;
    std::memcpy(&vtable, static_cast<const void*>(p), sizeof vtable);
    const void* target = &detail::kCastTarget<std::remove_cv_t<T>>;
    detail::CastSlot* set = detail::CastSetFor(vtable, target);
    const auto from = reinterpret_cast<std::uintptr_t>(p);
    std::ptrdiff_t offset;
    if (set[0].vtable == vtable && set[0].target == target) {
      offset = set[0].offset;
    } else if (set[1].vtable == vtable && set[1].target == target) {
      offset = set[1].offset;
      std::swap(set[0], set[1]);
    } else {
      T* cast = dynamic_cast<T*>(p);
      set[1] = set[0];
      set[0] = {vtable, target,
                cast == nullptr ? detail::kNoCast
                                : static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(cast) - from)};
      return cast;
    }
    if (offset == detail::kNoCast) return nullptr;
    return reinterpret_cast<T*>(from + static_cast<std::uintptr_t>(offset));
  }
}

}  // namespace host
