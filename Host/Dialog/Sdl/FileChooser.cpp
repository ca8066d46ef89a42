// The file chooser of the SDL back end: a folder's list through the current filter, the
// typed name, Up, the filter switch, and the checks of an open (the file exists) and a
// save (the folder exists; replacing a file is asked first).
#include "Host/Dialog/Sdl/FileChooser.h"

#include "Host/Dialog/Sdl/DialogWindow.h"
#include "Host/Dialog/Sdl/SdlDialog.h"
#include "Host/System/System.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Host {
namespace {
std::string Lower(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool ByName(const std::string& a, const std::string& b) { return Lower(a) < Lower(b); }

std::string Parent(const std::string& folder)
{
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return folder.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (!name.empty() && name[0] == '/') return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The path without "." and ".." parts.
std::string Normal(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

int Ask(SDL_Window* parent, const std::string& text, bool question)
{
    SDL_MessageBoxButtonData buttons[2] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, question ? "Yes" : "OK"},
                                           {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
    SDL_MessageBoxData box{question ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_ERROR, parent, "", text.c_str(),
                           question ? 2 : 1, buttons, nullptr};
    int pressed = IDNO;
    SDL_ShowMessageBox(&box, &pressed);
    return pressed;
}

class ChooserForm {
public:
    explicit ChooserForm(const FileChooser& request) : m_request(request)
    {
        std::string start = request.folder;
        std::string name = request.fileName;
        // A proposed name with a folder of its own starts there.
        const size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) {
            if (start.empty()) start = name.substr(0, slash);
            name = name.substr(slash + 1);
        }
        if (start.empty() || !Files_IsDirectory(start.c_str())) Files_GetCurrentDirectory(start);
        std::string cwd;
        if (!start.empty() && start[0] != '/' && Files_GetCurrentDirectory(cwd)) start = Join(cwd, start);
        m_folder = Normal(start);
        m_name = name;
    }

    bool Open()
    {
        const std::string title = !m_request.title.empty() ? m_request.title : m_request.save ? "Save As" : "Open";
        if (!m_window.Open(title, 600, 450)) return false;
        m_window.AddLabel({12, 16, 80, 24}, "Look in:", DialogWindow::Align::Left);
        m_path = m_window.AddLabel({96, 16, 416, 24}, "", DialogWindow::Align::Left);
        m_list = m_window.AddList({12, 48, 576, 276});
        m_window.AddLabel({12, 340, 104, 24}, "File name:", DialogWindow::Align::Left);
        m_edit = m_window.AddEdit({128, 334, 460, 28}, m_name, false);
        m_window.AddLabel({12, 376, 112, 24}, "Files of type:", DialogWindow::Align::Left);
        m_filterButton = m_window.AddButton({128, 370, 460, 28}, "", false);
        m_ok = m_window.AddButton({376, 410, 100, 28}, m_request.save ? "Save" : "Open", true);
        m_cancel = m_window.AddButton({488, 410, 100, 28}, "Cancel", false);
        m_up = m_window.AddButton({520, 12, 68, 28}, "Up", false);
        m_window.SetCancel(m_cancel);
        m_window.Focus(m_edit);
        Show(m_folder);
        return true;
    }

    DialogWindow& Window() { return m_window; }

    // True once the player has chosen or cancelled.
    bool Handle(const SDL_Event& e)
    {
        const DialogAction action = m_window.Handle(e);
        const int entry = action.widget == m_list ? m_window.Selected(m_list) : -1;
        switch (action.kind) {
        case DialogAction::Selected:
            if (entry >= 0 && m_entries[size_t(entry)].back() != '/') m_window.SetText(m_edit, m_entries[size_t(entry)]);
            return false;
        case DialogAction::Activated: return entry >= 0 && Take(m_entries[size_t(entry)]);
        case DialogAction::Closed: return true;
        case DialogAction::Pressed: break;
        case DialogAction::None: return false;
        }
        if (action.widget == m_cancel) return true;
        if (action.widget == m_up) Show(Parent(m_folder));
        if (action.widget == m_filterButton && !m_request.filters.empty()) {
            m_filter = (m_filter + 1) % m_request.filters.size();
            Show(m_folder);
        }
        if (action.widget == m_ok) return Take(m_window.Text(m_edit));
        return false;
    }

    std::optional<std::string> Chosen() const { return m_chosen; }

private:
    std::string Patterns() const
    {
        return m_request.filters.empty() ? "*" : m_request.filters[m_filter].second;
    }

    void Show(const std::string& folder)
    {
        m_folder = folder;
        m_entries = FileChooser_List(m_folder, Patterns());
        m_window.SetItems(m_list, m_entries);
        m_window.SetText(m_path, m_folder);
        m_window.SetText(m_filterButton, m_request.filters.empty() ? "All files" : m_request.filters[m_filter].first);
    }

    // A typed or listed name: a folder is entered, a file is checked and taken.
    bool Take(const std::string& typed)
    {
        if (typed.empty()) return false;
        std::string path = Normal(Join(m_folder, typed));
        if (Files_IsDirectory(path.c_str())) {
            Show(path);
            m_window.SetText(m_edit, "");
            return false;
        }
        if (m_request.save) {
            path = FileChooser_WithExtension(path, m_request.defaultExtension);
            if (!Files_IsDirectory(Parent(path).c_str())) {
                Ask(nullptr, path + "\nThe folder does not exist.", false);
                return false;
            }
            if (m_request.confirmOverwrite && Files_Exists(path.c_str()) &&
                Ask(nullptr, path + " already exists.\nDo you want to replace it?", true) != IDYES)
                return false;
        } else if (m_request.mustExist && !Files_Exists(path.c_str())) {
            Ask(nullptr, path + "\nFile not found.\nCheck the file name and try again.", false);
            return false;
        }
        m_chosen = path;
        return true;
    }

    const FileChooser& m_request;
    DialogWindow m_window;
    std::string m_folder, m_name;
    std::vector<std::string> m_entries;
    size_t m_filter = 0;
    int m_path = -1, m_list = -1, m_edit = -1, m_filterButton = -1, m_ok = -1, m_cancel = -1, m_up = -1;
    std::optional<std::string> m_chosen;
};
} // namespace

bool FileChooser_Matches(const std::string& name, const std::string& patterns)
{
    size_t start = 0;
    for (;;) {
        const size_t end = patterns.find(';', start);
        const std::string pattern = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (pattern == "*.*" || Files_MatchMask(pattern.c_str(), name.c_str())) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

std::vector<std::string> FileChooser_List(const std::string& folder, const std::string& patterns)
{
    std::vector<DirectoryEntry> entries;
    std::vector<std::string> folders, files;
    if (!Files_ListDirectory(folder.c_str(), entries)) return {};
    for (const DirectoryEntry& e : entries) {
        if (e.name.empty() || e.name[0] == '.') continue;
        if (Files_IsDirectory(Join(folder, e.name).c_str())) folders.push_back(e.name + "/");
        else if (FileChooser_Matches(e.name, patterns)) files.push_back(e.name);
    }
    std::sort(folders.begin(), folders.end(), ByName);
    std::sort(files.begin(), files.end(), ByName);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

std::string FileChooser_WithExtension(const std::string& path, const std::string& extension)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (extension.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + extension;
}

std::optional<std::string> FileChooser_Run(const FileChooser& request, bool* shown)
{
    ChooserForm form(request);
    *shown = form.Open();
    if (!*shown) return std::nullopt;
    SdlDialog_RunModal(form.Window(), [&form](const SDL_Event& e) { return form.Handle(e); });
    return form.Chosen();
}

} // namespace Host
