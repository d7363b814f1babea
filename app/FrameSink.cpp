#include "app/FrameSink.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/FramePipe.h"
#include "app/PngEncoderPool.h"
#include "toolkit/base/Processors.h"

extern char** environ;

namespace tarnix {

namespace {

// Frames are numbered as they arrive and encoded on a worker per processor.
class PngFolder final : public FrameSink {
 public:
  explicit PngFolder(std::string folder) : folder_(std::move(folder)), encoders_(UsableProcessors()) {
    std::filesystem::create_directories(folder_);
    if (folder_.back() != '/') folder_ += '/';
  }
  void Write(const Bitmap& frame) override {
    encoders_.Save(frame, NextName());
  }
  void Repeat() override { encoders_.SaveAgain(NextName()); }
  void Finish() override { encoders_.Finish(); }

 private:
  std::string NextName() {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06u.png", count_++);
    return folder_ + name;
  }
  std::string folder_;
  unsigned count_ = 0;
  PngEncoderPool encoders_;
};

// The encoder of each container: H.264 where it fits, VP9 in WebM, a GIF with a palette made for
// the show. The H.264 and VP9 colour formats want even sizes.
std::vector<const char*> CodecArguments(const std::string& format) {
  if (format == "gif") return {"-vf", "split[a][b];[a]palettegen[p];[b][p]paletteuse"};
  if (format == "webm")
    return {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8",
            "-row-mt", "1", "-b:v", "0", "-crf", "32", "-pix_fmt", "yuv420p"};
  return {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"};
}

class Video final : public FrameSink {
 public:
  Video(const std::string& file, const std::string& format, int32_t width, int32_t height, int32_t fps,
        int32_t seconds, const TStringList& tracks) {
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                                     "-f", "rawvideo", "-pixel_format", "bgr24",
                                     "-video_size", std::to_string(width) + "x" + std::to_string(height),
                                     "-framerate", std::to_string(fps), "-i", "-"};
    // A GIF has no sound.
    const bool sound = !tracks.empty() && format != "gif";
    if (sound) {
      std::string graph;
      for (size_t i = 0; i < tracks.size(); ++i) {
        args.insert(args.end(), {"-i", tracks[i]});
        // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "[" + std::string.
        graph.append("[").append(std::to_string(i + 1)).append(":a]");
      }
      graph += "concat=n=" + std::to_string(tracks.size()) + ":v=0:a=1[music]";
      args.insert(args.end(), {"-filter_complex", graph, "-map", "0:v", "-map", "[music]", "-c:a",
                               format == "webm" ? "libopus" : "aac"});
    }
    for (const char* a : CodecArguments(format)) args.emplace_back(a);
    args.insert(args.end(), {"-t", std::to_string(seconds), file});
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("cannot start ffmpeg: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[0]);
    if (spawned != 0) {
      close(pipeFds[1]);
      throw std::runtime_error("cannot start ffmpeg (is it installed?)");
    }
    fd_ = pipeFds[1];
    // 1 MiB (what the system grants any user) lets ffmpeg take a frame in few reads. Larger pipes
    // render slower: the reader copies all that waits under the pipe's lock, and the writer spins
    // on that lock meanwhile, taking a processor from the encoder. A refusal only costs more waits.
    fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
    // A video writer that ends early must show as a failure, not end this process.
    signal(SIGPIPE, SIG_IGN);
    try {
      frames_ = std::make_unique<FramePipe>(fd_, width, height);
    } catch (...) {
      close(fd_);
      waitpid(pid_, nullptr, 0);
      throw;
    }
  }
  ~Video() override {
    // The writer stops first: it may be blocked on the pipe until ffmpeg has taken a frame.
    frames_.reset();
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  void Write(const Bitmap& frame) override { frames_->Write(frame); }
  void Repeat() override { frames_->Repeat(); }
  void Finish() override {
    frames_->Finish();
    close(fd_);
    fd_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("ffmpeg could not write the video");
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::unique_ptr<FramePipe> frames_;
};

}  // namespace

std::unique_ptr<FrameSink> OpenPngFolder(const std::string& folder) { return std::make_unique<PngFolder>(folder); }

std::unique_ptr<FrameSink> OpenVideo(const std::string& file, const std::string& format, int32_t width,
                                     int32_t height, int32_t fps, int32_t seconds, const TStringList& tracks) {
  return std::make_unique<Video>(file, format, width, height, fps, seconds, tracks);
}

}  // namespace tarnix
