#pragma once
#include <cstdint>
#include <string>

namespace tarnix {

// The caption of a picture that the "captions" section does not name, by "CaptionSource": 0 its
// file name without extension; 1 the day the photograph was taken, as the user's locale writes a
// date; 2 the photograph's own title. A photograph that does not tell gets its file name.
std::string PhotoCaption(const std::string& file, uint8_t source);

}  // namespace tarnix
