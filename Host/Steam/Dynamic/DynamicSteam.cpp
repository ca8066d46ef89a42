// Dynamic Steam back end.
#include "Host/Steam/Dynamic/DynamicSteam.h"

#include "Files/Debug/Console.h"
#include "Host/System/System.h"

#include <cerrno>
#include <string>

namespace Host {

namespace dynamic_steam {
// Opens the Steam library by a full path built from the executable's own folder, so the loader's
// usual search directories are not consulted. The handle from LoadLibrary is what GetProcAddress
// and FreeLibrary take later. Failures come back as a null pointer plus a code in *error.
constexpr const char* kLibraryName = "libsteam_api.so";

std::string ExecutableFolder()
{
    std::string exe;
    if (!Files_GetExecutablePath(exe)) return std::string();
    // "/opt/game/run" gives "/opt/game"; a path with no slash gives an empty string, which
    // LoadLibrary reports as ENOENT.
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

class DynamicSteam final : public ISteamHost {
public:
    const char* Name() const override { return "dynamic"; }

    void* LoadLibrary(int32_t* error) override
    {
        const std::string folder = ExecutableFolder();
        if (folder.empty()) {
            *error = ENOENT;
            return nullptr;
        }
        const std::string path = folder + "/" + kLibraryName;
        void* library = Library_Open(path.c_str(), error);
        // An absent library is an ordinary case and stays quiet; other failures are logged.
        if (!library && *error != ENOENT)
            DebugConsole->Output("Steam library %s: %s\n", path.c_str(), Library_LastError());
        return library;
    }

    void* GetProcAddress(void* library, const char* name, int32_t* error) override
    {
        void* entry = library ? Library_Symbol(library, name) : nullptr;
        *error = entry ? 0 : ENOENT;
        return entry;
    }

    void FreeLibrary(void* library) override { Library_Close(library); }

    const char* WhyNotDrivable() const override
    {
        return "the Steam library's calling conventions are not known to this build";
    }
};
} // namespace dynamic_steam

ISteamHost* DynamicSteam_Get()
{
    // Built on the first call and kept until the process exits, so callers must not delete the
    // pointer.
    static dynamic_steam::DynamicSteam host;
    return &host;
}

} // namespace Host
