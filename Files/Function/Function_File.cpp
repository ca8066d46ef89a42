// Text and binary files of the file builtins: ids 1 to 31 of two tables of memory files,
// read whole when opened and stored in the save area when closed; and the one legacy
// text file on a stream, which the save-area resolver keeps inside the sandbox too.
#include "Files/Function/Function_File.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_File_Ini.h"
#include "Files/Function/Function_Http.h"
#include "Files/Function/Function_Json.h"
#include "Files/IO/Win32/FileSystem.h"
#include "Files/IO/Win32/LoadSaveFile.h"
#include "Files/IO/Win32/SaveArea.h"

#include <cstdio>
#include <string>

#define FILE_BUILTIN(name) \
    void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

namespace {
constexpr int32_t kFileSlots = 32; // ids 1 to 31; 0 is the legacy file's

struct BinaryFile {
    std::string fileName;
    int32_t mode = 0; // 0 read, 1 write, 2 read and write
    LoadSaveFile* file = nullptr;
    bool inUse = false;
};

enum : int32_t { TEXT_CLOSED = 0, TEXT_READING = 1, TEXT_WRITING = 2 };

struct TextFile {
    std::string fileName;
    LoadSaveFile* file = nullptr;
    int32_t state = TEXT_CLOSED;
};

BinaryFile g_binary[kFileSlots];
TextFile g_text[kFileSlots];

// Written to a temporary file that replaces the file at the close, so the old file stays
// whole until all of the new one is on the disk.
struct LegacyFile {
    std::string fileName;
    std::FILE* stream = nullptr;
    int32_t state = TEXT_CLOSED;
    std::string temp;
};
LegacyFile g_legacy;

void Report(const char* message) { Error_ReportWithCallStack(message, false); }

void SetText(ScriptValue* result, const std::string& text) { ScriptValue_AssignString(result, text.c_str()); }

// A path through the resolvers: the save area's copy when there is one, else the
// program folder's, else (`writable`) where the save area would put it.
std::string FindPath(const char* name, bool writable)
{
    char path[2048] = "";
    if (File_ExistsInSaveArea(name)) File_ResolveSavePath(path, sizeof path, name);
    else if (File_ExistsInBundle(name)) File_ResolveBundlePath(path, sizeof path, name);
    else if (writable) File_ResolveSavePath(path, sizeof path, name);
    return path;
}

std::string SavePath(const char* name)
{
    char path[2048];
    File_ResolveSavePath(path, sizeof path, name);
    return path;
}

// ---- binary files ----

BinaryFile* OpenBinary(const ScriptValue* args, const char* error)
{
    int32_t id = Arg_GetInt32(args, 0);
    if (id < 1 || id >= kFileSlots || !g_binary[id].inUse) {
        Report(error);
        return nullptr;
    }
    return &g_binary[id];
}

void CloseBinary(BinaryFile& record)
{
    if (record.file) LoadSave_FClose(record.file);
    record = BinaryFile();
}

// ---- text files ----

int32_t FreeTextId()
{
    for (int32_t id = 1; id < kFileSlots; id++)
        if (g_text[id].state == TEXT_CLOSED) return id;
    Report("Cannot open another file (maximum exceeded).");
    return -1;
}

TextFile* TextIn(const ScriptValue* args, int32_t state, const char* error)
{
    int32_t id = Arg_GetInt32(args, 0);
    if (id < 1 || id >= kFileSlots || g_text[id].state != state) {
        Report(error);
        return nullptr;
    }
    return &g_text[id];
}

constexpr const char* kNotReading = "File is not opened for reading.";
constexpr const char* kNotWriting = "File not opened for writing.";

// Opens `path` for a text id; -1 after the console line when it does not open.
int32_t OpenText(int32_t id, const char* name, const std::string& path, const char* mode, int32_t state)
{
    LoadSaveFile* file = path.empty() ? nullptr : LoadSave_FOpen(path.c_str(), mode);
    if (!file) {
        DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name);
        return -1;
    }
    g_text[id] = TextFile{path, file, state};
    return id;
}

void CloseText(TextFile& record)
{
    if (record.file) LoadSave_FClose(record.file);
    record = TextFile();
}

// ---- the legacy file: a stream in the text mode of the system it was made for ----

int LegacyGetc(std::FILE* stream)
{
    int c = std::fgetc(stream);
    if (c == '\r') {
        int next = std::fgetc(stream);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, stream);
    }
    return c;
}

void LegacyPuts(const char* text)
{
    for (const char* p = text; *p; p++) {
        if (*p == '\n') std::fputc('\r', g_legacy.stream);
        std::fputc(*p, g_legacy.stream);
    }
}

