// The main window's focus and message box, and the builtins that reach the window, the
// clipboard and the process.
#include "Files/IO/WindowHelpers.h"

#include "Files/Code/Arguments.h"
#include "Files/Base/Utf8.h"
#include "Files/Code/Value.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/IO/IO.h"
#include "Files/Runner/GameFile.h"
#include "Host/Dialog/Dialog.h"
#include "Host/System/System.h"
#include "Host/Window/Window.h"
#include "Win32/MainWindow.h"

#include <string>

namespace {
const char kDefaultCaption[] = "Made with Lumetra: Kestra";

struct Priority {
    int processClass; // 0 idle, 1 normal, 2 high, 3 real time
    int thread;
};
// Levels -3 to 3.
const Priority kPriorities[] = {{0, -15}, {1, -2}, {1, -1}, {1, 0}, {1, 1}, {2, 2}, {3, 15}};
} // namespace

int32_t Text_ConvertHashNewlines(char* text)
{
    if (!text) return 0;
    if (g_Version2) return Utf8_Length(text);
    return Text_RewriteHashNewlines(text);
}

int32_t Text_RewriteHashNewlines(char* text)
{
    if (!text) return 0;
    const char* read = text;
    char* write = text;
    uint32_t previous = 0;
    int32_t count = 0;
    while (*read) {
        const char* from = read;
        const uint32_t c = Utf8_GetChar(&read);
        if (c == '#' && previous == '\\') {
            write[-1] = '#';
        } else if (c == '#') {
            *write++ = '\n';
            count++;
        } else {
            // The bytes as they were: the text never grows.
            while (from < read) *write++ = *from++;
            count++;
        }
        previous = c;
    }
    *write = 0;
    return count;
}

bool Window_HasFocus()
{
    Host::IWindow* window = Window_Get();
    return window && window->HasFocus();
}

const char* Window_DialogCaption() { return *Window_GetCaption() ? Window_GetCaption() : kDefaultCaption; }

int Platform_MessageBox(const char* text)
{
    int answer = Host::Dialog_MessageBox(text ? text : "", Window_DialogCaption(), Host::MB_OK | Host::MB_TOPMOST);
    IO_Clear();
    return answer;
}

void F_clipboard_has_text(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    Host::IWindow* window = Window_Get();
    ScriptValue_SetBool(result, window && window->ClipboardHasText());
}

void F_clipboard_get_text(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    Host::IWindow* window = Window_Get();
    std::string text = window && window->ClipboardHasText() ? window->ClipboardGetText() : std::string();
    ScriptValue_AssignString(result, text.empty() ? nullptr : text.c_str());
}

void F_clipboard_set_text(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* text = Arg_GetString(args, 0);
    if (Host::IWindow* window = Window_Get()) window->ClipboardSetText(text ? text : "");
}

void F_set_application_title(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* text = Arg_GetString(args, 0);
    if (Host::IWindow* window = Window_Get()) window->SetTitle(text ? text : "");
}

void F_set_program_priority(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    int32_t level = Arg_GetInt32(args, 0);
    if (level < -3 || level > 3) level = 0;
    const Priority& p = kPriorities[level + 3];
    Host::System_SetProgramPriority(p.processClass, p.thread);
}

void F_window_handle(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    Host::IWindow* window = Window_Get();
    ScriptValue_SetUndefined(result);
    result->ptr = window ? window->NativeHandle() : nullptr;
    result->kind = VALUE_PTR;
}

void F_window_device(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetUndefined(result);
    result->ptr = GR_D3D_GetDeviceHandle();
    result->kind = VALUE_PTR;
}
