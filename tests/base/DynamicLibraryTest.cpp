/*
 * Checks loading a shared library, looking up its functions and handing the handle over by a move,
 * using the C math library as a subject with a known result.
 */
#include "toolkit/base/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <utility>

namespace tarnix {
namespace {

TEST(DynamicLibrary, FindsEntryPointsOfALoadedLibrary) {
  DynamicLibrary math("libm.so.6");
  ASSERT_TRUE(math.Loaded()) << math.Error();
  auto cosine = math.Function<double (*)(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(math.Symbol("no_such_entry_point"), nullptr);

  DynamicLibrary moved = std::move(math);
  EXPECT_TRUE(moved.Loaded());
  // The source must give up the library, so that only one object owns the handle.
  EXPECT_FALSE(math.Loaded());
}

TEST(DynamicLibrary, MissingLibraryReportsWhy) {
  DynamicLibrary missing("/nonexistent/libnothing.so");
  EXPECT_FALSE(missing.Loaded());
  EXPECT_FALSE(missing.Error().empty());
  EXPECT_EQ(missing.Symbol("x"), nullptr);
}

}  // namespace
}  // namespace tarnix
