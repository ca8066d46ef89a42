// The EXTN reader, the preparation that defines every extension function as an external
// library call, the lookup and call by id, and the initialisation and finalisation runs.
#include "Files/Extension/Extension.h"

#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Extension/Extension_Class.h"
#include "Files/Object/Instance.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Support/Support_DLLM.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Turns file offsets into owned package, file and function records, then into two tables indexed
// by function id that scripts' calls go through. Extension_Load must come first, then
// Extension_Prepare, and only then do calls and the initialisation run reach a library, because
// the id tables stay empty until the prepare step fills them. g_packages owns the records while
// g_table holds plain pointers to them by position, so the two are filled and cleared together.
// Names are resolved to ids by a linear search, and ids to library definitions by direct indexing.
// A read error drops everything already read.
CExtensionFunction* CExtensionPackage::find(const char* functionName) const
{
    // Comparing a std::string with a null pointer is undefined, so a null name is answered here as
    // not found.
    if (!functionName) return nullptr;
    // Files are searched in their stored order, so when two files of a package share a function
    // name the earlier one wins.
    for (const auto& file : files)
        for (const auto& function : file->functions)
            if (function->name == functionName) return function.get();
    return nullptr;
}

namespace extension_main {

// The engine maker's own package, which defines nothing and runs nothing.
constexpr const char* kMakerPackage = "ZoboGames";
// Ids size the id tables: a larger one is damage, not gigabytes.
constexpr uint32_t kMaxId = 0xFFFFF;

// Records stay allocated even after their package is dropped from g_table, and each is held by
// unique_ptr, so growing this vector never moves a record that g_table points to.
std::vector<std::unique_ptr<CExtensionPackage>> g_packages; // every package read, dropped ones too
// Order matters: lookups by name and the initialisation runs walk this table from the front, and
// every walk has to skip null entries.
std::vector<CExtensionPackage*> g_table;                    // by EXTN position; null when empty or dropped

// By function id, over the kept packages.
constexpr int32_t kRouteExternal = 0;
// Indexed by function id and always the same size as g_route; -1 marks an id without a definition.
std::vector<int32_t> g_externalIndex; // what DLL_Define gave
// The bounds check of a call uses this table's size, and an entry other than kRouteExternal means
// that no kept package defines the id.
std::vector<int32_t> g_route;

bool Damaged(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool Damaged(const char* format, ...)
{
    // vsnprintf cuts a longer message at 255 characters and still terminates it.
    char what[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof what, format, args);
    va_end(args);
    GameFile_LoadError("Error on load\nThe extension packages are damaged: %s\n", what);
    // The constant false lets a reader report and fail in one statement, as in "return
    // Damaged(...)".
    return false;
}

// The chunk's words by file offset, every record inside the chunk, and a budget of
// records so that offsets named again and again cannot make more than the chunk holds.
class ChunkReader {
public:
    // The budget is one record per four bytes: a 400-byte chunk allows 100 records of all kinds
    // together. Without it, lists that name the same record repeatedly could multiply at each of
    // the three levels.
    ChunkReader(const uint8_t* body, uint32_t length)
        : m_start(GameFile_OffsetOf(body)), m_end(m_start + length), m_records(length / 4)
    {
    }
    uint32_t Start() const { return m_start; }
    // Callers pass the count in 64 bits, so 6 + 0xFFFFFFFF stays large instead of wrapping to 5.
    // The offset is compared with the end before the subtraction, which therefore cannot go below
    // zero. For a chunk from 1000 to 1040, offset 1016 leaves 24 bytes and fits 6 words, while
    // 1020 fits only 5.
    bool Fits(uint32_t offset, uint64_t words) const
    {
        return offset >= m_start && offset <= m_end && words <= (m_end - offset) / 4;
    }
    // Does no range check of its own: Fits must have accepted the words before they are read.
    uint32_t Word(uint32_t offset) const { return GameFile_U32(GameFile_Base + offset); }
    // Offset 0 is the empty text.
    bool Text(uint32_t offset, std::string* out) const
    {
        // Cleared first, so offset 0 and a failed lookup both leave an empty text rather than the
        // previous value. Texts are looked up in the whole file, not just in this chunk.
        out->clear();
        if (offset == 0) return true;
        const char* text = GameFile_TextAt(offset);
        if (text) *out = text;
        return text != nullptr;
    }
    bool TakeRecord()
    {
        if (m_records == 0) return false;
        m_records--;
        return true;
    }

private:
    uint32_t m_start;
    uint32_t m_end;
    uint32_t m_records;
};

// The record is six words (name, id, call kind, return type, exported name, argument count)
// followed by one word per argument type. The fixed part is checked first because the count that
// sizes the rest lies inside it.
bool ReadFunction(ChunkReader& chunk, uint32_t at, CExtensionFunction* function)
{
    if (!chunk.TakeRecord()) return Damaged("it names more records than it holds");
    if (!chunk.Fits(at, 6)) return Damaged("a function lies outside the chunk");
    const uint32_t count = chunk.Word(at + 20);
    if (!chunk.Fits(at, 6 + uint64_t(count))) return Damaged("a function's argument types lie outside the chunk");
    const uint32_t id = chunk.Word(at + 4);
    if (id > kMaxId) return Damaged("a function's id %u is above %u", id, kMaxId);
    if (!chunk.Text(chunk.Word(at), &function->name) || !chunk.Text(chunk.Word(at + 16), &function->externalName))
        return Damaged("a function's name lies outside the file");
    function->id = int32_t(id);
    function->callKind = int32_t(chunk.Word(at + 8));
    function->returnType = int32_t(chunk.Word(at + 12));
    function->argumentCount = int32_t(count); // the chunk bounds it far below 2^31
    // Types past the sixteenth are skipped, while argumentCount keeps the full number. Entries
    // beyond a shorter list keep the real type that the constructor gave them.
    for (uint32_t i = 0; i < std::min<uint32_t>(count, EXTENSION_MAX_ARGUMENT_TYPES); i++)
        function->argumentTypes[i] = int32_t(chunk.Word(at + 24 + 4 * i));
    return true;
}

// Five words (file name, finalisation name, initialisation name, kind, function count) come before
// the function offsets. The finalisation name is stored ahead of the initialisation name.
bool ReadFile(ChunkReader& chunk, uint32_t at, CExtensionFile* file)
{
    if (!chunk.TakeRecord()) return Damaged("it names more records than it holds");
    if (!chunk.Fits(at, 5)) return Damaged("a file lies outside the chunk");
    const uint32_t count = chunk.Word(at + 16);
    if (!chunk.Fits(at, 5 + uint64_t(count))) return Damaged("a file's function list lies outside the chunk");
    if (!chunk.Text(chunk.Word(at), &file->fileName) || !chunk.Text(chunk.Word(at + 4), &file->finalName) ||
        !chunk.Text(chunk.Word(at + 8), &file->initName))
        return Damaged("a file's name lies outside the file");
    file->kind = chunk.Word(at + 12);
    for (uint32_t i = 0; i < count; i++) {
        auto function = std::make_unique<CExtensionFunction>();
        // The function is attached only once it has been read completely; on failure its
        // unique_ptr frees it and the false travels up to Extension_Load.
        if (!ReadFunction(chunk, chunk.Word(at + 20 + 4 * i), function.get())) return false;
        file->functions.push_back(std::move(function));
    }
    return true;
}

bool ReadPackage(ChunkReader& chunk, uint32_t at, CExtensionPackage* package)
{
    if (!chunk.TakeRecord()) return Damaged("it names more records than it holds");
    if (!chunk.Fits(at, 4)) return Damaged("a package lies outside the chunk");
    const uint32_t count = chunk.Word(at + 12);
    if (!chunk.Fits(at, 4 + uint64_t(count))) return Damaged("a package's file list lies outside the chunk");
    if (!chunk.Text(chunk.Word(at), &package->name) || !chunk.Text(chunk.Word(at + 4), &package->second) ||
        !chunk.Text(chunk.Word(at + 8), &package->third))
        return Damaged("a package's name lies outside the file");
    for (uint32_t i = 0; i < count; i++) {
        auto file = std::make_unique<CExtensionFile>();
        // An empty file record stays in its place, with nothing in it.
        const uint32_t offset = chunk.Word(at + 16 + 4 * i);
        // Offset 0 must be tested before ReadFile, which would reject it as lying outside the
        // chunk.
        if (offset && !ReadFile(chunk, offset, file.get())) return false;
        package->files.push_back(std::move(file));
    }
    return true;
}

// Runs each kept file's initialisation or finalisation function.
bool RunFunctions(bool initialisation)
{
    // Runs in table order and then file order, and stops at the first failure, so later files are
    // not run after an error.
    for (CExtensionPackage* package : g_table) {
        if (!package) continue;
        for (const auto& file : package->files) {
            const std::string& name = initialisation ? file->initName : file->finalName;
            if (name.empty()) continue;
            // Code needs an instance to run in, so a temporary one serves as both self and other
            // and is deleted on every path below.
            CInstance* temporary = new CInstance(0, 0, 0, -1, false);
            ScriptValue result{};
            result.kind = VALUE_UNDEFINED;
            bool ran = true;
            // A script takes precedence over a library function of the same name.
            const int32_t script = Script_FindByName(name.c_str());
            if (script >= 0) {
                if (!Script_CallByIndex(script, temporary, temporary, 0, &result, nullptr)) {
                    const CountedString* last = Error_GetLast();
                    Error_Show(last && last->text ? last->text : "", true);
                    ran = false;
                }
            } else if (CExtensionFunction* function = package->find(name.c_str())) {
                // The search covers only this file's own package, so the id was defined by the
                // prepare step. The returned value is discarded, and a failing library call does
                // not stop the run.
                Extension_CallFunction(function->id, 0, nullptr, &result);
            } else {
                char text[1100];
                std::snprintf(text, sizeof text,
                              initialisation ? "Could not locate initialization function %s"
                                             : "Could not locate finalization function %s",
                              name.c_str());
                Error_Show(text, true);
                ran = false;
            }
            // Released before the early return, so a result that holds a reference is given back
            // on failure too.
            ScriptValue_Release(&result);
            delete temporary;
            if (!ran) return false;
        }
    }
    return true;
}

} // namespace extension_main

using namespace extension_main;

bool Extension_Load(const uint8_t* body, uint32_t length)
{
    // Registered before anything is read; with empty tables the lookup simply answers -1.
    Function_SetExtensionLookup(Extension_FindFunction);
    Extension_FreeAll();
    ChunkReader chunk(body, length);
    const uint32_t start = chunk.Start();
    // The first test makes the count word readable, and only then is the count used to check the
    // offset list; the short circuit keeps that order.
    if (!chunk.Fits(start, 1) || !chunk.Fits(start, 1 + uint64_t(chunk.Word(start))))
        return Damaged("the package list does not fit its chunk");
    const uint32_t count = chunk.Word(start);
    // Sized up front so that a zero offset leaves a null at its own position and later packages
    // keep theirs.
    g_table.assign(count, nullptr);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t offset = chunk.Word(start + 4 + 4 * i);
        if (!offset) continue;
        auto package = std::make_unique<CExtensionPackage>();
        package->name = "temp" + std::to_string(std::rand() % 999);
        if (!ReadPackage(chunk, offset, package.get())) {
            // Packages accepted earlier in the loop go as well, so a failed load leaves no partial
            // table.
            Extension_FreeAll();
            return false;
        }
        g_table[i] = package.get();
        g_packages.push_back(std::move(package));
    }
    return true;
}

