// Host dialogs: modal message boxes in the runtime's terms (button sets and answers as
// the Windows message box numbers them). Back ends: SDL message boxes, and a scripted one
// that answers from a queue given in advance (tests, headless runs).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

namespace Host {

// Button sets and flags.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_TOPMOST = 0x40000,
};

// Answers.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Shows a modal message box and returns the answer. With the scripted back end the next
// queued answer is returned (the first button when the queue is empty) and the box is
// recorded instead of shown.
int Dialog_MessageBox(const char* text, const char* title, unsigned flags);

// A modal box with buttons of the caller's own (the error dialog's Abort, Ignore, Copy,
// Clear). Returns the pressed button's id, or -1 when the box was closed without one.
// The scripted back end answers with the next queued answer, or the first button's id.
struct DialogButton {
    int id;
    const char* label;
};
int Dialog_ButtonBox(const char* text, const char* title, const DialogButton* buttons, int count, unsigned flags);

// An open-file chooser with one filter (description and pattern); the chosen path in
// UTF-8, or nothing when the player cancelled. SDL has no chooser and always cancels;
// the scripted back end answers with the next queued path (none queued: Cancel).
std::optional<std::string> Dialog_OpenFile(const char* filterDescription, const char* pattern, bool mustExist);

// Scripted back end: used whenever the process is headless, or after this call.
void Dialog_UseScripted(std::initializer_list<int> answers);
void Dialog_QueueAnswer(int answer);
// The next file chooser's answer; an empty path cancels it.
void Dialog_QueueFile(const char* path);
// The number of boxes the scripted back end has answered, and the last one's texts.
int Dialog_ScriptedCount();
const char* Dialog_LastText();
const char* Dialog_LastTitle();
// The last button box's button labels, joined by '|'.
const char* Dialog_LastButtons();
void Dialog_ResetScripted();

} // namespace Host
