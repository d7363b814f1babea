/*
 * Checks which result ChangeScreenSaverPassword gives for the folder named in SystemFolder: the
 * parent window's number when the module there is called, -1 when it is not. Each test gets a
 * fresh folder and a reset run state, since SystemFolder and ParentWindow are globals that would
 * otherwise carry over.
 */
#include "show/ScreenSaverPassword.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "package/RunState.h"

namespace tarnix {
namespace {
namespace fs = std::filesystem;

class ChangePasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/tarnix-password-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The ending slash lets the tests append PasswordModuleName directly.
    folder_ = std::string(pattern) + "/";
    ResetRunState();
  }
  void TearDown() override {
    ResetRunState();
    fs::remove_all(folder_);
  }
  std::string folder_;
};

TEST_F(ChangePasswordTest, CallsTheModuleOfTheLibraryFolderForTheParentWindow) {
  fs::copy_file(TARNIX_PASSWORD_MODULE, folder_ + PasswordModuleName);
  SystemFolder = folder_;
  ParentWindow = 1234;
  EXPECT_EQ(ChangeScreenSaverPassword(), 1234);
}

TEST_F(ChangePasswordTest, AModuleInAFolderOthersMayWriteIsNeverLoaded) {
  fs::copy_file(TARNIX_PASSWORD_MODULE, folder_ + PasswordModuleName);
  // The module itself is present, so -1 here comes from the folder's permission alone.
  fs::permissions(folder_, fs::perms::others_write, fs::perm_options::add);
  SystemFolder = folder_;
  ParentWindow = 1234;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ChangeScreenSaverPassword(), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(folder_ + " are not loaded"), std::string::npos);
}

TEST_F(ChangePasswordTest, NoModuleMeansNoCall) {
  SystemFolder = folder_;
  ParentWindow = 1234;
  EXPECT_EQ(ChangeScreenSaverPassword(), -1);
  SystemFolder.clear();  // never falls back to the system's library search
  EXPECT_EQ(ChangeScreenSaverPassword(), -1);
}

}  // namespace
}  // namespace tarnix