bool Extension_Prepare()
{
    // Done before the largest id is sought, so dropped packages neither enlarge the tables nor get
    // defined. Only the table pointer is cleared; g_packages still owns the record.
    for (CExtensionPackage*& package : g_table)
        if (package && package->name == kMakerPackage) package = nullptr;

    int32_t largest = -1;
    for (CExtensionPackage* package : g_table) {
        if (!package) continue;
        for (const auto& file : package->files)
            for (const auto& function : file->functions) largest = std::max(largest, function->id);
    }
    // With no functions, largest stays -1 and the size is 0, so every call is refused. The id
    // limit caps each table at 1048576 entries, or 4 MiB.
    const size_t size = size_t(largest + 1);
    g_externalIndex.assign(size, -1);
    g_route.assign(size, -1);

    for (CExtensionPackage* package : g_table) {
        if (!package) continue;
        for (const auto& file : package->files) {
            for (const auto& function : file->functions) {
                const size_t id = size_t(function->id);
                // Starts all false, so only arguments declared as strings are marked as text.
                bool isText[EXTENSION_MAX_ARGUMENT_TYPES] = {};
                for (int32_t i = 0; i < std::min(function->argumentCount, EXTENSION_MAX_ARGUMENT_TYPES); i++)
                    isText[i] = function->argumentTypes[i] == EXTENSION_TYPE_STRING;
                // Ids are not checked for duplicates: when two functions share one, the later
                // definition replaces the earlier.
                g_externalIndex[id] = DLL_Define(file->fileName.c_str(), function->externalName.c_str(),
                                                 function->callKind != EXTENSION_CALL_CDECL, function->argumentCount,
                                                 isText, function->returnType == EXTENSION_TYPE_STRING);
                // Set whatever DLL_Define returned, so a function whose library could not be
                // defined still counts as known.
                g_route[id] = kRouteExternal;
            }
        }
    }
    return true;
}

int32_t Extension_FindFunction(const char* name)
{
    for (CExtensionPackage* package : g_table) {
        if (!package) continue;
        if (CExtensionFunction* function = package->find(name)) return function->id;
    }
    return -1;
}

bool Extension_CallFunction(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result)
{
    // A negative id is rejected before the cast to size_t, and ids in a gap are caught by their
    // route of -1.
    if (id < 0 || size_t(id) >= g_route.size() || g_route[size_t(id)] != kRouteExternal) return false;
    DLL_Call(g_externalIndex[size_t(id)], argc, args, result);
    return true;
}

bool Extension_RunInitFunctions() { return RunFunctions(true); }

bool Extension_RunFinalFunctions() { return RunFunctions(false); }

// Clears the id tables too, so ids from an earlier game are refused until the next prepare step.
void Extension_FreeAll()
{
    g_table.clear();
    g_packages.clear();
    g_externalIndex.clear();
    g_route.clear();
}
