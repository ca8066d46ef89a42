// Opening URLs: url_open's text checked and turned into an address (a saved or included
// file's name into a file address), its slashes tidied, and the browser asked to open it.
#include "Files/IO/Platform.h"

#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Host/System/System.h"

#include <cstring>
#include <strings.h>

namespace {
// The file's path in the save area, else in the program folder; empty when in neither.
std::string SavedOrIncludedPath(const char* name)
{
    char path[2048] = {};
    if (File_ExistsInSaveArea(name)) File_ResolveSavePath(path, sizeof path, name);
    else if (File_ExistsInBundle(name)) File_ResolveBundlePath(path, sizeof path, name);
    return path;
}
} // namespace

std::string Platform_TidyUrlSlashes(const char* url)
{
    std::string out;
    for (const char* p = url; *p;) {
        if (*p != '/' && *p != '\\') {
            out += *p++;
            continue;
        }
        int32_t run = 0;
        for (; *p == '/' || *p == '\\'; p++) run++;
        // "://" keeps both of its slashes.
        out.append(!out.empty() && out.back() == ':' && run >= 2 ? 2 : 1, '/');
    }
    return out;
}

int32_t Platform_OpenURL(const char* url)
{
    const std::string address = Platform_TidyUrlSlashes(url ? url : "");
    switch (Host::System_OpenUrl(address.c_str())) {
    case Host::OpenUrlResult::Opened: return 0;
    case Host::OpenUrlResult::Refused:
        DebugConsole->Output("OpenURL: %s is not an http or https address.\n", address.c_str());
        break;
    case Host::OpenUrlResult::Failed: DebugConsole->Output("OpenURL: ShellExecute failed.\n"); break;
    }
    Error_ReportWithCallStack("Could not launch openUrl", false);
    return 1;
}

int32_t Platform_OpenUrlText(const char* text)
{
    const char* colon = std::strchr(text, ':');
    // No scheme, or a drive letter's: the name of a file.
    if (!colon || colon == text + 1) {
        const std::string path = SavedOrIncludedPath(text);
        if (path.empty()) {
            Error_ReportWithCallStack("Protocol missing from URL. Should start with http, https, mailto etc or "
                                      "reference a saved or included file.",
                                      false);
            return 0;
        }
        // The path is absolute: its root slash is the address's.
        return Platform_OpenURL(("file:" + path).c_str());
    }
    if (strncasecmp(text, "file:/", 6) == 0) {
        Error_ReportWithCallStack("file URI protocol not support.", false);
        return 0;
    }
    return Platform_OpenURL(text);
}
