/*
 * Pins the short type names that GetFriendlyName gives, both from a template argument and from a
 * type_info. Namespaces, enclosing classes and spaces are left out, and template arguments are
 * shortened by the same rules at each depth.
 */
#include "foundation/values/friendly_type_name.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/values/decimal.h"

namespace fernwake::foundation {
namespace testing_names {
// Part sits inside both a namespace and a class, and its expected name shows neither.
struct Widget {
    struct Part {};
};
template <class A, class B>
struct Pairing {};
}  // namespace testing_names

namespace {

TEST(FriendlyTypeName, NamesTypesWithoutNamespacesOrSpaces) {
    using namespace testing_names;
    struct Case {
        std::string name;
        const char* expected;
    };
    // Default arguments such as allocators and comparators do not appear, so a map shows its key
    // and value only. Integers keep their fixed-width names, and OrderedMap reads as ordered_map.
    const Case cases[] = {
        {GetFriendlyName<Widget>(), "Widget"},
        {GetFriendlyName<Widget::Part>(), "Part"},
        {GetFriendlyName<decimal>(), "decimal"},
        {GetFriendlyName<int32_t>(), "int32_t"},
        {GetFriendlyName<uint64_t>(), "uint64_t"},
        {GetFriendlyName<bool>(), "bool"},
        {GetFriendlyName<double>(), "double"},
        {GetFriendlyName<std::string>(), "string"},
        {GetFriendlyName<std::vector<int32_t>>(), "vector<int32_t>"},
        {GetFriendlyName<std::map<std::string, std::vector<int32_t>>>(), "map<string,vector<int32_t>>"},
        {GetFriendlyName<OrderedMap<std::string, std::vector<int64_t>>>(), "ordered_map<string,vector<int64_t>>"},
        {GetFriendlyName<std::unordered_map<int32_t, Widget>>(), "unordered_map<int32_t,Widget>"},
        {GetFriendlyName<Pairing<Widget, std::vector<Pairing<int16_t, uint8_t>>>>(),
         "Pairing<Widget,vector<Pairing<int16_t,uint8_t>>>"},
        {GetFriendlyName<std::optional<std::string>>(), "optional<string>"},
        {GetFriendlyName<std::pair<int32_t, std::string>>(), "pair<int32_t,string>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
    EXPECT_EQ(GetFriendlyName(typeid(Widget)), "Widget");
    // A type with a value argument keeps it as written.
    using Triple = std::array<int32_t, 3>;
    // rfind with position 0 tests for a prefix. What follows the 3 is left open because compilers
    // may write the value with a suffix. The alias keeps the comma of the array type out of the
    // macro's arguments.
    EXPECT_EQ(GetFriendlyName<Triple>().rfind("array<int32_t,3", 0), 0u) << GetFriendlyName<Triple>();
}

}  // namespace
}  // namespace fernwake::foundation
