#pragma once
// Counter arithmetic. Counters wrap at the ends of their range like the stored ints they are
// (two's complement), which C++ signed overflow does not promise, so the wrap is spelled out.

#include <cstdint>
#include <type_traits>

namespace fernwake::economy {

template <class T>
  requires(std::is_integral_v<T> && std::is_signed_v<T>)
constexpr T WrappingAdd(T a, T b) {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
}

template <class T>
  requires(std::is_integral_v<T> && std::is_signed_v<T>)
constexpr T WrappingSubtract(T a, T b) {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
}

// A plain counter field raised by delta.
template <class T>
constexpr void Raise(T& counter, T delta = 1) {
  counter = WrappingAdd(counter, delta);
}

// An amount of a currency as a 32-bit count: the low 32 bits, as a stored int would keep them.
constexpr int32_t WrapToInt(int64_t amount) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(amount)));
}

}  // namespace fernwake::economy
