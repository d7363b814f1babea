#pragma once
// A temporary folder with a fake runtime and a few pictures, and a saver read back through the
// runtime's own package reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "toolkit/base/Geometry.h"
#include "tools/maker/MakerProject.h"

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
  // Writes a saver with tarnix-build's own code from its command-line `args`, on the fake runtime.
  void Build(std::vector<std::string> args);

  std::filesystem::path root_;
};

// The fixture with a project on the fake runtime.
class MakerProjectFixture : public MakerFixture {
 protected:
  void SetUp() override {
    MakerFixture::SetUp();
    project_.SetRuntimePath(P("runtime"));
  }

  MakerProject project_;
};

}  // namespace tarnix::testing
