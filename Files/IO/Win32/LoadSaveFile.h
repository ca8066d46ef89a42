// Memory files: a file held whole in a buffer, read from disk when opened and written to
// the save area only when closed. Names passed here are already resolved paths.
#pragma once

#include <string>

class IBuffer;

struct LoadSaveFile {
    IBuffer* data;        // a grow buffer of alignment 1, owned
    bool text = false;    // opened with "t": a leading UTF-8 byte-order mark is skipped
    std::string fileName; // where closing stores it; empty when nothing is to be stored
    bool write = false;
};

// Mode letters: "r" read, "w" write, "a" append, "+" update, "t" text. "w" starts
// empty, "a" keeps the content and writes after it, "r" with "w" keeps it and starts
// at 0. Null when the mode only reads and the file is in neither area.
LoadSaveFile* LoadSave_FOpen(const char* name, const char* mode);
// A file over the bytes with no name (nothing is stored when it is closed).
LoadSaveFile* LoadSave_FOpenBytes(const void* bytes, size_t size);
// Stores a writable file with a name (its used bytes), then frees it; false (and a
// console line) when storing failed.
bool LoadSave_FClose(LoadSaveFile* file);
// The next byte; at or past the end 255, the position still moving on.
int LoadSave_FGetc(LoadSaveFile* file);
// Writes the text with every line feed not after a carriage return as CR LF; the bytes
// written.
int LoadSave_FPuts(LoadSaveFile* file, const char* text);
int LoadSave_FRead(void* destination, int elementSize, int count, LoadSaveFile* file);
int LoadSave_FWrite(const void* source, int elementSize, int count, LoadSaveFile* file);
// Origin 0 start, 1 relative, 2 back from the end; any other leaves the position.
int LoadSave_FSeek(LoadSaveFile* file, int offset, int origin);
int LoadSave_FTell(LoadSaveFile* file);
bool LoadSave_FEof(LoadSaveFile* file);
bool LoadSave_FIsEoln(LoadSaveFile* file);
// Skips white space and reads a number; the characters of the number (0 and the real
// 0 when there is none).
int LoadSave_FReadReal(LoadSaveFile* file, double* out);
