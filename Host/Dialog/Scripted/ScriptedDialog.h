// Scripted dialog back end, shared by the dispatcher and the SDL back end's fallback.
#pragma once

#include <optional>
#include <string>

namespace Host {
int ScriptedDialog_MessageBox(const char* text, const char* title, unsigned flags);
int ScriptedDialog_ButtonBox(const char* text, const char* title, int firstButton, const char* buttons = "");
bool ScriptedDialog_Forced();
std::optional<std::string> ScriptedDialog_OpenFile(const char* filterDescription);
} // namespace Host
