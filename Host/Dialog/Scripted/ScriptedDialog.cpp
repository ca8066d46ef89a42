// Scripted dialog back end: answers from a queue, records what it was asked.
#include "Host/Dialog/Dialog.h"
#include "Host/Dialog/Scripted/ScriptedDialog.h"

#include <deque>
#include <mutex>
#include <string>

namespace Host {
namespace {
std::mutex g_lock;
std::deque<int> g_answers;
std::deque<std::string> g_files;
bool g_forced = false;
int g_count = 0;
std::string g_lastText;
std::string g_lastTitle;
std::string g_lastButtons;

int FirstButton(unsigned flags)
{
    switch (flags & 0xF) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}
} // namespace

int ScriptedDialog_ButtonBox(const char* text, const char* title, int firstButton, const char* buttons)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_count++;
    g_lastButtons = buttons ? buttons : "";
    g_lastText = text ? text : "";
    g_lastTitle = title ? title : "";
    if (g_answers.empty()) return firstButton;
    int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

int ScriptedDialog_MessageBox(const char* text, const char* title, unsigned flags)
{
    return ScriptedDialog_ButtonBox(text, title, FirstButton(flags));
}

std::optional<std::string> ScriptedDialog_OpenFile(const char* filterDescription)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_count++;
    g_lastText = filterDescription ? filterDescription : "";
    g_lastTitle.clear();
    g_lastButtons.clear();
    if (g_files.empty()) return std::nullopt;
    std::string path = g_files.front();
    g_files.pop_front();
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

int Dialog_ScriptedCount()
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_count;
}

const char* Dialog_LastText() { return g_lastText.c_str(); }
const char* Dialog_LastTitle() { return g_lastTitle.c_str(); }
const char* Dialog_LastButtons() { return g_lastButtons.c_str(); }

void Dialog_ResetScripted()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_forced = false;
    g_answers.clear();
    g_files.clear();
    g_count = 0;
    g_lastText.clear();
    g_lastTitle.clear();
    g_lastButtons.clear();
}

} // namespace Host
