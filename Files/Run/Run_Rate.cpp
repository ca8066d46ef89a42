// The rate a frame aims at.
#include "Files/Run/Run_Timing.h"

FrameRate Run_GetFrameRate()
{
    FrameRate rate;
    rate.target = 60;
    rate.refreshMatch = true;
    return rate;
}
