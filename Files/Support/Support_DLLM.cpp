// External library calls through libffi: one call path for every signature.
#include "Files/Support/Support_DLLM.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/IO/Win32/FileSystem.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Support/DataStructures.h"
#include "Host/System/System.h"

#include <ffi.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace support_dllm {

// Binds script calls to exports of native libraries. DLL_Define checks a signature, opens or
// reuses the library, finds the export and appends a record with a prepared libffi call
// description; the record's position in g_functions is the index scripts hold. DLL_Call looks up
// that record, lays out the script values as libffi wants them and converts the return value. Live
// records with the same path share one module handle. DLL_Free therefore clears the handle in each
// of them and closes it once, leaving the records so that later indices do not shift.
struct ExternalFunction {
    std::string libraryPath;
    void* module = nullptr; // null once freed
    std::string name;
    void* procedure = nullptr;
    bool decorated = false;
    int32_t argumentCount = 0;
    bool argumentIsText[DLL_MAX_ARGUMENTS] = {};
    bool returnsText = false;
    ffi_type* argumentTypes[DLL_MAX_ARGUMENTS] = {};
    ffi_cif cif = {};
};

// The call description points into its record, so records stay where they are made.
std::vector<std::unique_ptr<ExternalFunction>> g_functions;

constexpr const char* kRegisterCallbacks = "RegisterCallbacks";

// The four callbacks a library's "RegisterCallbacks" export is given, in this order.
using RegisterCallbacksFunction = void (*)(void* postEvent, void* createMap, void* addReal, void* addText);

// Searches from the newest record, because a library may have been freed and defined again: its
// older records then hold null while the newest holds the live handle. Null means the path was
// never loaded or is now freed, and in both cases DLL_Define opens it.
void* LoadedModule(const std::string& path)
{
    for (auto it = g_functions.rbegin(); it != g_functions.rend(); ++it)
        if ((*it)->libraryPath == path) return (*it)->module;
    return nullptr;
}

// A text argument's bytes, copied so that the library cannot write into a shared string.
struct CallTexts {
    std::vector<char> bytes[DLL_MAX_ARGUMENTS];
};

} // namespace support_dllm

using support_dllm::ExternalFunction;
using support_dllm::g_functions;

// Maps a script's library name to the one path used both as the file to open and as the key that
// compares records, so DLL_Define and DLL_Free must both go through it.
std::string DLL_LibraryPath(const char* library)
{
    if (!library || !*library) return std::string();
    std::string name = library;
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) return std::string();
    // "Audio.dll" becomes "libAudio.so"; a name with another ending is kept as it is.
    if (File_EndsWithNoCase(name.c_str(), ".dll")) name = "lib" + name.substr(0, name.size() - 4) + ".so";
    const std::string folder = Platform_GetProgramDirectory();
    if (folder.empty() || folder[0] != '/') return std::string();
    // No separator is added here, so the folder has to end with its own slash.
    return folder + name;
}

// The record joins the table only after every step has succeeded, so a failed definition uses up
// no index. Defining the same export twice gives two records with separate indices.
int32_t DLL_Define(const char* library, const char* name, int32_t, int32_t argumentCount, const bool* argumentIsText,
                   bool returnsText)
{
    const char* shown = name ? name : "";
    if (argumentCount < 0 || argumentCount > DLL_MAX_ARGUMENTS) {
        DebugConsole->Output("ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n", shown,
                             argumentCount);
        return -1;
    }
    int32_t texts = 0;
    // The number of texts decides whether more than four arguments are allowed, and later enters
    // the byte count of the decorated name.
    for (int32_t i = 0; i < argumentCount; i++) texts += argumentIsText[i] ? 1 : 0;
    if (argumentCount > DLL_MAX_MIXED_ARGUMENTS && texts > 0) {
        DebugConsole->Output(
            "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all numbers\n", shown);
        return -1;
    }
    const std::string path = DLL_LibraryPath(library);
    if (path.empty()) {
        DebugConsole->Output("ERROR :: DLL_Define :: library %s is not a file name of the program folder\n",
                             library ? library : "");
        return -1;
    }

    void* module = support_dllm::LoadedModule(path);
    const bool loadedNow = module == nullptr;
    if (loadedNow) {
        int32_t error = 0;
        module = Host::Library_Open(path.c_str(), &error);
        if (!module) {
            DebugConsole->Output("LoadLibraryA failed with error code %d\n", error);
            DebugConsole->Output("%s: %s\n", path.c_str(), Host::Library_LastError());
            return -1;
        }
    }

    auto function = std::make_unique<ExternalFunction>();
    function->libraryPath = path;
    function->module = module;
    function->name = shown;
    function->procedure = Host::Library_Symbol(module, shown);
    if (!function->procedure) {
        // The second lookup uses the 32-bit stdcall form of the name, with 8 bytes for a double
        // and 4 for a text pointer. "Foo" with two numbers and one text gives 8 * 2 + 4 * 1 = 20,
        // so "_Foo@20" is looked up.
        const int32_t bytes = 8 * (argumentCount - texts) + 4 * texts;
        const std::string decorated = "_" + function->name + "@" + std::to_string(bytes);
        function->procedure = Host::Library_Symbol(module, decorated.c_str());
        function->decorated = true;
    }
    if (!function->procedure) {
        // Only a handle opened by this call is closed; a reused one still serves earlier
        // definitions.
        if (loadedNow) Host::Library_Close(module);
        return -1;
    }

    function->argumentCount = argumentCount;
    for (int32_t i = 0; i < argumentCount; i++) {
        function->argumentIsText[i] = argumentIsText[i];
        function->argumentTypes[i] = argumentIsText[i] ? &ffi_type_pointer : &ffi_type_double;
    }
    function->returnsText = returnsText;
    // libffi keeps the pointer to argumentTypes instead of copying the array, so the types are
    // filled in first and must stay unchanged while the record lives.
    if (ffi_prep_cif(&function->cif, FFI_DEFAULT_ABI, unsigned(argumentCount),
                     returnsText ? &ffi_type_pointer : &ffi_type_double, function->argumentTypes) != FFI_OK) {
        if (loadedNow) Host::Library_Close(module);
        return -1;
    }

    // Taken out before the move below, which leaves the local pointer null.
    void* procedure = function->procedure;
    g_functions.push_back(std::move(function));
    // Matches any export name that contains the word, not just the exact name. The export is
    // called at once with the four callbacks, whatever signature the script declared for it.
    if (std::strstr(shown, support_dllm::kRegisterCallbacks)) {
        auto registerCallbacks = reinterpret_cast<support_dllm::RegisterCallbacksFunction>(procedure);
        registerCallbacks(reinterpret_cast<void*>(&Async_PostEvent), reinterpret_cast<void*>(&DS_MapCreateWithEntries),
                          reinterpret_cast<void*>(&DS_MapAddRealLocked),
                          reinterpret_cast<void*>(&DS_MapAddStringLocked));
    }
    return int32_t(g_functions.size() - 1);
}

