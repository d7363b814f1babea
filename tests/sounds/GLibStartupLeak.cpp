// GLib, which the media engine's GStreamer is built on, allocates buffers while the library itself
// starts and keeps them to the end of the process; the leak checker is told that they are GLib's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\n"; }
