#pragma once

namespace tarnix {

// The processors this process may run on, at least 1 (taskset and container limits narrow them).
unsigned UsableProcessors();

}  // namespace tarnix
