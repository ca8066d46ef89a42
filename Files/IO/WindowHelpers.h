// Services on the main window and the process: focus, the program's top-most message
// box, and the clipboard, title, priority and handle builtins that the misc family
// registers.
#pragma once

#include <cstdint>

struct ScriptValue;
class CInstance;

// True when the main window has the keyboard focus.
bool Window_HasFocus();
// The caption of message boxes and dialogs: the one window_set_caption keeps, or the
// default until one is set.
const char* Window_DialogCaption();
// A top-most box with OK only, titled with the window caption; the keys used in it do
// not reach the game.
int Platform_MessageBox(const char* text);
// The old convention in which "#" starts a line: without version-2 data the text is
// rewritten in place, each "#" a line feed and a backslash before "#" a plain "#". The
// number of characters (code points) of the result; 0 for null.
int32_t Text_ConvertHashNewlines(char* text);
// The same rewrite in every version: the legacy actions keep the old convention.
int32_t Text_RewriteHashNewlines(char* text);

void F_clipboard_has_text(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_clipboard_get_text(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_clipboard_set_text(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_set_application_title(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_set_program_priority(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_window_handle(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_window_device(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