void DLL_Call(int32_t index, int32_t argumentCount, const ScriptValue* arguments, ScriptValue* result)
{
    // Set first, so that every early return below leaves a defined result.
    ScriptValue_SetReal(result, 0);
    if (index < 0 || size_t(index) >= g_functions.size()) return;
    const ExternalFunction& function = *g_functions[size_t(index)];
    // The exact count match also bounds the arrays below, since DLL_Define accepts no more than
    // DLL_MAX_ARGUMENTS.
    if (argumentCount != function.argumentCount || !function.module || g_ExtensionTrace) return;

    double numbers[DLL_MAX_ARGUMENTS];
    void* pointers[DLL_MAX_ARGUMENTS];
    void* values[DLL_MAX_ARGUMENTS];
    // The text copies last until this function returns, so a pointer to one that the library keeps
    // is invalid after the call.
    support_dllm::CallTexts texts;
    for (int32_t i = 0; i < argumentCount; i++) {
        const ScriptValue& argument = arguments[i];
        const uint32_t kind = ScriptValue_Kind(&argument);
        if (function.argumentIsText[i]) {
            if (kind == VALUE_STRING) {
                const char* text = ScriptValue_GetStringText(&argument);
                // The added 1 copies the terminating zero: "ab" takes 3 bytes, and an empty text
                // still has one byte to point at.
                texts.bytes[i].assign(text, text + std::strlen(text) + 1);
                pointers[i] = texts.bytes[i].data();
            } else if (kind == VALUE_PTR) {
                // A pointer is handed over uncopied, so what the library writes through it lands
                // in the caller's memory.
                pointers[i] = argument.ptr;
            } else {
                return;
            }
            // libffi takes the address of each argument, hence a pointer to the pointer here and a
            // pointer to the double below.
            values[i] = &pointers[i];
        } else {
            // A value that is not a number is passed as 0.0 and the call goes on, whereas a wrong
            // kind in a text position cancels it.
            const bool number = kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
            numbers[i] = number ? Arg_GetReal(arguments, i) : 0.0;
            values[i] = &numbers[i];
        }
    }

    union {
        double real;
        const char* text;
        // Makes the storage at least as wide as ffi_arg, the minimum libffi requires for a return
        // value.
        ffi_arg word;
    } returned = {};
    ffi_call(const_cast<ffi_cif*>(&function.cif), FFI_FN(function.procedure), &returned, values);
    if (function.returnsText) ScriptValue_AssignString(result, returned.text ? returned.text : "");
    else ScriptValue_SetReal(result, returned.real);
}

void DLL_Free(const char* library)
{
    const std::string path = DLL_LibraryPath(library);
    if (path.empty()) return;
    void* module = nullptr;
    for (const auto& function : g_functions) {
        if (function->libraryPath != path || !function->module) continue;
        if (!module) module = function->module;
        // Cleared before the close, so no record is left with a handle to a closed library. A
        // later DLL_Define of the same name opens it anew under a new index, and the old indices
        // stay dead.
        function->module = nullptr;
    }
    if (module) Host::Library_Close(module);
}

void DLL_FreeAll() { g_functions.clear(); }
