// The file-system builtins: whole files and folders by script name through the save-area
// and program-folder resolvers, searches, attributes, name dissection, the process's
// parameters and environment, zip unpacking and CSV loading, and the programs and files
// that scripts start and open.
#include "Files/Function/Function_File.h"

#include "Files/Base/Clock.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/IO/Csv.h"
#include "Files/IO/Win32/FileSystem.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Runner.h"
#include "Host/System/System.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Gives the handlers one signature, so that their addresses fit the BuiltinFunction column of the
// table at the end. The two instance parameters have no name, so a handler here cannot depend on
// which instance called it.
#define FILE_BUILTIN(name) \
    void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

namespace {
constexpr uint32_t kAttributeMask = 0x37; // the volume bit is never reported
// Covers the program, a space, the arguments and the final null. A 4000-character program may have
// 94 characters of arguments (4000 + 1 + 94 = 4095, which is below 4096); with 95 it is refused.
constexpr size_t kCommandLineBytes = 4096;

// The text returned is whatever the chosen resolver wrote into the buffer. Callers take an empty
// text to mean that the name has no usable path, and several test for it before touching the disk.
std::string Resolve(const char* name, bool save)
{
    char path[2048];
    if (save) File_ResolveSavePath(path, sizeof path, name);
    else File_ResolveBundlePath(path, sizeof path, name);
    return path;
}

// Passed on as a C string, so the text ends at its first null byte.
void SetText(ScriptValue* result, const std::string& text) { ScriptValue_AssignString(result, text.c_str()); }

// Tells a string value without characters behind it from an ordinary empty string. A number is not
// null text.
bool IsNullText(const ScriptValue* arg)
{
    return ScriptValue_Kind(arg) == VALUE_STRING && !ScriptValue_GetStringPtr(arg);
}

// A search as a snapshot: the names are gathered when it starts, so file_find_next reads no folder
// and files made meanwhile do not turn up. `index` is the name handed out last, and `active` is
// set once something was found.
struct FindList {
    std::vector<std::string> names;
    size_t index = 0;
    bool active = false;
};
// Shared by the three file_find builtins, so there is one search at a time and starting another
// drops it.
FindList g_find;

// Names in a folder that match the mask and the attributes, in name order.
void FindIn(const std::string& maskPath, uint32_t attributes, std::vector<std::string>& names)
{
    if (maskPath.empty()) return;
    // Wildcards work in the last part of the path. The folder part is taken literally, and folders
    // below it are not searched.
    std::string folder = File_GetDirectory(maskPath.c_str());
    std::string mask = File_GetName(maskPath.c_str());
    // On the system the game was made for, "*.*" also matches names without a dot.
    if (mask == "*.*") mask = "*";
    std::vector<Host::DirectoryEntry> entries;
    // With an empty folder part the root is listed, and the "/" joined in below still makes a
    // correct path, such as "/a.txt".
    if (mask.empty() || !Host::Files_ListDirectory(folder.empty() ? "/" : folder.c_str(), entries)) return;
    std::sort(entries.begin(), entries.end(),
              [](const Host::DirectoryEntry& a, const Host::DirectoryEntry& b) { return a.name < b.name; });
    for (const Host::DirectoryEntry& entry : entries) {
        if (!Host::Files_MatchMask(mask.c_str(), entry.name.c_str())) continue;
        std::string full = folder + "/" + entry.name;
        uint32_t found = File_GetAttributes(full.c_str());
        // A folder needs fa_directory in the request. A file is taken when the request names
        // nothing besides fa_directory, or when it shares a reported attribute with it. So 0 gives
        // the matching files, whatever their attributes, and fa_directory gives the same files
        // plus the folders.
        bool taken = (found & fa_directory) ? (attributes & fa_directory) != 0
                                            : (attributes & ~fa_directory) == 0 || (attributes & found & kAttributeMask);
        // `names` may already hold the results of another folder, so a name present in both areas
        // is listed once. The comparison is exact, case included.
        if (taken && std::find(names.begin(), names.end(), entry.name) == names.end()) names.push_back(entry.name);
    }
}

// The folder part of a name without a final separator; for a bare name, the folder of
// the file it names.
std::string FolderOf(const char* name)
{
    std::string folder = File_GetDirectory(name);
    // A bare name is looked up in the save area first, then in the program folder. When neither
    // has it, the folder stays empty.
    if (folder.empty() && File_ExistsInSaveArea(name)) folder = File_GetDirectory(Resolve(name, true).c_str());
    else if (folder.empty() && File_ExistsInBundle(name)) folder = File_GetDirectory(Resolve(name, false).c_str());
    // Leaves the separator to the caller: filename_dir wants none and filename_path adds its own.
    // A folder of just "/" becomes empty here.
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}
} // namespace

