#pragma once

// Short readable type names for error messages and log lines: the simple name without
// namespaces or enclosing types, with template arguments named the same way inside "<"
// and ">", separated by "," and no spaces ("map<string,vector<int32_t>>"). Defaulted
// arguments of the standard containers (allocators, comparers, hashers) are left out and
// the integer types are named by their width. Never fails: an unreadable name is given as is.

#include <string>
#include <typeinfo>

namespace fernwake::foundation {

std::string GetFriendlyName(const std::type_info& type);

template <class T>
std::string GetFriendlyName() {
    return GetFriendlyName(typeid(T));
}

}  // namespace fernwake::foundation
