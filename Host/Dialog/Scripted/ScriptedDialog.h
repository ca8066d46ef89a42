// Scripted dialog back end, shared by the dispatcher and the SDL back end's fallback.
#pragma once

#include "Host/Dialog/Dialog.h"

#include <optional>
#include <string>

namespace Host {
int ScriptedDialog_MessageBox(const char* text, const char* title, unsigned flags);
int ScriptedDialog_ButtonBox(const char* text, const char* title, int firstButton, const char* buttons = "");
bool ScriptedDialog_Forced();
DialogAnswer ScriptedDialog_Run(const DialogRequest& request);
void ScriptedDialog_OpenModeless(const DialogRequest& request);
std::optional<DialogAnswer> ScriptedDialog_PollModeless();
void ScriptedDialog_CloseModeless();
std::optional<std::string> ScriptedDialog_ChooseFile(const FileChooser& request);
} // namespace Host
