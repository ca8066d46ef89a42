// The platform file layer on the system host.
#include "Files/IO/Win32/FileSystem.h"

#include "Host/System/System.h"

#include <cctype>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {
// File_GetTempDirectory hands out a pointer into this string, so a later File_InitTempDirectory
// may leave earlier pointers stale.
std::string g_tempDirectory = "/tmp";

// What the path names, through a link.
Host::FileKind TargetKind(const char* path)
{
    Host::FileKind kind = Host::Files_Inspect(path);
    if (kind != Host::FileKind::Link) return kind;
    std::string target;
    // A link that cannot be resolved counts as Missing, so for a dangling link File_Exists is
    // false and File_GetAttributes gives 0.
    return Host::Files_RealPath(path, target) ? Host::Files_Inspect(target.c_str()) : Host::FileKind::Missing;
}

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }
} // namespace

bool File_Exists(const char* path) { return path && TargetKind(path) == Host::FileKind::File; }

bool File_DirectoryExists(const char* path) { return path && Host::Files_IsDirectory(path); }

bool File_CreateDirectoryTree(const char* path)
{
    if (!path || !*path) return false;
    // A folder that is already there counts as success.
    return File_DirectoryExists(path) || Host::Files_MakeDirectories(path);
}

bool File_DeleteDirectoryTree(const char* path)
{
    // The path itself is inspected, not its target, so a link to a folder is refused here and the
    // tree behind it stays untouched.
    if (!path || Host::Files_Inspect(path) != Host::FileKind::Directory) return false;
    // A read-only folder would keep its entries.
    if (Host::Files_IsReadOnly(path)) Host::Files_MakeWritable(path);
    std::vector<Host::DirectoryEntry> entries;
    // The entries are collected before the first removal, so deleting does not disturb the
    // listing.
    if (!Host::Files_ListDirectory(path, entries)) return false;
    std::string base = path;
    if (base.back() != '/') base += '/';
    for (const Host::DirectoryEntry& entry : entries) {
        std::string full = base + entry.name;
        // Only real folders recurse; everything else, links included, is removed as a single
        // entry.
        bool removed = entry.kind == Host::FileKind::Directory ? File_DeleteDirectoryTree(full.c_str())
                                                               : Host::Files_Remove(full.c_str());
        if (!removed) return false;
    }
    return Host::Files_RemoveDirectory(path);
}

uint32_t File_GetAttributes(const char* path)
{
    if (!path) return 0;
    Host::FileKind kind = TargetKind(path);
    // 0 also comes back for something that exists but earns no bit, such as a writable device
    // without a leading dot.
    if (kind == Host::FileKind::Missing) return 0;
    uint32_t attributes = 0;
    if (Host::Files_IsReadOnly(path)) attributes |= fa_readonly;
    // The dot is looked for in the name as passed, not in a link's target: "a/.b" is hidden,
    // "a/.b/c" is not.
    if (File_GetName(path).c_str()[0] == '.') attributes |= fa_hidden;
    if (kind == Host::FileKind::Directory) attributes |= fa_directory;
    if (kind == Host::FileKind::File) attributes |= fa_archive;
    return attributes;
}

std::string File_GetDirectory(const char* path)
{
    std::string text = path ? path : "";
    size_t separator = LastSeparator(text);
    // "a/b/c.txt" gives "a/b"; "/c.txt" gives an empty string.
    if (separator == std::string::npos || separator == 0) return std::string();
    return text.substr(0, separator);
}

std::string File_GetName(const char* path)
{
    std::string text = path ? path : "";
    size_t separator = LastSeparator(text);
    // A trailing separator leaves an empty name: "a/b/" gives "".
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

std::string File_GetExtension(const char* path)
{
    std::string text = path ? path : "";
    size_t dot = text.find_last_of('.');
    return dot == std::string::npos ? std::string() : text.substr(dot);
}

bool File_EndsWithNoCase(const char* path, const char* ending)
{
    const size_t n = std::strlen(path), m = std::strlen(ending);
    // With n > m the subtraction cannot wrap, and a bare ".zip" does not match ".zip", while
    // "A.ZIP" (5 > 4) does. Neither pointer may be null.
    return n > m && !strcasecmp(path + n - m, ending);
}

std::string File_GetDrive(const char* path)
{
    // path[1] is read only after path[0] proved to be a letter, so an empty string stops at the
    // first test.
    if (!path || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':') return std::string();
    return std::string(path, 2);
}

std::string File_GetWorkingDirectory()
{
    std::string folder;
    Host::Files_GetCurrentDirectory(folder);
    return folder;
}

void File_InitTempDirectory()
{
    const char* folder = Host::System_GetEnvironment("TMPDIR");
    // An empty TMPDIR is treated like an unset one.
    g_tempDirectory = folder && *folder ? folder : "/tmp";
}

const char* File_GetTempDirectory() { return g_tempDirectory.c_str(); }