void CloseLegacy()
{
    if (g_legacy.stream && g_legacy.state == TEXT_WRITING) {
        if (!File_EndWhole(g_legacy.stream, g_legacy.temp, g_legacy.fileName.c_str()))
            File_ReportFailedSave(g_legacy.fileName.c_str());
    } else if (g_legacy.stream) {
        std::fclose(g_legacy.stream);
    }
    g_legacy = LegacyFile();
}

bool LegacyIn(int32_t state, const char* error)
{
    if (g_legacy.state == state && g_legacy.stream) return true;
    Report(error);
    return false;
}

void OpenLegacyForWriting(const ScriptValue* args, bool append, const char* error)
{
    std::string path = SavePath(Arg_GetString(args, 0));
    CloseLegacy();
    // Appending starts from the old content, which must then be read whole; a failed
    // write of it shows at the close, like any other.
    std::string temp, old;
    const bool readable = !append || !File_Exists(path.c_str()) || LoadSave_ReadWholeFile(path.c_str(), old);
    std::FILE* stream = path.empty() || !readable ? nullptr : File_BeginWhole(path.c_str(), temp);
    if (stream && !old.empty()) std::fwrite(old.data(), 1, old.size(), stream);
    if (!stream) {
        Report(error);
        return;
    }
    g_legacy = LegacyFile{path, stream, TEXT_WRITING, temp};
}
} // namespace

FILE_BUILTIN(file_bin_open)
{
    ScriptValue_SetReal(result, -1);
    const char* name = Arg_GetString(args, 0);
    int32_t mode = Arg_GetInt32(args, 1);
    int32_t id = 1;
    while (id < kFileSlots && g_binary[id].inUse) id++;
    if (id == kFileSlots) {
        Report("Cannot open another file (maximum exceeded).");
        return;
    }
    CloseBinary(g_binary[id]);
    std::string path = FindPath(name, true);
    LoadSaveFile* file = nullptr;
    if (!path.empty()) {
        if (mode != 0) File_CreateParentDirectory(path.c_str());
        file = LoadSave_FOpen(path.c_str(), mode == 0 ? "rb" : mode == 1 ? "wb" : "rw");
    }
    if (!file) {
        DebugConsole->Output("Error opening binary file %s\n", name);
        return;
    }
    g_binary[id] = BinaryFile{path, mode, file, true};
    ScriptValue_SetReal(result, id);
}

FILE_BUILTIN(file_bin_rewrite)
{
    BinaryFile* record = OpenBinary(args, "Trying to rewrite unopened file.");
    if (!record) return;
    LoadSave_FClose(record->file);
    record->file = LoadSave_FOpen(record->fileName.c_str(), "wb+");
    LoadSave_FSeek(record->file, 0, 0);
    record->mode = 1;
}

FILE_BUILTIN(file_bin_close)
{
    if (BinaryFile* record = OpenBinary(args, "Trying to close unopened file.")) CloseBinary(*record);
}

FILE_BUILTIN(file_bin_position)
{
    if (BinaryFile* record = OpenBinary(args, "File is not opened."))
        ScriptValue_SetReal(result, LoadSave_FTell(record->file));
}

FILE_BUILTIN(file_bin_size)
{
    BinaryFile* record = OpenBinary(args, "File is not opened.");
    if (!record) return;
    int position = LoadSave_FTell(record->file);
    LoadSave_FSeek(record->file, 0, 2);
    ScriptValue_SetReal(result, LoadSave_FTell(record->file));
    LoadSave_FSeek(record->file, position, 0);
}

FILE_BUILTIN(file_bin_seek)
{
    BinaryFile* record = OpenBinary(args, "File is not opened.");
    int32_t position = Arg_GetInt32(args, 1);
    if (record) LoadSave_FSeek(record->file, position, 0);
}

FILE_BUILTIN(file_bin_read_byte)
{
    BinaryFile* record = OpenBinary(args, "File is not opened.");
    if (!record) return;
    uint8_t byte = 0;
    if (record->mode != 1 && LoadSave_FRead(&byte, 1, 1, record->file) == 1) {
        ScriptValue_SetReal(result, byte);
        return;
    }
    Report("Error reading byte.");
    ScriptValue_SetReal(result, 0);
}

FILE_BUILTIN(file_bin_write_byte)
{
    BinaryFile* record = OpenBinary(args, "File is not opened.");
    auto byte = uint8_t(Arg_GetInt32(args, 1));
    if (record && (record->mode == 1 || record->mode == 2)) LoadSave_FWrite(&byte, 1, 1, record->file);
}

FILE_BUILTIN(file_text_open_read)
{
    ScriptValue_SetReal(result, -1);
    const char* name = Arg_GetString(args, 0);
    int32_t id = FreeTextId();
    if (id < 0) return;
    ScriptValue_SetReal(result, OpenText(id, name, FindPath(name, false), "rt", TEXT_READING));
}

