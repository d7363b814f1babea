#pragma once
#include <array>
#include <span>

#include "transitions/effects/EffectTable.h"

namespace tarnix {

// Each family of effect routines lists its own rows of the table in its own file.
std::span<const EffectRow> PushEffectRows();     // 129..136
std::span<const EffectRow> StripEffectRows();    // 128, 137..142, 146..149
std::span<const EffectRow> ShredEffectRows();    // 143, 153, 164
std::span<const EffectRow> SweepEffectRows();    // 144, 145, 150..152
std::span<const EffectRow> PolygonEffectRows();  // 154..163, 165..167
std::span<const EffectRow> PixelEffectRows();    // 168..172

// Every family, in the order the table takes them.
inline std::array<std::span<const EffectRow>, 6> EffectFamilies() {
  return {PushEffectRows(),  StripEffectRows(),   ShredEffectRows(),
          SweepEffectRows(), PolygonEffectRows(), PixelEffectRows()};
}

}  // namespace tarnix
