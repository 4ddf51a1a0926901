// The twip conversion (see Twips.h).
#include "Twips.h"

namespace Twips {

int ToPixels(int twips)
{
    // Integer rounding, so no value of the 32-bit range goes through a floating point detour.
    const int half = PerPixel / 2;
    return twips >= 0 ? (twips + half) / PerPixel : -((-twips + half) / PerPixel);
}

int FromPixels(int pixels)
{
    return pixels * PerPixel;
}

} // namespace Twips
