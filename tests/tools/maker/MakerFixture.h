#pragma once
// A temporary folder with a fake runtime and a few pictures, and a saver read back through the
// runtime's own package reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "toolkit/base/Geometry.h"

namespace tarnix::testing {

// What a saver carries: its settings file without the index of blocks, which moves with the
// runtime's size, and every embedded file by its index key.
struct SaverContents {
  std::string settings;
  std::map<std::string, std::string> files;
};

class MakerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string P(const std::string& name) const { return (root_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes);
  void Jpeg(const std::string& name, TColor colour, int32_t width = 48, int32_t height = 32);
  SaverContents Contents(const std::string& saver);

  std::filesystem::path root_;
};

}  // namespace tarnix::testing
