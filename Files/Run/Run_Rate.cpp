// The rate a frame aims at while the rooms are not in: 60, refresh matching allowed.
#include "Files/Run/Run_Timing.h"

FrameRate Run_GetFrameRate() { return FrameRate(); }