FILE_BUILTIN(file_exists)
{
    const char* name = Arg_GetString(args, 0);
    // A file of the program folder counts too, so 1 does not mean that file_delete or file_rename
    // can work on it; those look in the save area.
    ScriptValue_SetReal(result, File_ExistsInBundle(name) || File_ExistsInSaveArea(name) ? 1 : 0);
}

FILE_BUILTIN(file_delete)
{
    const char* name = Arg_GetString(args, 0);
    // The existence test comes first, so a missing file gives 0 with no attempt to delete.
    ScriptValue_SetReal(result, File_ExistsInSaveArea(name) && File_DeleteInSaveArea(name) ? 1 : 0);
}

FILE_BUILTIN(file_rename)
{
    const char* from = Arg_GetString(args, 0);
    const char* to = Arg_GetString(args, 1);
    // A missing source leaves the result untouched; 0 is kept for a rename that was refused or
    // failed.
    if (!File_ExistsInSaveArea(from)) return;
    // Both names are resolved in the save area, so a rename neither takes a file out of the
    // program folder nor puts one there.
    std::string source = Resolve(from, true), destination = Resolve(to, true);
    bool renamed = !destination.empty() && Host::Files_Rename(source.c_str(), destination.c_str());
    ScriptValue_SetReal(result, renamed ? 1 : 0);
}

FILE_BUILTIN(file_copy)
{
    // Set first, so that both early returns below report failure. Success is 0 here, not 1 as in
    // file_delete.
    ScriptValue_SetReal(result, -1);
    const char* from = Arg_GetString(args, 0);
    const char* to = Arg_GetString(args, 1);
    std::string bytes;
    bool read = false;
    // The save area's file hides one of the same name in the program folder. If it exists but
    // cannot be read, the copy fails and the other is not tried.
    if (File_ExistsInSaveArea(from)) read = File_LoadFromSaveArea(from, bytes);
    else if (File_ExistsInBundle(from)) read = File_LoadFromBundle(from, bytes);
    if (!read) {
        DebugConsole->Output("Unable to open source file %s\n", from);
        return;
    }
    // The source is complete in memory by now, so a program-folder file can be copied to the same
    // name in the save area.
    if (!File_WriteToSaveArea(to, bytes.data(), bytes.size())) {
        DebugConsole->Output("Unable to open destination file %s\n", to);
        return;
    }
    ScriptValue_SetReal(result, 0);
}

FILE_BUILTIN(directory_create)
{
    std::string path = Resolve(Arg_GetString(args, 0), true);
    ScriptValue_SetReal(result, !path.empty() && File_CreateDirectoryTree(path.c_str()) ? 1 : 0);
}

FILE_BUILTIN(directory_destroy)
{
    // Resolved in the save area alone, so a folder that exists just in the program folder is not
    // what gets removed.
    std::string path = Resolve(Arg_GetString(args, 0), true);
    // The save folder itself is never removed.
    if (path.empty() || path + "/" == Platform_GetSaveDirectory()) return;
    // Takes the folder with its contents. No result is set, so a script has to ask
    // directory_exists afterwards.
    File_DeleteDirectoryTree(path.c_str());
}

FILE_BUILTIN(directory_exists)
{
    const char* name = Arg_GetString(args, 0);
    std::string save = Resolve(name, true), bundle = Resolve(name, false);
    bool exists = (!save.empty() && File_DirectoryExists(save.c_str())) ||
                  (!bundle.empty() && File_DirectoryExists(bundle.c_str()));
    ScriptValue_SetReal(result, exists ? 1 : 0);
}

FILE_BUILTIN(file_find_first)
{
    SetText(result, "");
    const char* mask = Arg_GetString(args, 0);
    auto attributes = uint32_t(Arg_GetInt32(args, 1));
    // The old search is dropped before the mask is checked, so an empty mask ends it as well.
    g_find = FindList();
    if (!*mask) return;
    // Sorting is done per area, not over the whole list. With b.txt in the save area and a.txt and
    // b.txt in the program folder, the order is b.txt, a.txt.
    FindIn(Resolve(mask, true), attributes, g_find.names);
    FindIn(Resolve(mask, false), attributes, g_find.names);
    if (g_find.names.empty()) return;
    g_find.active = true;
    SetText(result, g_find.names[0]);
}

