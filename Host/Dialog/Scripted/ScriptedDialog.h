// Scripted dialog back end, shared by the dispatcher and the SDL back end's fallback.
#pragma once

namespace Host {
int ScriptedDialog_MessageBox(const char* text, const char* title, unsigned flags);
int ScriptedDialog_ButtonBox(const char* text, const char* title, int firstButton, const char* buttons = "");
bool ScriptedDialog_Forced();
} // namespace Host
