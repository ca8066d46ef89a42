// The script table: loading SCPT, binding scripts to their compiled functions, the global
// initialisation code, lookups and the call by index.
#include "Files/Script/Script.h"

#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Code/VM.h"
#include "Files/Debug/Error.h"
#include "Files/Runner/GameFile.h"
#include "Files/Support/Stream.h"
#include "Files/Variable/Variable.h"
#include "Host/System/System.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Keeps the loaded game's scripts in g_Scripts, with a parallel array of copied names, and runs
// them by index. Script_Load fills both arrays, giving each script either a code index or a source
// text. Script_Prepare must follow to turn the indices into m_compiled or m_code, since
// Script_Call finds nothing to run without one of them. Builtin calls pass from Script_Execute
// through Script_CallByIndex to Script_Call, which picks the binding and uses up the arguments.
// m_name points into the loaded file, so the file must outlive the scripts.
CScript** g_Scripts = nullptr;
int32_t g_ScriptCount = 0;

namespace {
// Same length and indices as g_Scripts; an empty slot is null in both. Resize is the one place
// that changes either length.
char** g_names = nullptr;

char* Copy(const char* text)
{
    size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false));
    std::memcpy(copy, text, size);
    return copy;
}

void Resize(int32_t count)
{
    // g_ScriptCount holds the old count until the end, and both loops rely on it. Going from 5 to
    // 3 frees slots 3 and 4 here; going from 3 to 5 skips this loop and sets slots 3 and 4 to null
    // below.
    for (int32_t i = count; i < g_ScriptCount; i++) {
        delete g_Scripts[i];
        Memory_Free(g_names[i]);
    }
    if (count == 0) {
        Memory_Free(g_Scripts);
        Memory_Free(g_names);
        g_Scripts = nullptr;
        g_names = nullptr;
    } else {
        g_Scripts = static_cast<CScript**>(
            Memory_Realloc(g_Scripts, uint32_t(count) * uint32_t(sizeof(CScript*)), __FILE__, __LINE__));
        g_names = static_cast<char**>(
            Memory_Realloc(g_names, uint32_t(count) * uint32_t(sizeof(char*)), __FILE__, __LINE__));
        for (int32_t i = g_ScriptCount; i < count; i++) {
            g_Scripts[i] = nullptr;
            g_names[i] = nullptr;
        }
    }
    g_ScriptCount = count;
}

bool Damaged(const char* what)
{
    DebugConsole->Output("The game data file is damaged: %s\n", what);
    // Returned so that a caller can log and fail in one statement.
    return false;
}

} // namespace

CScript::~CScript()
{
    // m_compiled is not deleted, since the script only refers to it.
    delete m_code;
    Memory_Free(m_text);
}

const char* CScript::GetText()
{
    if (!m_text) return "";
    // The flag makes this happen once; a second pass would garble text that is already readable.
    if (!m_textUnscrambled) {
        CStream stream;
        // The stream works directly on m_text, so the readable text ends up in the buffer returned
        // below.
        stream.Attach(m_text, int64_t(std::strlen(m_text)));
        stream.Unscramble(STREAM_SCRIPT_TEXT_SEED, 0, 0);
        m_textUnscrambled = true;
    }
    return m_text;
}

bool Script_Load(const uint8_t* body, uint32_t length)
{
    Function_SetScriptLookup(Script_FindByName);
    // The length is tested first because length - 4 would wrap below 4. Dividing the space, rather
    // than multiplying the count, avoids overflow: a 12-byte chunk has room for 2 offsets, so a
    // count of 3 is refused. The old table is still intact at this point.
    if (length < 4 || GameFile_U32(body) > (length - 4) / 4) return Damaged("the script list does not fit its chunk");
    const uint32_t count = GameFile_U32(body);
    // Decides for the whole file whether a record's second word is a code index or the offset of a
    // source text.
    const bool holdsIndex = g_CodeCompiled || GameFile_HasCode();
    Script_FreeAll();
    Resize(int32_t(count));
    for (uint32_t i = 0; i < count; i++) {
        uint32_t record = GameFile_U32(body + 4 + 4 * i);
        // An offset of 0 is an empty slot. It stays null instead of being closed up, so the
        // scripts after it keep their indices.
        if (record == 0) continue;
        uint32_t nameOffset = 0;
        uint32_t second = 0;
        if (!GameFile_ReadU32(record, &nameOffset) || !GameFile_ReadU32(record + 4, &second))
            return Damaged("a script record lies outside the file");
        const char* name = GameFile_TextAt(nameOffset);
        if (!name) return Damaged("a script's name lies outside the file");
        auto* script = new CScript;
        script->m_name = name;
        if (holdsIndex) {
            script->m_codeIndex = second;
        } else {
            const char* text = GameFile_TextAt(second);
            if (!text) {
                // Not in the table yet, so nothing else would free it. Scripts stored earlier stay
                // there until the next Resize.
                delete script;
                return Damaged("a script's text lies outside the file");
            }
            // The script needs a writable buffer of its own, because GetText unscrambles it in
            // place.
            script->m_text = Copy(text);
        }
        g_Scripts[i] = script;
        g_names[i] = Copy(name);
    }
    return true;
}

