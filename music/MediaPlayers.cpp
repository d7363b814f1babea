/*
 * Puts a media engine's state and millisecond clock into the terms PollPlayers compares to decide
 * whether a track has ended. Each player owns its engine and keeps no reading, so two queries in
 * one poll can differ. Only TMciPlayer passes on an end notification; polling alone finds the web
 * players finished.
 */
#include "music/MediaPlayers.h"

#include <algorithm>

namespace tarnix {

TMciPlayer::TMciPlayer(EventLoop& loop, std::function<void()> notify) : engine_(loop) {
  engine_.SetOnEnd(std::move(notify));
}

void TMciPlayer::Open() { engine_.OpenFile(FileName); }
void TMciPlayer::Play() { engine_.Play(); }
void TMciPlayer::Stop() { engine_.Stop(); }
void TMciPlayer::Close() { engine_.Close(); }

TMciPlayer::TMPModes TMciPlayer::Mode() {
  switch (engine_.GetState()) {
    case MediaEngine::State::Closed:
      return TMPModes::mpNotReady;
    case MediaEngine::State::Playing:
      return TMPModes::mpPlaying;
    // Every state but Closed and Playing counts as stopped, which PollPlayers takes as the track's
    // end.
    default:
      return TMPModes::mpStopped;
  }
}

int64_t TMciPlayer::Position() { return engine_.PositionMs(); }
int64_t TMciPlayer::Length() { return engine_.LengthMs(); }

double TMediaPlayer2::Duration() { return double(engine_.LengthMs()) / 1000.0; }
double TMediaPlayer2::CurrentPosition() { return double(engine_.PositionMs()) / 1000.0; }
bool TMediaPlayer2::Streaming() { return engine_.GetState() == MediaEngine::State::Playing; }
int32_t TMediaPlayer2::PlayState() { return Streaming() ? 3 : 0; }

// Capped at 2147483647 ms, about 24.8 days, because a wrapped negative position would read as not
// started.
int32_t TRealAudio::GetPosition() { return int32_t(std::min<int64_t>(engine_.PositionMs(), INT32_MAX)); }

int32_t TRealAudio::GetPlayState() {
  switch (engine_.GetState()) {
    case MediaEngine::State::Playing:
      // Playing once the position moves; until then the address is still being contacted.
      return engine_.PositionMs() > 0 ? 3 : 1;
    default:
      return 0;
  }
}

int32_t TRealAudio::GetLength() { return int32_t(std::min<int64_t>(engine_.LengthMs(), INT32_MAX)); }

}  // namespace tarnix
