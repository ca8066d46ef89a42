// The input layer's entries as the window procedure and the frame loop call them.
#include "Files/IO/IO_Hooks.h"

IOHooks g_IOHooks;
