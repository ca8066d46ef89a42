// The script table: scripts loaded from the SCPT chunk, found by index or name, bound to
// their compiled functions (or code entries) and called by index.
#pragma once

#include <cstdint>

struct ScriptValue;
struct CompiledFunction;
class CCode;
class CInstance;

class CScript {
public:
    CScript() = default;
    virtual ~CScript();
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    CCode* GetCode() const { return m_code; }
    // The source text, unscrambled on the first request; an empty text for a script
    // that holds a code index.
    const char* GetText();

    CCode* m_code = nullptr;                       // owned; bytecode binding
    const CompiledFunction* m_compiled = nullptr;  // compiled binding
    uint32_t m_codeIndex = 0;
    char* m_text = nullptr;                        // owned; set instead of a code index
    bool m_textUnscrambled = false;
    const char* m_name = nullptr;                  // points into the loaded file
};

bool Script_Load(const uint8_t* body, uint32_t length);
// Binds every script and runs the global initialisation code; false after a binding error.
bool Script_Prepare();
int32_t Script_GetCount();
// The table itself, read inline on the bytecode executor's calls.
extern CScript** g_Scripts;
extern int32_t g_ScriptCount;
inline CScript* Script_GetByIndex(int32_t index)
{
    return index >= 0 && index < g_ScriptCount ? g_Scripts[index] : nullptr;
}
bool Script_Exists(int32_t index);
const char* Script_GetName(int32_t index);
// From the last slot down: of two scripts with one name the later is found; -1 when none.
int32_t Script_FindByName(const char* name);
// The script whose code defines the named one (bytecode binding only; null otherwise).
CScript* Script_FindOwner(const char* name);
// Runs the script; the arguments are consumed (undefined afterwards). False for an
// index without a script.
bool Script_CallByIndex(int32_t index, CInstance* self, CInstance* other, int32_t argc, ScriptValue* result,
                        ScriptValue* args);
bool Script_Call(CScript* script, CInstance* self, CInstance* other, int32_t argc, ScriptValue* result,
                 ScriptValue* args);
// The builtins' call of a script by index: the script takes copies of the values (up to
// SCRIPT_EXECUTE_ARGUMENTS), its answer becomes the result, and an error it left pending is
// reported (not fatal). An index without a script runs nothing.
constexpr int32_t SCRIPT_EXECUTE_ARGUMENTS = 15;
void Script_Execute(int32_t index, CInstance* self, CInstance* other, int32_t count, const ScriptValue* values,
                    ScriptValue* result);
void Script_FreeAll();
void Script_DeleteAll();
