#include "app/RenderMode.h"

#include <unistd.h>

#include <chrono>
#include <iostream>

#include "app/FrameSink.h"
#include "app/RenderProgress.h"
#include "music/MusicModule.h"
#include "package/RunState.h"
#include "show/FullscreenForm.h"
#include "toolkit/ui/Clock.h"
#include "toolkit/ui/DrivenRun.h"
#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/ShutdownSignals.h"
#include "toolkit/ui/headless/HeadlessDisplay.h"

namespace tarnix {

namespace {

// The music players run in real time; a rendered show gets the tracks laid as its sound instead.
TStringList SoundTrack(const RenderOptions& options) {
  if (!options.Video() || !SaverSetting.PlayMusic) return {};
  // Tracks shorter than a second are rare: this many cover the video.
  return PlannedTrackOrder(size_t(std::min(options.Seconds + 1, 64)));
}

}  // namespace

void RunRender(const RenderOptions& options) {
  // Folders are read whole before the first frame, and no cache or kept order from another run is used.
  RenderedShow = true;
  const TStringList tracks = SoundTrack(options);
  SaverSetting.PlayMusic = false;
  std::unique_ptr<FrameSink> sink = options.Video() ? OpenVideo(options.Out, options.VideoFormat, options.Width,
                                                               options.Height, options.Fps, options.Seconds, tracks)
                                                   : OpenPngFolder(options.Out);
  DrivenClock clock;
  EventLoop loop(clock);
  HeadlessDisplay display(loop, {{0, 0, options.Width, options.Height}});
  display.SetFrameRate(options.Fps);
  CurrentDisplayScope current(display);
  const int64_t frames = int64_t(options.Seconds) * options.Fps;
  RenderProgress progress(std::cerr, isatty(STDERR_FILENO), options.Out, frames, [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  });
  bool stopped = false;
  {
    TFullscreenForm form(display);
    form.FormShow();
    {
      // A signal ends the rendering after the frame in hand; what was written stays usable.
      ShutdownHandler onSignal(loop, [&stopped](int) { stopped = true; });
      // The window keeps the display's size, so its surface changes only by a paint, and every
      // paint is presented: a frame that none touched is the one before, which the sink need not
      // copy or encode again.
      const auto& window = dynamic_cast<const HeadlessTopWindow&>(form.Window());
      int written = -1;
      for (int64_t k = 0; k < frames && !stopped; ++k) {
        RunDriven(loop, clock, uint32_t(k * 1000 / options.Fps));
        if (window.PresentCount() == written) {
          sink->Repeat();
        } else {
          written = window.PresentCount();
          sink->Write(window.Surface());
        }
        progress.Frame(k + 1);
      }
    }
    // The encoder learns that the frames have ended before the show is taken down, which waits
    // for the decoding of a picture read ahead for a rest the render stops short of.
    progress.EndLine();
    sink->Finish();
    form.Close();
  }
  progress.Finish(stopped);
}

}  // namespace tarnix
