#pragma once
#include <string>

#include "package/SaverSetting.h"

namespace tarnix {

// Fills `list` from one list section of SettingsIni, in file order: entries whose flag reads false are left
// out; "(Resource) " and "(External) " entries are extracted into TempFolder and not listed.
void BuildMediaList(const std::string& section, TStringList& list);

// Shuffles PictureList, FlashList, VideoList and WebList whose sequence setting is 2.
void ShuffleLists();

// A random permutation of `list` drawn from the clock-seeded process generator.
void ShuffleList(TStringList& list);

// Turns a list entry or a path setting into a usable file, folder or address; `entry` is rewritten to the
// path to use. True when it can be used.
bool ResolveMediaPath(std::string& entry);

// Writes the bitwise complement of every byte of `source` to a new file at `target` (see
// WriteNewFile). Raises TPackageError when the source cannot be read or the target not written.
void UnscrambleToFile(const std::string& source, const std::string& target);

}  // namespace tarnix
