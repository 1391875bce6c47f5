#pragma once
// Failures of reading balance data: a malformed value, a value out of range, a missing key or node,
// a duplicate key. All derive from PropertyError, so a caller that builds balance records can catch
// one type; the messages are the ones the balance readers and tools look for.

#include <stdexcept>
#include <string>

namespace fernwake::app {

class PropertyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text that does not have the shape of the asked value.
class FormatError : public PropertyError {
 public:
  using PropertyError::PropertyError;
};

// A number beyond the asked type's range, or a fraction given for an integer.
class OverflowError : public PropertyError {
 public:
  using PropertyError::PropertyError;
};

// A name that is no member of the asked enumeration.
class ArgumentError : public PropertyError {
 public:
  using PropertyError::PropertyError;
};

// A text that cannot become the asked compound value (pair, range), or a type without a parser.
class InvalidCastError : public PropertyError {
 public:
  using PropertyError::PropertyError;
};

// A required key or node that the balance does not hold.
class KeyNotFoundError : public PropertyError {
 public:
  using PropertyError::PropertyError;
};

// A full key that the balance file defines twice.
class DuplicateKeyError : public PropertyError {
 public:
  using PropertyError::PropertyError;
};

}  // namespace fernwake::app
