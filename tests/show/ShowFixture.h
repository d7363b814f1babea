#pragma once
// A show on the headless display with a clock the test drives (time moves only once everything
// due has run): run state, settings from INI text,
// picture files in a scratch folder, and a record of every completed transition.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "package/RunState.h"
#include "show/FullscreenForm.h"
#include "tests/base/ScratchFolder.h"
#include "toolkit/gfx/Codecs.h"
#include "toolkit/ui/Clock.h"
#include "toolkit/ui/DrivenRun.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/headless/HeadlessDisplay.h"

namespace tarnix::testing {

struct Shown {
  int32_t Index;
  TShowStyle Style;
  std::string Caption;
  uint32_t At;  // clock ticks at completion
  std::string File;  // the runner's CurrentFile
};

class ShowTest : public ::testing::Test {
 protected:
  explicit ShowTest(std::vector<Rect> monitors = {{0, 0, 320, 240}})
      : config_("XDG_CONFIG_HOME", dir_.Folder() + "config"), loop_(clock_), display_(loop_, std::move(monitors)) {
    ResetRunState();
    RunMode = 3;
    TempFolder = dir_.Folder();
    SetCurrentDisplay(&display_);
  }
  ~ShowTest() override {
    SetCurrentDisplay(nullptr);
    ResetRunState();
  }

  // Reads the settings from INI text (section "Set" and the per-picture sections).
  void Settings(const std::string& ini) {
    SettingsIni = std::make_unique<IniDocument>();
    SettingsIni->LoadFromText(ini);
    ReadSettings();
  }
  // A picture file of one colour; its path.
  std::string PictureFile(const std::string& name, TColor color, int32_t w = 64, int32_t h = 48) {
    Bitmap b(w, h, color);
    const std::string path = dir_.Folder() + name;
    SavePng(b, path);
    return path;
  }
  void Pictures(const std::vector<std::string>& names) {
    static constexpr TColor colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
    SaverSetting.PictureList.clear();
    for (size_t i = 0; i < names.size(); ++i)
      SaverSetting.PictureList.push_back(PictureFile(names[i], colours[i % 5]));
  }

  // Shows the full-screen form and records every completed transition.
  TFullscreenForm& StartShow() {
    form_ = std::make_unique<TFullscreenForm>(display_);
    form_->OnClosed = [this] { closed_ = true; };
    form_->FormShow();
    TTarnixscreen& control = form_->Runner->ShowControl;
    auto inner = control.OnComplete;
    control.OnComplete = [this, inner](TCustomTarnixscreen& sender) {
      shown_.push_back(
          {form_->Runner->CurrentIndex, sender.Style(), sender.CaptionText, clock_.Ticks(), form_->Runner->CurrentFile});
      inner(sender);
    };
    return *form_;
  }
  // Runs the loop until `count` transitions have completed or `limitMs` of clock time passed.
  void RunUntilShown(size_t count, uint32_t limitMs = 600000) {
    RunDriven(loop_, clock_, clock_.Ticks() + limitMs, [&] { return shown_.size() >= count; });
  }
  void RunFor(uint32_t ms) { RunDriven(loop_, clock_, clock_.Ticks() + ms); }
  std::vector<int32_t> ShownIndices() const {
    std::vector<int32_t> indices;
    for (const Shown& s : shown_) indices.push_back(s.Index);
    return indices;
  }
  void Input(const InputEvent& event) {
    loop_.PostInput(form_->Window(), event);
    loop_.ProcessMessages();
  }

  ScratchFolder dir_;
  EnvScope config_;
  DrivenClock clock_;
  EventLoop loop_;
  HeadlessDisplay display_;
  std::unique_ptr<TFullscreenForm> form_;
  std::vector<Shown> shown_;
  bool closed_ = false;
};

}  // namespace tarnix::testing
