#pragma once
#include <mutex>

namespace tarnix {

// Held by every call that may run a decoding library that does not promise to run on two threads
// at once: the loader registry reads one file at a time, whatever the thread. gdk-pixbuf runs only
// loaders that declare themselves thread-safe, but the libraries behind some of them do not
// promise it: librsvg leaves libxml2's parser initialisation to the program (its release notes ask
// multithreaded programs to report trouble), libheif's header does not say whether its global
// set-up may run on two threads at once, and libavif's and libwebp's documentation say nothing of
// threads sharing the library. Which loader takes a file is only known by asking the registry,
// which already runs it, so every call that may run a loader holds this lock, and so does the
// WebP decoder. JPEG (libjpeg keeps all its state in the decompress object) and GIF (giflib 5 is
// re-entrant) decode outside it, on as many threads as their callers use.
std::mutex& LoaderLock();

}  // namespace tarnix
