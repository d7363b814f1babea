#pragma once

namespace tarnix {

// The vector instructions the pixel kernels may use. Each kernel is compiled for the instructions
// it needs and chosen at run time, so the program runs on any x86-64 processor.
enum class SimdLevel {
  Scalar,
  Ssse3,   // byte shuffles over 16 bytes
  Avx2,    // byte shuffles in both 16-byte halves of 32
  Avx512,  // byte permutes over 64 bytes and byte masks (AVX-512 F, BW and VBMI)
};

// The level in use: the highest the processor has, unless another was chosen.
SimdLevel CurrentSimdLevel();

// Chooses a level the processor supports, for comparing kernels; returns false otherwise.
bool UseSimdLevel(SimdLevel level);

}  // namespace tarnix