FILE_BUILTIN(file_text_open_write)
{
    ScriptValue_SetReal(result, -1);
    const char* name = Arg_GetString(args, 0);
    int32_t id = FreeTextId();
    if (id < 0) return;
    std::string path = SavePath(name);
    if (!path.empty()) File_CreateParentDirectory(path.c_str());
    ScriptValue_SetReal(result, OpenText(id, name, path, "w", TEXT_WRITING));
}

FILE_BUILTIN(file_text_open_append)
{
    ScriptValue_SetReal(result, -1);
    const char* name = Arg_GetString(args, 0);
    int32_t id = FreeTextId();
    if (id < 0) return;
    std::string path = SavePath(name);
    if (!path.empty()) {
        // A file shipped in the program folder is carried over into the save area first.
        std::string shipped;
        if (!File_ExistsInSaveArea(name) && File_ExistsInBundle(name) && File_LoadFromBundle(name, shipped))
            File_WriteToSaveArea(name, shipped.data(), shipped.size());
        File_CreateParentDirectory(path.c_str());
    }
    ScriptValue_SetReal(result, OpenText(id, name, path, "a+", TEXT_WRITING));
}

FILE_BUILTIN(file_text_open_from_string)
{
    ScriptValue_SetReal(result, -1);
    int32_t id = FreeTextId();
    if (id < 0) return;
    if (ScriptValue_Kind(&args[0]) != VALUE_STRING) {
        DebugConsole->Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    std::string text = ScriptValue_GetStringText(&args[0]);
    g_text[id] = TextFile{"FileFromString", LoadSave_FOpenBytes(text.data(), text.size()), TEXT_READING};
    ScriptValue_SetReal(result, id);
}

FILE_BUILTIN(file_text_close)
{
    int32_t id = Arg_GetInt32(args, 0);
    if (id < 1 || id >= kFileSlots) {
        Report("Trying to close text file that has not been opened.");
        return;
    }
    CloseText(g_text[id]);
}

FILE_BUILTIN(file_text_read_string)
{
    TextFile* record = TextIn(args, TEXT_READING, kNotReading);
    if (!record) return;
    std::string text;
    for (;;) {
        int c = LoadSave_FGetc(record->file);
        if (c == '\r' || c == '\n') {
            // The line break stays for file_text_readln.
            LoadSave_FSeek(record->file, -1, 1);
            break;
        }
        if (c != 255) text += char(c);
        if (LoadSave_FEof(record->file)) break;
    }
    SetText(result, text);
}

FILE_BUILTIN(file_text_read_real)
{
    TextFile* record = TextIn(args, TEXT_READING, kNotReading);
    if (!record) return;
    double value = 0;
    LoadSave_FReadReal(record->file, &value);
    ScriptValue_SetReal(result, value);
}

FILE_BUILTIN(file_text_readln)
{
    TextFile* record = TextIn(args, TEXT_READING, kNotReading);
    if (!record) return;
    std::string text;
    while (!LoadSave_FEof(record->file)) {
        int c = LoadSave_FGetc(record->file);
        text += char(c);
        if (c == '\n') break;
    }
    SetText(result, text);
}

FILE_BUILTIN(file_text_eof)
{
    if (TextFile* record = TextIn(args, TEXT_READING, kNotReading))
        ScriptValue_SetReal(result, LoadSave_FEof(record->file) ? 1 : 0);
}

FILE_BUILTIN(file_text_eoln)
{
    if (TextFile* record = TextIn(args, TEXT_READING, kNotReading))
        ScriptValue_SetReal(result, LoadSave_FIsEoln(record->file) ? 1 : 0);
}

FILE_BUILTIN(file_text_write_string)
{
    TextFile* record = TextIn(args, TEXT_WRITING, kNotWriting);
    const char* text = Arg_GetString(args, 1);
    if (record) LoadSave_FPuts(record->file, text);
}

FILE_BUILTIN(file_text_write_real)
{
    TextFile* record = TextIn(args, TEXT_WRITING, kNotWriting);
    double value = Arg_GetReal(args, 1);
    if (!record) return;
    char text[1024];
    std::snprintf(text, sizeof text, "%g ", value);
    LoadSave_FPuts(record->file, text);
}

FILE_BUILTIN(file_text_writeln)
{
    if (TextFile* record = TextIn(args, TEXT_WRITING, kNotWriting)) LoadSave_FPuts(record->file, "\n");
}

FILE_BUILTIN(file_open_read)
{
    std::string path = FindPath(Arg_GetString(args, 0), false);
    CloseLegacy();
    if (path.empty() || !File_Exists(path.c_str())) return;
    if (std::FILE* stream = File_OpenUtf8(path.c_str(), "r")) g_legacy = LegacyFile{path, stream, TEXT_READING};
}

FILE_BUILTIN(file_open_write) { OpenLegacyForWriting(args, false, "Error opening file for writing."); }

FILE_BUILTIN(file_open_append) { OpenLegacyForWriting(args, true, "Error opening file for appending."); }

FILE_BUILTIN(file_close) { CloseLegacy(); }

FILE_BUILTIN(file_read_string)
{
    if (!LegacyIn(TEXT_READING, "File not opened for reading.")) return;
    std::string text;
    while (text.size() < 1023) {
        int c = LegacyGetc(g_legacy.stream);
        if (c == EOF || c == '\n' || c == '\r') break;
        text += char(c);
    }
    SetText(result, text);
}

FILE_BUILTIN(file_readln)
{
    if (!LegacyIn(TEXT_READING, "File not opened for reading.")) return;
    std::string text;
    while (text.size() < 1023) {
        int c = LegacyGetc(g_legacy.stream);
        if (c == EOF) break;
        text += char(c);
        if (c == '\n') break;
    }
    SetText(result, text);
}

FILE_BUILTIN(file_read_real)
{
    if (!LegacyIn(TEXT_READING, "File not opened for reading.")) return;
    double value = 0;
    if (std::fscanf(g_legacy.stream, "%lf", &value) != 1) value = 0;
    ScriptValue_SetReal(result, value);
}

FILE_BUILTIN(file_eof)
{
    if (LegacyIn(TEXT_READING, "File is not opened for reading."))
        ScriptValue_SetReal(result, std::feof(g_legacy.stream) ? 1 : 0);
}

FILE_BUILTIN(file_write_string)
{
    const char* text = Arg_GetString(args, 0);
    if (LegacyIn(TEXT_WRITING, "File not opened for writing.")) LegacyPuts(text);
}

FILE_BUILTIN(file_write_real)
{
    double value = Arg_GetReal(args, 0);
    if (LegacyIn(TEXT_WRITING, "File not opened for writing.")) std::fprintf(g_legacy.stream, "%10.4f", value);
}

FILE_BUILTIN(file_writeln)
{
    if (LegacyIn(TEXT_WRITING, "File not opened for writing.")) LegacyPuts("\n");
}

namespace {
struct FileBuiltin {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

const FileBuiltin kFileBuiltins[] = {
    {"file_bin_open", F_file_bin_open, 2},
    {"file_bin_rewrite", F_file_bin_rewrite, 1},
    {"file_bin_close", F_file_bin_close, 1},
    {"file_bin_position", F_file_bin_position, 1},
    {"file_bin_size", F_file_bin_size, 1},
    {"file_bin_seek", F_file_bin_seek, 2},
    {"file_bin_read_byte", F_file_bin_read_byte, 1},
    {"file_bin_write_byte", F_file_bin_write_byte, 2},
    {"file_text_open_read", F_file_text_open_read, 1},
    {"file_text_open_write", F_file_text_open_write, 1},
    {"file_text_open_append", F_file_text_open_append, 1},
    {"file_text_open_from_string", F_file_text_open_from_string, 1},
    {"file_text_close", F_file_text_close, 1},
    {"file_text_read_string", F_file_text_read_string, 1},
    {"file_text_read_real", F_file_text_read_real, 1},
    {"file_text_readln", F_file_text_readln, 1},
    {"file_text_eof", F_file_text_eof, 1},
    {"file_text_eoln", F_file_text_eoln, 1},
    {"file_text_write_string", F_file_text_write_string, 2},
    {"file_text_write_real", F_file_text_write_real, 2},
    {"file_text_writeln", F_file_text_writeln, 1},
    {"file_open_read", F_file_open_read, 1},
    {"file_open_write", F_file_open_write, 1},
    {"file_open_append", F_file_open_append, 1},
    {"file_close", F_file_close, 0},
    {"file_read_string", F_file_read_string, 0},
    {"file_readln", F_file_readln, 0},
    {"file_read_real", F_file_read_real, 0},
    {"file_eof", F_file_eof, 0},
    {"file_write_string", F_file_write_string, 1},
    {"file_write_real", F_file_write_real, 1},
    {"file_writeln", F_file_writeln, 0},
};
} // namespace

void File_CloseAllFiles()
{
    for (BinaryFile& record : g_binary) CloseBinary(record);
    for (TextFile& record : g_text) CloseText(record);
    CloseLegacy();
}

void Function_RegisterFile()
{
    File_CloseAllFiles();
    File_InitTempDirectory();
    for (const FileBuiltin& builtin : kFileBuiltins)
        Function_Add(builtin.name, builtin.implementation, builtin.argumentCount);
    FileSystem_RegisterFunctions();
    Ini_RegisterFunctions();
    Json_RegisterFunctions();
    Http_RegisterFunctions();
}
