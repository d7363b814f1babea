#include "transitions/effects/EffectTable.h"

namespace tarnix {

// The routines of styles 128..172 are registered here as their families are written.
const std::array<TEffect, 173> EffectTable{};

}  // namespace tarnix
