// Host dialogs: message boxes in the runtime's terms (button sets and answers as the
// Windows message box numbers them), the runtime's own dialogs (a line of text, a
// question, a message, a login), modal or open beside the game, and the file choosers.
// Back ends: SDL (system message boxes; the other dialogs drawn in windows of their own),
// and a scripted one that answers from queues given in advance (tests, headless runs).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// ---- the runtime's own dialogs ----

enum class DialogKind { Input, Question, Message, Login };

struct DialogRequest {
    DialogKind kind = DialogKind::Message;
    std::string caption;  // the title; a login's is "Login"
    std::string prompt;   // the prompt, question or message (none for a login)
    std::string text;     // the default answer, or a login's default user name
    std::string password; // a login's default password
};

struct DialogAnswer {
    bool ok = false;      // OK or Yes; false for Cancel or No
    std::string text;     // the answer, or a login's user name
    std::string password; // a login's password
};

// Shows the dialog and returns once the player has closed it. The scripted back end
// answers an input query or a login with the next queued input (none queued: Cancel),
// and a question or a message with the next queued answer (IDYES or IDOK when none).
DialogAnswer Dialog_Run(const DialogRequest& request);
// Opens the dialog beside the game, without waiting; one is open at a time, and opening
// another closes it unanswered. The main loop's message pump drives it; once the player
// has closed it, Dialog_PollModeless gives the answer (once). The scripted back end
// answers at the first poll, as Dialog_Run would.
void Dialog_OpenModeless(const DialogRequest& request);
std::optional<DialogAnswer> Dialog_PollModeless();
// Closes the open dialog unanswered (the run ends).
void Dialog_CloseModeless();

// ---- file choosers ----

struct FileChooser {
    bool save = false;
    // Pairs of a description and its patterns ("*.png;*.jpg"), the first one shown.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string fileName;         // proposed name
    std::string folder;           // where it starts; empty: the current folder
    std::string title;            // empty: "Open" or "Save As"
    std::string defaultExtension; // added to a saved name typed without one
    bool mustExist = false;       // open: only an existing file is taken
    bool confirmOverwrite = false; // save: replacing a file is asked first
};

// The chosen path in UTF-8, or nothing when the player cancelled. The scripted back end
// answers with the next queued path (none queued, or an empty one: Cancel).
std::optional<std::string> Dialog_ChooseFile(const FileChooser& request);

// ---- the scripted back end ----

// Used whenever the process is headless, or after this call.
void Dialog_UseScripted(std::initializer_list<int> answers);
void Dialog_QueueAnswer(int answer);
// The next file chooser's answer; an empty path cancels it.
void Dialog_QueueFile(const char* path);
// The next input query's or login's answer.
void Dialog_QueueInput(bool ok, const char* text, const char* password = "");
// The number of dialogs the scripted back end has answered or opened, and the last
// one's texts: the text or prompt (a file chooser's first filter description), the title
// or caption, and the default answer.
int Dialog_ScriptedCount();
const char* Dialog_LastText();
const char* Dialog_LastTitle();
const char* Dialog_LastDefault();
// The last button box's button labels, joined by '|'.
const char* Dialog_LastButtons();
// The last file chooser's request.
const FileChooser& Dialog_LastFileChooser();
// Run on the caller's thread while each modal box or dialog is up, before it answers:
// what a player would see happen behind it (nullptr: nothing).
void Dialog_SetScriptedWhileOpen(void (*whileOpen)());
void Dialog_ResetScripted();

} // namespace Host
