#pragma once
// The kernel tests run once at each SIMD level, named after it.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/gfx/SimdLevel.h"

namespace tarnix::testing {

inline const auto kEverySimdLevel =
    ::testing::Values(SimdLevel::Scalar, SimdLevel::Ssse3, SimdLevel::Avx2, SimdLevel::Avx512);

// A test suite that runs at the level of its parameter, skipped where the processor lacks it.
class AtSimdLevel : public ::testing::TestWithParam<SimdLevel> {
 protected:
  void SetUp() override {
    before_ = CurrentSimdLevel();
    if (!UseSimdLevel(GetParam())) GTEST_SKIP() << "not supported by this processor";
  }
  void TearDown() override { UseSimdLevel(before_); }

 private:
  SimdLevel before_ = SimdLevel::Scalar;
};

inline std::string SimdLevelName(const ::testing::TestParamInfo<SimdLevel>& info) {
  switch (info.param) {
    case SimdLevel::Scalar: return "Scalar";
    case SimdLevel::Ssse3: return "Ssse3";
    case SimdLevel::Avx2: return "Avx2";
    case SimdLevel::Avx512: return "Avx512";
  }
  return "Unknown";
}

}  // namespace tarnix::testing
