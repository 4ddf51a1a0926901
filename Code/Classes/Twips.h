// Window positions and sizes are kept in twips, as the layout rules and the saved window states
// of this program always counted them; Qt places widgets in logical pixels. At 96 dpi one logical
// pixel is 15 twips. This is the one conversion between the two: the layout manager, the form
// state and the control library all go through it, so a size written by one is read back
// unchanged by another.
#pragma once

namespace Twips {

inline constexpr int PerPixel = 15;

// To the nearest pixel (7 twips are 0 pixels, 8 are 1; 15 is odd, so there is never a tie).
int ToPixels(int twips);
int FromPixels(int pixels);

} // namespace Twips
