// SDL dialog back end: system message boxes, the runtime's own dialogs drawn in windows
// of their own (modal, or open beside the game and driven by its event pump), and the
// file chooser. Headless processes and tests use the scripted back end instead.
#include "Host/Dialog/Sdl/SdlDialog.h"

#include "Host/Dialog/Dialog.h"
#include "Host/Dialog/Scripted/ScriptedDialog.h"
#include "Host/Dialog/Sdl/DialogText.h"
#include "Host/Dialog/Sdl/DialogWindow.h"
#include "Host/Dialog/Sdl/FileChooser.h"
#include "Host/System/System.h"

#include <memory>
#include <optional>
#include <string>

namespace Host {
namespace {
// Answers message boxes, query forms and file choices through SDL, and passes the same request to
// the scripted back end when scripting is forced, the process is headless or SDL cannot show the
// window. A modal form runs its own event loop until it has an answer. A modeless form sits in
// g_modeless: the event pump feeds it through SdlDialog_TakeEvent, and Dialog_PollModeless draws
// it and collects its answer. A modal loop running at the same time draws and feeds that form too.
bool Scripted() { return ScriptedDialog_Forced() || System_IsHeadless(); }

// Fills `out` and returns how many entries it wrote, at most three, so the caller's array must
// hold three. The first entry becomes the Return key's default in ShowBox, so the order matters.
int ButtonsFor(unsigned flags, DialogButton* out)
{
    // The low four bits of the flags choose the button set; the next four choose the icon, which
    // ShowBox reads with 0xF0.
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

// The system box's answer (-1: closed without a button); nothing when there is no
// display to show it on.
std::optional<int> ShowBox(const char* text, const char* title, const DialogButton* buttons, int count,
                           unsigned flags)
{
    // Room for eight buttons, and entry 0 is written to below, so callers must pass a count from 1
    // to 8. ButtonsFor gives 1 to 3, and Dialog_ButtonBox checks its count first.
    SDL_MessageBoxButtonData data[8];
    for (int i = 0; i < count; i++) data[i] = {0, buttons[i].id, buttons[i].label};
    data[0].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    if ((flags & 0xF0) == MB_ICONERROR) kind = SDL_MESSAGEBOX_ERROR;
    else if ((flags & 0xF0) == MB_ICONWARNING) kind = SDL_MESSAGEBOX_WARNING;
    SDL_MessageBoxData box{kind, nullptr, title ? title : "", text ? text : "", count, data, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return std::nullopt;
    return pressed;
}

// The input query, question, message and login windows, laid out as the program's
// dialog templates are (two pixels a dialog unit); a prompt grows its window.
class QueryForm {
public:
    explicit QueryForm(const DialogRequest& request) : m_request(request) {}

    bool Open()
    {
        const DialogRequest& r = m_request;
        using Align = DialogWindow::Align;
        switch (r.kind) {
        case DialogKind::Input: {
            // The same growth goes to the window, the prompt and the top of all that lies below
            // it, so the gaps stay as laid out. If it comes to 32, the window is 180 high, the
            // prompt 48 and the edit starts at 86.
            const int grow = Grow(496, 16);
            if (!m_window.Open(r.caption, 638, 148 + grow)) return false;
            m_window.AddLabel({34, 32, 496, 16 + grow}, r.prompt, Align::Left);
            m_edit = m_window.AddEdit({34, 54 + grow, 564, 28}, r.text, false);
            m_ok = m_window.AddButton({410, 106 + grow, 100, 28}, "OK", true);
            m_cancel = m_window.AddButton({524, 106 + grow, 100, 28}, "Cancel", false);
            m_window.Focus(m_edit);
            break;
        }
        case DialogKind::Question: {
            const int grow = Grow(572, 60);
            if (!m_window.Open(r.caption, 638, 148 + grow)) return false;
            m_window.AddLabel({34, 32, 572, 60 + grow}, r.prompt, Align::Centre);
            m_ok = m_window.AddButton({120, 106 + grow, 100, 28}, "Yes", true);
            m_cancel = m_window.AddButton({422, 106 + grow, 100, 28}, "No", false);
            break;
        }
        case DialogKind::Message: {
            const int grow = Grow(558, 102);
            if (!m_window.Open(r.caption, 632, 184 + grow)) return false;
            m_window.AddLabel({34, 28, 558, 102 + grow}, r.prompt, Align::Left);
            m_ok = m_window.AddButton({518, 142 + grow, 100, 28}, "OK", true);
            // One widget serves both roles. Handle tests m_ok first, so closing a message gives a
            // true answer.
            m_cancel = m_ok;
            break;
        }
        case DialogKind::Login:
            if (!m_window.Open("Login", 394, 164)) return false;
            m_window.AddLabel({28, 42, 76, 24}, "Username", Align::Left);
            m_edit = m_window.AddEdit({110, 40, 248, 28}, r.text, false);
            m_window.AddLabel({30, 80, 76, 24}, "Password", Align::Left);
            m_password = m_window.AddEdit({110, 76, 246, 28}, r.password, true);
            m_ok = m_window.AddButton({14, 122, 100, 28}, "OK", true);
            m_cancel = m_window.AddButton({280, 122, 100, 28}, "Cancel", false);
            m_window.Focus(m_edit);
            break;
        }
        // Comes after the switch because each layout sets m_cancel itself.
        m_window.SetCancel(m_cancel);
        return true;
    }

    DialogWindow& Window() { return m_window; }

    // True once the player has closed it. A message has only OK; closing a question
    // answers No.
    bool Handle(const SDL_Event& e)
    {
        // Actions other than a press leave the form open; the answer is set only by the OK or
        // Cancel widget.
        const DialogAction action = m_window.Handle(e);
        if (action.kind != DialogAction::Pressed) return false;
        if (action.widget == m_ok) {
            m_answer = DialogAnswer{true};
            // An index of -1 means this layout has no such edit, and the answer's field keeps its
            // default.
            if (m_edit >= 0) m_answer->text = m_window.Text(m_edit);
            if (m_password >= 0) m_answer->password = m_window.Text(m_password);
        } else if (action.widget == m_cancel) {
            m_answer = DialogAnswer{false};
        }
        return m_answer.has_value();
    }

    const std::optional<DialogAnswer>& Answer() const { return m_answer; }

private:
    // How much a prompt box `height` pixels high grows to fit the prompt.
    int Grow(int width, int height) const
    {
        // The width in characters gives the number of lines the prompt wraps to; their total
        // height less the height already laid out is the growth.
        return DialogText_PromptLines(m_request.prompt, width / DialogWindow::kCharWidth) *
                   DialogWindow::kLineHeight - height;
    }

    DialogRequest m_request;
    DialogWindow m_window;
    // Widget indices from m_window, -1 until Open adds the widget.
    int m_edit = -1, m_password = -1, m_ok = -1, m_cancel = -1;
    std::optional<DialogAnswer> m_answer;
};

// The one open modeless form, set only after its window has opened. Null means that none is open
// here, though the scripted back end may hold one.
std::unique_ptr<QueryForm> g_modeless;
} // namespace

uint32_t SdlDialog_WindowOf(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
    }
}

bool SdlDialog_TakeEvent(const SDL_Event& e)
{
    if (!g_modeless) return false;
    const uint32_t window = SdlDialog_WindowOf(e);
    // Events tied to no window, such as a quit, stay with the caller.
    if (window == 0 || window != g_modeless->Window().WindowId()) return false;
    // The result is not needed: the answer stays in the form until Dialog_PollModeless takes it
    // and destroys the form.
    g_modeless->Handle(e);
    return true;
}

void SdlDialog_RunModal(DialogWindow& window, const std::function<bool(const SDL_Event&)>& handle)
{
    bool quit = false;
    for (;;) {
        window.Draw();
        if (g_modeless) g_modeless->Window().Draw();
        SDL_Event e;
        // The timeout brings the loop back to redraw both windows about every 100 ms even when no
        // event arrives.
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
        // The game's window closing waits, as a quit does, until the dialog is done.
        const bool closing = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                             SdlDialog_WindowOf(e) != window.WindowId();
        // A quit is only remembered here and the loop goes on, since callers such as Dialog_Run
        // count on `handle` having returned true when this function ends.
        if (e.type == SDL_QUIT || (closing && !SdlDialog_TakeEvent(e))) quit = true;
        else if (SdlDialog_WindowOf(e) == window.WindowId() && handle(e)) break;
        else SdlDialog_TakeEvent(e);
    }
    if (quit) {
        // Pushed only after the loop; pushed inside it, the event would come straight back to this
        // same loop.
        SDL_Event again{};
        again.type = SDL_QUIT;
        SDL_PushEvent(&again);
    }
}

int Dialog_MessageBox(const char* text, const char* title, unsigned flags)
{
    DialogButton buttons[3];
    const int count = ButtonsFor(flags, buttons);
    const std::optional<int> pressed = Scripted() ? std::nullopt : ShowBox(text, title, buttons, count, flags);
    // No display to show it on, or closed without a button: answer as a headless run would.
    return pressed && *pressed >= 0 ? *pressed : ScriptedDialog_MessageBox(text, title, flags);
}

int Dialog_ButtonBox(const char* text, const char* title, const DialogButton* buttons, int count, unsigned flags)
{
    // The scripted back end gets the first button's id, or -1 when there are no buttons, and the
    // labels joined as in "Yes|No|Cancel".
    int first = count > 0 ? buttons[0].id : -1;
    std::string labels;
    for (int i = 0; i < count; i++) {
        if (i) labels += '|';
        labels += buttons[i].label;
    }
    const bool shown = !Scripted() && count > 0 && count <= 8;
    const std::optional<int> pressed = shown ? ShowBox(text, title, buttons, count, flags) : std::nullopt;
    // Unlike Dialog_MessageBox, a box closed without a button returns its -1 to the caller.
    return pressed ? *pressed : ScriptedDialog_ButtonBox(text, title, first, labels.c_str());
}

DialogAnswer Dialog_Run(const DialogRequest& request)
{
    if (!Scripted()) {
        QueryForm form(request);
        if (form.Open()) {
            SdlDialog_RunModal(form.Window(), [&form](const SDL_Event& e) { return form.Handle(e); });
            // Handle returns true only once the answer is set, and that is what ended the loop, so
            // there is a value to read here.
            return *form.Answer();
        }
    }
    return ScriptedDialog_Run(request);
}

void Dialog_OpenModeless(const DialogRequest& request)
{
    // The old form goes first even if the new one ends up scripted; otherwise Dialog_PollModeless
    // would keep polling the old one.
    g_modeless.reset();
    if (!Scripted()) {
        auto form = std::make_unique<QueryForm>(request);
        if (form->Open()) {
            g_modeless = std::move(form);
            return;
        }
    }
    ScriptedDialog_OpenModeless(request);
}

std::optional<DialogAnswer> Dialog_PollModeless()
{
    if (!g_modeless) return ScriptedDialog_PollModeless();
    g_modeless->Window().Draw();
    // A copy, because Answer refers into the form that the next line destroys. An answer is
    // therefore delivered once.
    std::optional<DialogAnswer> answer = g_modeless->Answer();
    if (answer) g_modeless.reset();
    return answer;
}

void Dialog_CloseModeless()
{
    // Either back end may hold the open dialog, so both are told to close.
    g_modeless.reset();
    ScriptedDialog_CloseModeless();
}

std::optional<std::string> Dialog_ChooseFile(const FileChooser& request)
{
    if (!Scripted()) {
        bool shown = false;
        std::optional<std::string> chosen = FileChooser_Run(request, &shown);
        // An empty result alone could mean that the player cancelled; `shown` tells that apart
        // from a window that never appeared, which goes to the scripted back end.
        if (shown) return chosen;
    }
    return ScriptedDialog_ChooseFile(request);
}

} // namespace Host