bool Script_Prepare()
{
    for (int32_t i = 0; i < g_ScriptCount; i++) {
        CScript* script = g_Scripts[i];
        // Scripts holding source text are left unbound, and calling one runs nothing.
        if (!script || script->m_text) continue;
        if (g_CodeCompiled) {
            script->m_compiled = Code_CompiledFunctionAt(int32_t(script->m_codeIndex));
            // A missing entry is logged but does not stop the start: the script stays in the table
            // without a binding.
            if (!script->m_compiled)
                DebugConsole->Output("Script %s names code entry %u, which the compiled game does not have\n",
                                     script->m_name, script->m_codeIndex);
        } else if (GameFile_HasCode()) {
            // Drops the binding of an earlier call, so preparing twice does not leak.
            delete script->m_code;
            script->m_code = new CCode(int32_t(script->m_codeIndex), 0);
            if (!script->m_code->m_code)
                DebugConsole->Output("Script %s names code entry %u, which the data file does not have\n",
                                     script->m_name, script->m_codeIndex);
        } else {
            char text[1024];
            std::snprintf(text, sizeof text, "COMPILATION ERROR in Script: %s\n%s", script->m_name, "");
            Error_Show(text, true);
            // Leaves before any global initialisation code has run.
            return false;
        }
    }

    // One value takes the result of every initialisation entry and is released once after the
    // loop. The entries run before the script bodies, with the global object as both self and
    // other.
    ScriptValue scratch{};
    for (uint32_t i = 0; i < GameFile_GlobalInitCount(); i++) {
        CCode code(GameFile_GlobalInitAt(i), 0);
        Code_Run(g_pGlobal, g_pGlobal, &code, &scratch, nullptr);
    }
    ScriptValue_Release(&scratch);

    // With the collector on, script bodies run their top-level statements once; only
    // scripts with a code entry of their own have any.
    if (g_GCEnabled) {
        // A tool the game waits for sets its breakpoints before the bodies run.
        const bool waiting = Debug_WaitingForDebugger();
        // Ends when the debugger is no longer waited for and its breakpoint list has arrived, or
        // when the server has no port any more. The loop has to call Debug_Service itself for that
        // to happen, and the short sleep keeps it from using a whole core.
        while (waiting && Debug_ServerPort() && (Debug_WaitingForDebugger() || !Debug_BreakpointListReceived())) {
            Debug_Service();
            Host::System_SleepMilliseconds(1);
        }
        for (int32_t i = 0; i < g_ScriptCount; i++) {
            CScript* script = g_Scripts[i];
            if (!script || !script->m_code) continue;
            ScriptValue result{};
            Code_Run(g_pGlobal, g_pGlobal, script->m_code, &result, nullptr);
            ScriptValue_Release(&result);
        }
    }
    return true;
}

int32_t Script_GetCount() { return g_ScriptCount; }

bool Script_Exists(int32_t index) { return Script_GetByIndex(index) != nullptr; }

const char* Script_GetName(int32_t index)
{
    // The existence test also checks the range, so it must come before g_names is indexed.
    if (!Script_Exists(index) || !g_names[index]) return "<undefined>";
    return g_names[index];
}

int32_t Script_FindByName(const char* name)
{
    if (!name) return -1;
    for (int32_t i = g_ScriptCount - 1; i >= 0; i--)
        if (g_Scripts[i] && g_names[i] && std::strcmp(g_names[i], name) == 0) return i;
    return -1;
}

