#include "platform/NameCache.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace norven {
namespace {

// Values are made once per name, and what Get gave stays good and right while the table grows
// and while names with the same hash slot pile up.
TEST(NameCache, MakesEachValueOnceAndKeepsItInPlace) {
  NameCache<std::string> cache;
  int made = 0;
  auto make = [&](std::string_view name) {
    ++made;
    std::string value(name);
    value += '!';
    return value;
  };
  std::vector<const std::string*> first;
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) names.push_back("name" + std::to_string(i));
  names.push_back("");  // an empty name is a name like any other
  for (const std::string& name : names) first.push_back(&cache.Get(name, make));
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& again = cache.Get(names[i], make);
    EXPECT_EQ(&again, first[i]) << names[i];
    EXPECT_EQ(*first[i], names[i] + '!');
  }
  EXPECT_EQ(made, static_cast<int>(names.size()));
}

// A value that could not be made leaves nothing behind: the name is made again next time.
TEST(NameCache, AFailedMakeIsNotKept) {
  NameCache<std::string> cache;
  EXPECT_THROW(cache.Get("name", [](std::string_view) -> std::string { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(cache.Get("name", [](std::string_view name) { return std::string(name) + "!"; }),
            "name!");
}

}  // namespace
}  // namespace norven
