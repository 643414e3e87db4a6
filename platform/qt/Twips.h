// Twips, the unit the window's description measures in: fifteen to a pixel at 96 dots per inch.
#pragma once

namespace tavelin::platform {

inline constexpr int kTwipsPerPixel = 15;

}  // namespace tavelin::platform
