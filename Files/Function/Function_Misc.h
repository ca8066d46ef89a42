// The "Misc.." builtin family: events, alarms, game speed, variables by name, extension
// options and debugging, with the date, external-call, GIF, window and clipboard rows.
#pragma once

void Function_RegisterMisc();