FILE_BUILTIN(file_find_next)
{
    SetText(result, "");
    // Name 0 was handed out by file_find_first, so the index moves before it is read. With two
    // names, the first call gives the name at 1 and the next reaches 2 and gives "".
    if (!g_find.active || ++g_find.index >= g_find.names.size()) return;
    SetText(result, g_find.names[g_find.index]);
}

// Releases the names and clears `active`, so file_find_next gives "" from here on.
FILE_BUILTIN(file_find_close) { g_find = FindList(); }

// The table asks for two arguments, but the answer depends on the name alone.
FILE_BUILTIN(file_attributes)
{
    const char* name = Arg_GetString(args, 0);
    std::string path;
    if (File_ExistsInSaveArea(name)) path = Resolve(name, true);
    else if (File_ExistsInBundle(name)) path = Resolve(name, false);
    // The mask applies to the found attributes, since & binds tighter than ?:. A missing file
    // gives 0, the same as a file with no reported attribute.
    ScriptValue_SetReal(result, path.empty() ? 0 : File_GetAttributes(path.c_str()) & kAttributeMask);
}

FILE_BUILTIN(filename_name) { SetText(result, File_GetName(Arg_GetString(args, 0))); }

FILE_BUILTIN(filename_path)
{
    // Must come before FolderOf, which would handle the name as ordinary text. An empty string is
    // no error and passes.
    if (IsNullText(&args[0])) {
        Error_ReportWithCallStack("null string passed to filename_path", true);
        return;
    }
    std::string folder = FolderOf(Arg_GetString(args, 0));
    // "a/b.txt" gives "a\" here and "a" from filename_dir. An empty folder gets no separator,
    // because a lone "\" would name the root.
    SetText(result, folder.empty() ? folder : folder + "\\");
}

FILE_BUILTIN(filename_dir)
{
    if (IsNullText(&args[0])) {
        Error_ReportWithCallStack("null string passed to filename_dir", true);
        return;
    }
    SetText(result, FolderOf(Arg_GetString(args, 0)));
}

FILE_BUILTIN(filename_drive) { SetText(result, File_GetDrive(Arg_GetString(args, 0))); }

FILE_BUILTIN(filename_ext) { SetText(result, File_GetExtension(Arg_GetString(args, 0))); }

FILE_BUILTIN(filename_change_ext)
{
    std::string name = Arg_GetString(args, 0);
    std::string extension = Arg_GetString(args, 1);
    // With a dot in the name, the part from the last dot on is replaced and the new extension
    // brings its own dot: "a.txt" with ".ini" gives "a.ini". Without one, a missing dot is put in:
    // "a" with "ini" gives "a.ini".
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) SetText(result, name.substr(0, dot) + extension);
    else if (!extension.empty() && extension[0] != '.') SetText(result, name + "." + extension);
    else SetText(result, name + extension);
}

// The program with the arguments split as its start-up on Windows would split them; with
// the wait flag the game waits for it to end, its window answering meanwhile.
FILE_BUILTIN(execute_program)
{
    ScriptValue_SetReal(result, -1);
    const char* program = Arg_GetString(args, 0);
    const char* text = Arg_GetString(args, 1);
    const bool wait = Arg_GetBool(args, 2);
    std::vector<std::string> arguments;
    // The command line ("program arguments") fits the system's buffer or is not run.
    if (*program && std::strlen(program) + 1 + std::strlen(text) < kCommandLineBytes) {
        // Just the arguments are split. The program goes in front as one piece, so spaces in its
        // path do not break it up.
        arguments = Runner_SplitCommandLine(text);
        arguments.insert(arguments.begin(), program);
    }
    // An empty list means the checks above refused the command, and it takes the same failure path
    // as a program that did not start.
    const int64_t process = arguments.empty() ? -1 : Host::System_StartProgram(arguments);
    if (process < 0) {
        DebugConsole->Output("Cannot execute %s\n", program);
        return;
    }
    // Polled with 50 ms pauses, so the game goes on up to about that long after the program has
    // ended. Pumping the messages keeps the window alive meanwhile. Without the flag the loop is
    // not entered.
    while (wait && Host::System_ProgramRunning(process)) {
        Runner_PumpMessages();
        Host::System_SleepMilliseconds(50);
    }
    // 0 says that the program was started; its exit code is not reported.
    ScriptValue_SetReal(result, 0);
}

