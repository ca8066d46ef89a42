// What input and the platform family ask of subsystems that are not built yet.
#include "Files/IO/IO_Hooks.h"

IOHooks g_IOHooks;