CScript* Script_FindOwner(const char* name)
{
    // Only bytecode shares code between scripts; compiled scripts own theirs.
    CScript* named = Script_GetByIndex(Script_FindByName(name));
    if (!named || !named->m_code || !named->m_code->m_code) return nullptr;
    const uint8_t* bytecode = named->m_code->m_code->code;
    for (int32_t i = g_ScriptCount - 1; i >= 0; i--) {
        CCode* code = g_Scripts[i] ? g_Scripts[i]->m_code : nullptr;
        // Scripts sharing one block of bytecode hold the same code pointer; the owner is the one
        // that starts at offset 0 of it.
        if (code && code->m_code && code->m_startOffset == 0 && code->m_code->code == bytecode) return g_Scripts[i];
    }
    return nullptr;
}

bool Script_CallByIndex(int32_t index, CInstance* self, CInstance* other, int32_t argc, ScriptValue* result,
                        ScriptValue* args)
{
    CScript* script = Script_GetByIndex(index);
    return script && Script_Call(script, self, other, argc, result, args);
}

void Script_Execute(int32_t index, CInstance* self, CInstance* other, int32_t count, const ScriptValue* values,
                    ScriptValue* result)
{
    ScriptValue arguments[SCRIPT_EXECUTE_ARGUMENTS];
    // Keeps the count within the local array: 20 becomes 15 and -3 becomes 0. Values past the
    // fifteenth are dropped.
    count = std::clamp(count, 0, SCRIPT_EXECUTE_ARGUMENTS);
    // Copies are needed because Script_Call sets its arguments to undefined, while the caller's
    // values are const.
    for (int32_t i = 0; i < count; i++) Op_CopyValue(&arguments[i], &values[i]);
    ScriptValue returned{};
    // The answer when there is no script at the index, or when the script returns nothing.
    returned.kind = VALUE_UNDEFINED;
    // The running script's argument count is saved and restored around the call.
    Script_CallByIndex(index, self, other, count, &returned, arguments);
    if (g_ErrorPending) {
        const CountedString* last = Error_GetLast();
        Error_ReportWithCallStack(last && last->text ? last->text : "", false);
    }
    Op_AssignValue(result, &returned);
    ScriptValue_Release(&returned);
    // Needed even though Script_Call clears its arguments: for an index without a script it is
    // never reached, and the copies still hold their values.
    for (int32_t i = 0; i < count; i++) ScriptValue_Release(&arguments[i]);
}

bool Script_Call(CScript* script, CInstance* self, CInstance* other, int32_t argc, ScriptValue* result,
                 ScriptValue* args)
{
    if (argc < 0) argc = 0;

    // Calls nest. If a script with 2 arguments calls one with 5, the outer script must find its
    // own 2 again afterwards.
    ScriptValue* savedArguments = g_VMArguments;
    int32_t savedCount = g_VMArgumentCount;
    g_VMArguments = args;
    g_VMArgumentCount = argc;

    bool ok = true;
    const CompiledFunction* compiled = script->m_compiled;
    if (compiled && compiled->script) {
        ScriptValue* small[16];
        // Up to 16 pointers fit on the stack; a call with 17 or more allocates its array and frees
        // it after the call.
        ScriptValue** pointers = argc <= 16 ? small : new ScriptValue*[size_t(argc)];
        for (int32_t i = 0; i < argc; i++) pointers[i] = &args[i];
        compiled->script(self, other, result, argc, pointers);
        if (pointers != small) delete[] pointers;
    } else if (compiled && compiled->function) {
        // This form receives no arguments and no result; the arguments are only in g_VMArguments
        // during the call.
        compiled->function(self, other);
    } else if (script->m_code && script->m_code->m_code && script->m_code->m_code->size > 0 && g_CodeRunEnabled) {
        // Bytecode takes the arguments onto its own stack; an error it raised under
        // capture fails the call.
        g_ErrorPending = false;
        VM_ExecScript(script->m_code, self, other, result, nullptr, argc, args, nullptr);
        if (g_ErrorPending) {
            const CountedString* last = Error_GetLast();
            char text[1024];
            // Built in a local buffer because Error_SetLast replaces the text being read. When
            // failing calls nest, each level can add its own "In script" line in front, cut off at
            // 1023 characters.
            std::snprintf(text, sizeof text, "In script %s:\n%s", script->m_name, last && last->text ? last->text : "");
            Error_SetLast(text);
            ok = false;
        }
    }

    // The callee consumes its arguments.
    for (int32_t i = 0; i < argc; i++) ScriptValue_SetUndefined(&args[i]);
    g_VMArguments = savedArguments;
    g_VMArgumentCount = savedCount;
    return ok;
}

void Script_FreeAll() { Resize(0); }

void Script_DeleteAll() { Resize(0); }
