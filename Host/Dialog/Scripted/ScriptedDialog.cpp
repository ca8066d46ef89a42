// Scripted dialog back end: answers from queues, records what it was asked.
#include "Host/Dialog/Scripted/ScriptedDialog.h"

#include <deque>
#include <mutex>
#include <string>

namespace Host {
namespace {
// Stands in for the player: each request is recorded in the g_last strings and answered from
// queues filled in advance, first in, first out. Message boxes, button boxes, questions and
// messages share g_answers, while text inputs and logins take from g_inputs and file choosers from
// g_files. Modal requests are answered in the call itself; a modeless one waits in g_modeless
// until it is polled. g_lock guards the queues while dialogs are asked and answers are queued.
std::mutex g_lock;
std::deque<int> g_answers;
std::deque<std::string> g_files;
std::deque<DialogAnswer> g_inputs;
std::optional<DialogRequest> g_modeless;
bool g_forced = false;
// Counts a modeless dialog when it opens, not again when it is polled.
int g_count = 0;
std::string g_lastText;
std::string g_lastTitle;
std::string g_lastDefault;
std::string g_lastButtons;
FileChooser g_lastChooser;
void (*g_whileOpen)() = nullptr;

// Outside the lock: the callback may open nothing, but it runs while others ask.
void WhileOpen()
{
    if (g_whileOpen) g_whileOpen();
}

int FirstButton(unsigned flags)
{
    // The low four bits hold the button set, so icon and topmost flags drop out: MB_YESNO |
    // MB_ICONQUESTION is 0x24, which masks to 4 and gives IDYES.
    switch (flags & 0xF) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

// Hold the lock.
void Record(const std::string& text, const std::string& title, const std::string& fallback = "")
{
    g_count++;
    g_lastText = text;
    g_lastTitle = title;
    g_lastDefault = fallback;
    g_lastButtons.clear();
}

// Hold the lock. The queued answer is not checked against the buttons the box offers.
int TakeAnswer(int firstButton)
{
    if (g_answers.empty()) return firstButton;
    int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// Hold the lock.
DialogAnswer Answer(const DialogRequest& request)
{
    DialogAnswer answer;
    switch (request.kind) {
    // Only IDYES counts as yes: a queued IDOK is used up and gives ok = false.
    case DialogKind::Question: answer.ok = TakeAnswer(IDYES) == IDYES; break;
    case DialogKind::Message: answer.ok = TakeAnswer(IDOK) == IDOK; break;
    case DialogKind::Input:
    case DialogKind::Login:
        // With nothing queued the answer keeps ok = false and empty texts, which reads as Cancel;
        // the request's default text is not filled in.
        if (!g_inputs.empty()) {
            answer = g_inputs.front();
            g_inputs.pop_front();
        }
        break;
    }
    return answer;
}
} // namespace

int ScriptedDialog_ButtonBox(const char* text, const char* title, int firstButton, const char* buttons)
{
    // Must come before the lock: std::mutex is not recursive, so a callback that queues an answer
    // would deadlock. An answer it queues can serve this very box.
    WhileOpen();
    std::lock_guard<std::mutex> hold(g_lock);
    Record(text ? text : "", title ? title : "");
    // Set after Record, which clears the labels.
    g_lastButtons = buttons ? buttons : "";
    return TakeAnswer(firstButton);
}

int ScriptedDialog_MessageBox(const char* text, const char* title, unsigned flags)
{
    return ScriptedDialog_ButtonBox(text, title, FirstButton(flags));
}

DialogAnswer ScriptedDialog_Run(const DialogRequest& request)
{
    WhileOpen();
    std::lock_guard<std::mutex> hold(g_lock);
    Record(request.kind == DialogKind::Login ? request.text : request.prompt, request.caption,
           request.kind == DialogKind::Login ? request.password : request.text);
    return Answer(request);
}

void ScriptedDialog_OpenModeless(const DialogRequest& request)
{
    std::lock_guard<std::mutex> hold(g_lock);
    Record(request.kind == DialogKind::Login ? request.text : request.prompt, request.caption,
           request.kind == DialogKind::Login ? request.password : request.text);
    // Replaces a dialog still open, which then gets no answer. Nothing is taken from the queues
    // yet, so answers queued before the poll still count.
    g_modeless = request;
}

std::optional<DialogAnswer> ScriptedDialog_PollModeless()
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_modeless) return std::nullopt;
    DialogAnswer answer = Answer(*g_modeless);
    // Cleared so that the answer is given once; later polls return nothing until another dialog
    // opens.
    g_modeless.reset();
    return answer;
}

void ScriptedDialog_CloseModeless()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_modeless.reset();
}

std::optional<std::string> ScriptedDialog_ChooseFile(const FileChooser& request)
{
    std::lock_guard<std::mutex> hold(g_lock);
    Record(request.filters.empty() ? "" : request.filters.front().first, request.title, request.fileName);
    // Stored before the early returns, so a cancelled chooser can be inspected too.
    g_lastChooser = request;
    if (g_files.empty()) return std::nullopt;
    std::string path = g_files.front();
    g_files.pop_front();
    // The empty path has already been popped, so it cancels this chooser only.
    if (path.empty()) return std::nullopt;
    return path;
}

bool ScriptedDialog_Forced()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_forced;
}

void Dialog_UseScripted(std::initializer_list<int> answers)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_forced = true;
    // Replaces answers still queued; queued files and inputs stay.
    g_answers.assign(answers.begin(), answers.end());
}

void Dialog_QueueAnswer(int answer)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_answers.push_back(answer);
}

void Dialog_QueueFile(const char* path)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_files.push_back(path ? path : "");
}

void Dialog_QueueInput(bool ok, const char* text, const char* password)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_inputs.push_back(DialogAnswer{ok, text ? text : "", password ? password : ""});
}

int Dialog_ScriptedCount()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_count;
}

// The pointer is into the live string, so copy the text before the next dialog or reset changes
// it.
const char* Dialog_LastText() { return g_lastText.c_str(); }
const char* Dialog_LastTitle() { return g_lastTitle.c_str(); }
const char* Dialog_LastDefault() { return g_lastDefault.c_str(); }
const char* Dialog_LastButtons() { return g_lastButtons.c_str(); }
const FileChooser& Dialog_LastFileChooser() { return g_lastChooser; }
void Dialog_SetScriptedWhileOpen(void (*whileOpen)()) { g_whileOpen = whileOpen; }

void Dialog_ResetScripted()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_forced = false;
    g_answers.clear();
    g_files.clear();
    g_inputs.clear();
    g_modeless.reset();
    g_count = 0;
    g_lastText.clear();
    g_lastTitle.clear();
    g_lastDefault.clear();
    g_lastButtons.clear();
    g_lastChooser = FileChooser();
    g_whileOpen = nullptr;
}

} // namespace Host
