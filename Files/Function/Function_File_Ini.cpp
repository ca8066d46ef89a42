// The INI builtins: one current INI file at a time, ended (and stored when changed) by
// ini_close or by the next open. The game-end flush of IniFile_FlushOpenFiles covers it
// too, since every CIniFile is listed there while it lives.
#include "Files/Function/Function_File_Ini.h"

#include "Files/Base/IniFile.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

namespace {

CIniFile* g_currentIni = nullptr;
// The texts of the last unchanged files closed, each as one string record for as long as
// its parse is the one held beside it, the latest first: the game closes language.ini, all
// 44 KB of it, after every text it reads, and save.ini between.
struct ClosedText {
    std::shared_ptr<const IniParse> parse;
    ScriptValue text{};
};
ClosedText g_closed[4];

// The text of the file's parse; built, in place of the one closed longest ago, when no
// entry holds it.
const ScriptValue& ClosedTextOf(const CIniFile& ini)
{
    const std::shared_ptr<const IniParse>& parse = ini.SharedParse();
    size_t at = 0;
    while (at + 1 < std::size(g_closed) && g_closed[at].parse != parse) at++;
    ClosedText& entry = g_closed[at];
    if (entry.parse != parse || !parse) {
        int32_t length = 0;
        char* text = ini.BuildTextForValue(&length);
        ScriptValue_AdoptString(&entry.text, text, length);
        entry.parse = parse;
    }
    std::rotate(g_closed, g_closed + at, g_closed + at + 1);
    return g_closed[0].text;
}

const char kReadError[] = "Trying to read from undefined INI file";
const char kWriteError[] = "Trying to write to undefined INI file";
const char kChangeError[] = "Trying to change undefined INI file";

// Ends the current INI file; its text is built (and the file stored when changed) by
// the caller's choice of ToText or Flush.
CIniFile* TakeCurrent()
{
    CIniFile* ini = g_currentIni;
    g_currentIni = nullptr;
    return ini;
}

void EndCurrent()
{
    CIniFile* ini = TakeCurrent();
    if (!ini) return;
    ini->Flush();
    delete ini;
}

bool HaveIni(const char* error)
{
    if (g_currentIni) return true;
    Error_ReportWithCallStack(error, false);
    return false;
}

} // namespace

void Direct_ini_open(const char* fileName)
{
    if (!fileName || !*fileName) return;
    EndCurrent();
    g_currentIni = new CIniFile(fileName, false);
}

double Direct_ini_read_real(const char* section, const char* key, double defaultValue)
{
    if (!HaveIni(kReadError)) return defaultValue;
    const IniKey* found = g_currentIni->FindKey(section, key);
    if (!found) return defaultValue;
    double value = 0.0;
    return Text_ParseReal(found->value.c_str(), &value) ? value : 0.0;
}

void Direct_ini_write_real(const char* section, const char* key, double value)
{
    if (!HaveIni(kWriteError)) return;
    // Room for "%f" of the largest double: its 309 integer digits would not fit the
    // usual 256 bytes, and a cut number would be stored as another value.
    char text[DBL_MAX_10_EXP + 24];
    std::snprintf(text, sizeof text, "%f", value);
    g_currentIni->WriteString(section, key, text);
}

namespace {

void F_ini_open(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    Direct_ini_open(Arg_GetString(args, 0));
}

void F_ini_open_from_string(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* text = Arg_GetString(args, 0);
    EndCurrent();
    g_currentIni = new CIniFile();
    g_currentIni->OpenFromText(text ? text : "");
}

void F_ini_close(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    CIniFile* ini = TakeCurrent();
    if (!ini) {
        ScriptValue_AssignString(result, "");
        return;
    }
    if (!ini->SharedParse()) {
        const std::string& text = ini->ToText();
        ScriptValue_AssignString(result, text.data(), int32_t(text.size()));
    } else {
        // Stored first when a command asked for it; the text goes straight into the record.
        ini->Flush();
        Op_AssignValue(result, &ClosedTextOf(*ini));
    }
    delete ini;
}

void F_ini_read_string(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (!HaveIni(kReadError)) return;
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    if (const IniKey* found = g_currentIni->FindKey(section, key)) {
        ScriptValue_AssignString(result, found->value.c_str());
        return;
    }
    TextBuffer text;
    TextBuffer_Init(&text, 16);
    ScriptValue_AppendText(&text, &args[2]);
    ScriptValue_AssignString(result, text.start);
    TextBuffer_Free(&text);
}

void F_ini_read_real(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    double defaultValue = Arg_GetReal(args, 2);
    ScriptValue_SetReal(result, Direct_ini_read_real(section, key, defaultValue));
}

void F_ini_write_string(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (!HaveIni(kWriteError)) return;
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    const char* value = Arg_GetString(args, 2);
    g_currentIni->WriteString(section, key, value);
}

void F_ini_write_real(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    double value = Arg_GetReal(args, 2);
    Direct_ini_write_real(section, key, value);
}

void F_ini_key_exists(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (!HaveIni(kReadError)) return;
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    ScriptValue_SetReal(result, g_currentIni->FindKey(section, key) ? 1.0 : 0.0);
}

void F_ini_section_exists(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (!HaveIni(kReadError)) return;
    ScriptValue_SetReal(result, g_currentIni->FindSection(Arg_GetString(args, 0)) ? 1.0 : 0.0);
}

void F_ini_key_delete(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (!HaveIni(kChangeError)) return;
    const char* section = Arg_GetString(args, 0);
    const char* key = Arg_GetString(args, 1);
    g_currentIni->DeleteKey(section, key);
}

void F_ini_section_delete(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (!HaveIni(kChangeError)) return;
    g_currentIni->DeleteSection(Arg_GetString(args, 0));
}

struct IniBuiltin {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

const IniBuiltin kIniBuiltins[] = {
    {"ini_open", F_ini_open, 1},
    {"ini_open_from_string", F_ini_open_from_string, 1},
    {"ini_close", F_ini_close, 0},
    {"ini_read_string", F_ini_read_string, 3},
    {"ini_read_real", F_ini_read_real, 3},
    {"ini_write_string", F_ini_write_string, 3},
    {"ini_write_real", F_ini_write_real, 3},
    {"ini_key_exists", F_ini_key_exists, 2},
    {"ini_section_exists", F_ini_section_exists, 1},
    {"ini_key_delete", F_ini_key_delete, 2},
    {"ini_section_delete", F_ini_section_delete, 1},
};

} // namespace

void Ini_RegisterFunctions()
{
    for (const IniBuiltin& builtin : kIniBuiltins)
        Function_Add(builtin.name, builtin.implementation, builtin.argumentCount);
}
