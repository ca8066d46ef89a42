// The builtins of other platforms, registered so that games written for them load here.
#pragma once

// The console, handheld, store and video stubs and the phone tiles ("Zobo..").
void Function_RegisterOtherPlatformStubs();
// The Windows 8 and Windows store tiles, app bar and touch screen ("Zobo..").
void Function_RegisterWin8Uwp();
// The push notifications ("Shaders..").
void Function_RegisterPush();
