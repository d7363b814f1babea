#pragma once
// The call contract of the MP3 decoder library libmpegdll.so: plain C entry points, looked up by
// name at run time. Every entry point records the outcome of its call, read back through LastError
// (0 = no error, else one of the MpegDllError codes). Positions and lengths are milliseconds.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum MpegDllError {
  MPEGDLL_OK = 0,
  MPEGDLL_INTERNAL_ERROR = 1,   // the library could not do its own work (memory, thread, not set up)
  MPEGDLL_INCORRECT_MODE = 2,   // the call does not fit the player's mode (e.g. "Stop" before "Play")
  MPEGDLL_INPUT_ERROR = 3,      // the file cannot be opened or holds no MP3 sound
  MPEGDLL_NOT_SEEKABLE = 4,     // a position that the stream cannot be set to
  MPEGDLL_OUTPUT_FAILURE = 5,   // the sound output or the PCM file cannot be opened or written
};

// What GetPlayerMode answers.
enum MpegDllMode {
  MPEGDLL_MODE_CLOSED = 0,   // no stream open
  MPEGDLL_MODE_STOPPED = 1,  // a stream is open and not playing
  MPEGDLL_MODE_PAUSED = 2,
  MPEGDLL_MODE_PLAYING = 3,
  MPEGDLL_MODE_ENDED = 4,    // playback stopped by itself (see "Play")
};

// SetOutputDevice codes.
enum MpegDllDevice { MPEGDLL_DEVICE_DEFAULT = 0, MPEGDLL_DEVICE_PCM_FILE = 2 };

// The callback slots and context of a stream input; this library reads files only.
typedef void* MpegDllCallback;

// Non-zero when the library is ready.
typedef int32_t (*MpegDllInit)(void);
// Stops playback, closes the stream and the output; "init" makes the library ready again.
typedef void (*MpegDllDeinit)(void);
// Opens an MP3 file (name at most 511 bytes); a second "Open" closes the first stream. A non-zero
// stream flag asks for the callback input, which this library does not offer (error 3).
typedef void (*MpegDllOpen)(const char* fileName, int32_t fromStream, MpegDllCallback onOpen,
                            MpegDllCallback onClose, MpegDllCallback onRestart, MpegDllCallback onGetSize,
                            MpegDllCallback onSeek, MpegDllCallback onRead, void* context);
// 0 pauses, 1 continues.
typedef void (*MpegDllPause)(int32_t resume);
// Plays the open stream again from its start position, with the flag of the last "Play".
typedef void (*MpegDllRestart)(void);
typedef void (*MpegDllStop)(void);
// A thread-priority value (-15 idle ... 0 normal ... 15 time-critical); the playback thread takes
// the nearest scheduling niceness the system allows.
typedef void (*MpegDllSetPriority)(int32_t priority);
// Device code 0: the system's default sound output; 2: raw PCM (16-bit signed, interleaved,
// native byte order) written to the named file (at most 259 bytes).
typedef void (*MpegDllSetOutputDevice)(int32_t device, const char* fileName);
// Starts playback on a thread of the library from startMs up to endMs (0: the end). Returns 0 when
// started. *ended is set to 1 from that thread when playback stops by itself: at the end (or endMs),
// where a damaged stream stops decoding, or when the output refuses the sound. Once any later call
// returns, that thread writes it no more.
typedef int32_t (*MpegDllPlay)(int32_t startMs, int32_t endMs, uint8_t* ended);
typedef void (*MpegDllClose)(void);
typedef int32_t (*MpegDllGetFrequency)(void);     // sampling rate in Hz
typedef int32_t (*MpegDllGetBitrate)(void);       // kbit/s of the current frame
typedef int32_t (*MpegDllGetLayer)(void);         // 1, 2 or 3
typedef int32_t (*MpegDllGetPlayerMode)(void);    // an MpegDllMode
typedef int32_t (*MpegDllGetCurrentPos)(void);    // ms from the start of the stream
typedef int32_t (*MpegDllGetLength)(void);        // ms
typedef void (*MpegDllResetPlayerMode)(void);     // an ended stream counts as stopped again
// While not playing; a position before the start or past the end of the stream is error 4.
typedef void (*MpegDllSeek)(int32_t positionMs);
typedef int32_t (*MpegDllLastError)(void);

#ifdef __cplusplus
}
#endif
