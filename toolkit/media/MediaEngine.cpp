/*
 * Plays one medium at a time through a GStreamer playbin and turns its bus messages into a small
 * state machine. Start builds the pipeline for both files and addresses; OpenFile then waits for
 * it to preroll, while PlayAddress goes straight on to Play. ReadBus is where end and error
 * messages change state_, and it runs from the timer as well as from the state and position
 * queries. An end noticed by a query is therefore only marked in endPending_, and the next timer
 * tick calls the handler.
 */
#include "toolkit/media/MediaEngine.h"

#include <gst/gst.h>

#include <mutex>

#include "toolkit/ui/EventLoop.h"
#include "toolkit/ui/Timer.h"

namespace tarnix {

namespace {

// Why a file does not open, as far as the engine can tell: it cannot tell these cases apart.
constexpr const char* kCannotOpen = "it is missing or damaged, no installed plugin reads it, or there is no sound output";

constexpr uint32_t kBusInterval = 50;              // ms between two looks at the bus
constexpr GstClockTime kOpenTimeout = 5 * GST_SECOND;  // a local file is ready long before this
constexpr int kPlayAudioOnly = 0x02;              // playbin's "audio" flag alone: no video, no subtitles

std::mutex sinkMutex;
// Callers hold sinkMutex while they use the returned reference.
std::string& AudioSinkName() {
  static std::string name;
  return name;
}

void InitialiseGStreamer() {
  // Initialisation runs once per process and its result is kept: after a failure every later
  // engine raises MediaError without another attempt.
  static const bool ready = [] {
    GError* error = nullptr;
    const bool ok = gst_init_check(nullptr, nullptr, &error);
    if (error) g_error_free(error);
    return ok;
  }();
  if (!ready) throw MediaError("the media system cannot start");
}

GstElement* Pipeline(void* p) { return static_cast<GstElement*>(p); }

}  // namespace

void MediaEngine::SetAudioSink(const std::string& factoryName) {
  std::lock_guard lock(sinkMutex);
  AudioSinkName() = factoryName;
}

MediaEngine::MediaEngine(EventLoop& loop) : loop_(loop) {
  InitialiseGStreamer();
  busTimer_ = std::make_unique<Timer>(loop_, [this] { OnBusTimer(); }, kBusInterval, false);
}

MediaEngine::~MediaEngine() { Close(); }

// Whatever was open is closed first, so a throw from here leaves the engine Closed.
void MediaEngine::Start(const std::string& uri) {
  Close();
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  if (!playbin) throw MediaError("no playbin element");
  g_object_set(playbin, "uri", uri.c_str(), "flags", kPlayAudioOnly, nullptr);
  std::string sinkName;
  {
    std::lock_guard lock(sinkMutex);
    sinkName = AudioSinkName();
  }
  if (!sinkName.empty()) {
    if (GstElement* sink = gst_element_factory_make(sinkName.c_str(), nullptr)) {
      // With sync off the sink does not pace buffers by the clock. The property is looked up first
      // because not every element has it, and GObject warns about setting an unknown one.
      if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync")) g_object_set(sink, "sync", FALSE, nullptr);
      g_object_set(playbin, "audio-sink", sink, nullptr);  // takes the floating reference
    }
  }
  pipeline_ = playbin;
  endedLength_ = 0;
  endPending_ = false;
  state_ = State::Stopped;
  busTimer_->SetEnabled(true);
}

void MediaEngine::OpenFile(const std::string& path) {
  GError* error = nullptr;
  gchar* uri = gst_filename_to_uri(path.c_str(), &error);
  if (error) g_error_free(error);
  // Thrown before Start, so a name that gives no URI leaves the current medium open.
  if (!uri) throw MediaError("not a file name: " + path);
  const std::string text(uri);
  g_free(uri);
  Start(text);
  // Prerolled means decodable and bound to an output: what a media device checks when it opens.
  GstElement* p = Pipeline(pipeline_);
  GstState current = GST_STATE_NULL;
  // PAUSED is usually reached asynchronously, so the second call waits for it, up to kOpenTimeout;
  // a timeout counts as a failure, like any result but SUCCESS.
  if (gst_element_set_state(p, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE ||
      gst_element_get_state(p, &current, nullptr, kOpenTimeout) != GST_STATE_CHANGE_SUCCESS ||
      current != GST_STATE_PAUSED) {
    Close();
    throw MediaError(kCannotOpen);
  }
  // Picks up an error posted during preroll, which sets Failed although PAUSED was reached.
  ReadBus();
  if (state_ == State::Failed) {
    Close();
    throw MediaError(kCannotOpen);
  }
}

void MediaEngine::PlayAddress(const std::string& address) {
  Start(address);
  Play();
}

void MediaEngine::Play() {
  if (!pipeline_) return;
  if (state_ == State::Ended) {
    // From the start again, as a media device plays a medium that has ended.
    gst_element_seek_simple(Pipeline(pipeline_), GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
    // Drops an end not yet reported, so that the handler is not called for the run that this
    // replay replaces.
    endPending_ = false;
  }
  if (gst_element_set_state(Pipeline(pipeline_), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    state_ = State::Failed;
    return;
  }
  state_ = State::Playing;
  // OnBusTimer switched the timer off at the end of the last run; without this a replay would
  // never report its own end.
  busTimer_->SetEnabled(true);
}

void MediaEngine::Stop() {
  if (!pipeline_ || state_ != State::Playing) return;
  gst_element_set_state(Pipeline(pipeline_), GST_STATE_PAUSED);
  state_ = State::Stopped;
}

void MediaEngine::Close() {
  if (busTimer_) busTimer_->SetEnabled(false);
  if (pipeline_) {
    // GStreamer requires an element to be in the NULL state before its last reference goes; this
    // also stops its streaming threads.
    gst_element_set_state(Pipeline(pipeline_), GST_STATE_NULL);
    gst_object_unref(Pipeline(pipeline_));
  }
  pipeline_ = nullptr;
  state_ = State::Closed;
  endPending_ = false;
}

void MediaEngine::ReadBus() {
  if (!pipeline_) return;
  GstBus* bus = gst_element_get_bus(Pipeline(pipeline_));
  // Popping never blocks: it returns null once the bus is empty. Each message and the bus itself
  // come with a reference that is released here.
  while (GstMessage* message = gst_bus_pop(bus)) {
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_EOS:
        if (state_ == State::Playing) {
          // The length is saved now for PositionMs and LengthMs to report after the end. If the
          // duration is unknown, the position reached stands in for it.
          endedLength_ = LengthMs();
          if (endedLength_ == 0) {
            gint64 position = 0;
            if (gst_element_query_position(Pipeline(pipeline_), GST_FORMAT_TIME, &position)) endedLength_ = position / GST_MSECOND;
          }
          state_ = State::Ended;
          endPending_ = true;
        }
        break;
      case GST_MESSAGE_ERROR:
        state_ = State::Failed;
        break;
      default:
        break;
    }
    gst_message_unref(message);
  }
  gst_object_unref(bus);
}

void MediaEngine::OnBusTimer() {
  ReadBus();
  if (endPending_) {
    // The flag and the timer are settled before the handler runs, since it may start playback
    // again, which needs the timer on, or destroy the engine.
    endPending_ = false;
    busTimer_->SetEnabled(false);
    if (onEnd_) {
      // A local copy, because the handler may replace onEnd_ or destroy it along with the engine
      // while it is still running.
      const std::function<void()> onEnd = onEnd_;
      onEnd();  // may destroy this engine: nothing follows
    }
  }
}

MediaEngine::State MediaEngine::GetState() {
  ReadBus();
  return state_;
}

int64_t MediaEngine::PositionMs() {
  ReadBus();
  if (!pipeline_) return 0;
  if (state_ == State::Ended) return endedLength_;
  gint64 position = 0;
  return gst_element_query_position(Pipeline(pipeline_), GST_FORMAT_TIME, &position) && position > 0
             ? position / GST_MSECOND
             : 0;
}

// ReadBus calls this on end of stream, so reading the bus from here would re-enter it. GStreamer
// answers in nanoseconds: 3,500,000,000 becomes 3500.
int64_t MediaEngine::LengthMs() {
  if (!pipeline_) return 0;
  if (state_ == State::Ended && endedLength_ > 0) return endedLength_;
  gint64 length = 0;
  return gst_element_query_duration(Pipeline(pipeline_), GST_FORMAT_TIME, &length) && length > 0 ? length / GST_MSECOND
                                                                                                  : 0;
}

}  // namespace tarnix
