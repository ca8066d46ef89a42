// The '@' file mover. Each '@' of a name is a folder separator; the folders are made
// below the program folder and the file moved into them.
#include "Files/Runner/AtFiles.h"

#include "Files/Debug/Console.h"
#include "Host/System/System.h"

#include <string>
#include <vector>

bool File_MoveAtPath(const char* folder, const char* name)
{
    if (!folder || !*folder || !name) return false;
    std::string text(name);
    if (text.find('@') == std::string::npos) return false;
    if (text.size() > RUNNER_MAX_AT_NAME) return false;

    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find('@', start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    // A part that climbs or names nothing would move the file out of the folder or onto a folder.
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) {
            DebugConsole->Output("Not moving '%s': the name leaves the program folder\n", name);
            return false;
        }
    }

    std::string base(folder);
    if (base.back() != '/') base += '/';
    std::string path = base;
    for (size_t i = 0; i + 1 < parts.size(); i++) {
        path += parts[i];
        Host::FileKind kind = Host::Files_Inspect(path.c_str());
        if (kind == Host::FileKind::Missing) {
            if (!Host::Files_MakeDirectories(path.c_str())) return false;
        } else if (kind != Host::FileKind::Directory) {
            // A link could lead anywhere; a file cannot hold one.
            DebugConsole->Output("Not moving '%s': '%s' is not a folder\n", name, path.c_str());
            return false;
        }
        path += '/';
    }
    path += parts.back();
    if (Host::Files_Inspect(path.c_str()) == Host::FileKind::Directory) return false;
    return Host::Files_Rename((base + text).c_str(), path.c_str());
}

void Runner_MoveAtFiles(const char* folder)
{
    std::vector<Host::DirectoryEntry> entries;
    if (!folder || !Host::Files_ListDirectory(folder, entries)) return;
    for (const Host::DirectoryEntry& entry : entries) {
        bool hidden = !entry.name.empty() && entry.name[0] == '.';
        if (entry.kind != Host::FileKind::File || entry.readOnly || hidden) continue;
        if (entry.name.find('@') == std::string::npos) continue;
        File_MoveAtPath(folder, entry.name.c_str());
    }
}
