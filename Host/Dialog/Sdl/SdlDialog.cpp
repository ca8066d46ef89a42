// SDL message-box back end; headless processes and tests use the scripted one instead.
#include "Host/Dialog/Dialog.h"
#include "Host/Dialog/Scripted/ScriptedDialog.h"
#include "Host/System/System.h"

#include <SDL.h>
#include <string>

namespace Host {
namespace {
struct Button {
    int id;
    const char* label;
};

int ButtonsFor(unsigned flags, Button* out)
{
    switch (flags & 0xF) {
    case MB_OKCANCEL: out[0] = {IDOK, "OK"}; out[1] = {IDCANCEL, "Cancel"}; return 2;
    case MB_ABORTRETRYIGNORE:
        out[0] = {IDABORT, "Abort"}; out[1] = {IDRETRY, "Retry"}; out[2] = {IDIGNORE, "Ignore"};
        return 3;
    case MB_YESNOCANCEL:
        out[0] = {IDYES, "Yes"}; out[1] = {IDNO, "No"}; out[2] = {IDCANCEL, "Cancel"};
        return 3;
    case MB_YESNO: out[0] = {IDYES, "Yes"}; out[1] = {IDNO, "No"}; return 2;
    case MB_RETRYCANCEL: out[0] = {IDRETRY, "Retry"}; out[1] = {IDCANCEL, "Cancel"}; return 2;
    default: out[0] = {IDOK, "OK"}; return 1;
    }
}
} // namespace

int Dialog_MessageBox(const char* text, const char* title, unsigned flags)
{
    if (ScriptedDialog_Forced() || System_IsHeadless()) return ScriptedDialog_MessageBox(text, title, flags);

    Button buttons[3];
    int count = ButtonsFor(flags, buttons);
    SDL_MessageBoxButtonData data[3];
    for (int i = 0; i < count; i++) data[i] = {0, buttons[i].id, buttons[i].label};
    data[0].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;

    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    if ((flags & 0xF0) == MB_ICONERROR) kind = SDL_MESSAGEBOX_ERROR;
    else if ((flags & 0xF0) == MB_ICONWARNING) kind = SDL_MESSAGEBOX_WARNING;

    SDL_MessageBoxData box{kind, nullptr, title ? title : "", text ? text : "", count, data, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) {
        // No display to show it on: answer as a headless run would.
        return ScriptedDialog_MessageBox(text, title, flags);
    }
    return pressed;
}

std::optional<std::string> Dialog_OpenFile(const char* filterDescription, const char*, bool)
{
    if (ScriptedDialog_Forced() || System_IsHeadless()) return ScriptedDialog_OpenFile(filterDescription);
    return std::nullopt;
}

int Dialog_ButtonBox(const char* text, const char* title, const DialogButton* buttons, int count, unsigned flags)
{
    int first = count > 0 ? buttons[0].id : -1;
    std::string labels;
    for (int i = 0; i < count; i++) {
        if (i) labels += '|';
        labels += buttons[i].label;
    }
    if (ScriptedDialog_Forced() || System_IsHeadless() || count <= 0 || count > 8)
        return ScriptedDialog_ButtonBox(text, title, first, labels.c_str());

    SDL_MessageBoxButtonData data[8];
    for (int i = 0; i < count; i++) data[i] = {0, buttons[i].id, buttons[i].label};
    data[0].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;

    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    if ((flags & 0xF0) == MB_ICONERROR) kind = SDL_MESSAGEBOX_ERROR;
    else if ((flags & 0xF0) == MB_ICONWARNING) kind = SDL_MESSAGEBOX_WARNING;

    SDL_MessageBoxData box{kind, nullptr, title ? title : "", text ? text : "", count, data, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return ScriptedDialog_ButtonBox(text, title, first, labels.c_str());
    return pressed;
}

} // namespace Host
