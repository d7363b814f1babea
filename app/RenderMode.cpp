#include "app/RenderMode.h"

#include <unistd.h>

#include <cstdio>

#include "app/FrameSink.h"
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
  const TStringList tracks = SoundTrack(options);
  SaverSetting.PlayMusic = false;
  std::unique_ptr<FrameSink> sink =
      options.Video() ? OpenVideo(options.Out, options.VideoFormat, options.Width, options.Height, options.Fps, options.Seconds, tracks)
                      : OpenPngFolder(options.Out);
  DrivenClock clock;
  EventLoop loop(clock);
  HeadlessDisplay display(loop, {{0, 0, options.Width, options.Height}});
  CurrentDisplayScope current(display);
  const bool terminal = isatty(STDERR_FILENO);
  const int64_t frames = int64_t(options.Seconds) * options.Fps;
  {
    TFullscreenForm form(display);
    form.FormShow();
    // A signal ends the rendering after the frame in hand; what was written stays usable.
    bool stopped = false;
    ShutdownHandler onSignal(loop, [&stopped](int) { stopped = true; });
    for (int64_t k = 0; k < frames && !stopped; ++k) {
      RunDriven(loop, clock, uint32_t(k * 1000 / options.Fps));
      sink->Write(form.Window().Surface());
      if (terminal && (k % options.Fps == 0 || k + 1 == frames))
        std::fprintf(stderr, "\rrendering %s: frame %lld of %lld", options.Out.c_str(), (long long)(k + 1),
                     (long long)frames);
    }
    form.Close();
  }
  if (terminal) std::fprintf(stderr, "\n");
  sink->Finish();
}

}  // namespace tarnix
