// A decoder library that lacks one entry point ("Seek"): the player must refuse it whole.
#include <stdint.h>

extern "C" {
int32_t init(void) { return 1; }
void deinit(void) {}
void Open(const char*, int32_t, void*, void*, void*, void*, void*, void*, void*) {}
void Pause(int32_t) {}
void Restart(void) {}
void Stop(void) {}
void SetPriority(int32_t) {}
void SetOutputDevice(int32_t, const char*) {}
int32_t Play(int32_t, int32_t, uint8_t*) { return 0; }
void Close(void) {}
int32_t GetFrequency(void) { return 0; }
int32_t GetBitrate(void) { return 0; }
int32_t GetLayer(void) { return 0; }
int32_t GetPlayerMode(void) { return 0; }
int32_t GetCurrentPos(void) { return 0; }
int32_t GetLength(void) { return 0; }
void ResetPlayerMode(void) {}
int32_t LastError(void) { return 0; }
}