// The file or address opened as the desktop opens it; the arguments are not passed on.
FILE_BUILTIN(execute_shell)
{
    if (IsNullText(&args[0])) return;
    const char* name = Arg_GetString(args, 0);
    // An empty name is not handed to the desktop and counts as a failure, giving -1.
    const bool opened = *name && Host::System_OpenWithDesktop(name);
    if (!opened) DebugConsole->Output("Cannot execute %s\n", name);
    ScriptValue_SetReal(result, opened ? 0 : -1);
}

FILE_BUILTIN(parameter_count) { ScriptValue_SetReal(result, Runner_ParameterCount()); }

FILE_BUILTIN(parameter_string)
{
    const char* parameter = Runner_Parameter(Arg_GetInt32(args, 0));
    // The null has to be replaced before SetText, whose std::string parameter cannot be built from
    // one.
    SetText(result, parameter ? parameter : "");
}

FILE_BUILTIN(environment_get_variable)
{
    // An unset variable and one set to nothing both give "".
    SetText(result, Env_GetVariable(Arg_GetString(args, 0)).value_or(""));
}

FILE_BUILTIN(zip_unzip)
{
    const char* archive = Arg_GetString(args, 0);
    const char* destination = Arg_GetString(args, 1);
    // The save area's archive wins over one in the program folder. If neither exists, the save
    // path is still passed on, and Zip_Unzip's answer becomes the result.
    std::string path = File_ExistsInSaveArea(archive) || !File_ExistsInBundle(archive) ? Resolve(archive, true)
                                                                                     : Resolve(archive, false);
    ScriptValue_SetReal(result, Zip_Unzip(path.c_str(), Resolve(destination, true).c_str()));
}

FILE_BUILTIN(load_csv)
{
    ScriptValue_SetReal(result, -1);
    // The text is read straight from the value below, so the kind has to be checked first. Other
    // kinds are reported, not converted, and the result stays -1.
    if (ScriptValue_Kind(&args[0]) != VALUE_STRING) {
        Error_ReportWithCallStack("load_csv - parameter should be a filename", false);
        return;
    }
    ScriptValue_SetReal(result, CSV_Load(ScriptValue_GetStringText(&args[0])));
}

namespace {
struct FileSystemBuiltin {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// The handlers index `args` without looking at argc, so a row's count has to cover the highest
// argument its handler reads.
const FileSystemBuiltin kFileSystemBuiltins[] = {
    {"file_exists", F_file_exists, 1},
    {"file_delete", F_file_delete, 1},
    {"file_rename", F_file_rename, 2},
    {"file_copy", F_file_copy, 2},
    {"directory_create", F_directory_create, 1},
    {"directory_destroy", F_directory_destroy, 1},
    {"directory_exists", F_directory_exists, 1},
    {"file_find_first", F_file_find_first, 2},
    {"file_find_next", F_file_find_next, 0},
    {"file_find_close", F_file_find_close, 0},
    {"file_attributes", F_file_attributes, 2},
    {"filename_name", F_filename_name, 1},
    {"filename_path", F_filename_path, 1},
    {"filename_dir", F_filename_dir, 1},
    {"filename_drive", F_filename_drive, 1},
    {"filename_ext", F_filename_ext, 1},
    {"filename_change_ext", F_filename_change_ext, 2},
    {"execute_program", F_execute_program, 3},
    {"execute_shell", F_execute_shell, 2},
    {"parameter_count", F_parameter_count, 0},
    {"parameter_string", F_parameter_string, 1},
    {"environment_get_variable", F_environment_get_variable, 1},
    {"zip_unzip", F_zip_unzip, 2},
    {"load_csv", F_load_csv, 1},
};
} // namespace

void FileSystem_RegisterFunctions()
{
    // Registering again starts with no search in progress.
    g_find = FindList();
    for (const FileSystemBuiltin& builtin : kFileSystemBuiltins)
        Function_Add(builtin.name, builtin.implementation, builtin.argumentCount);
}
