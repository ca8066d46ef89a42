// The program folder (read only) and the per-user save folder: the two resolvers that
// map every script file name into one of them, and the helpers that read, write and
// delete files by script name through them.
#pragma once

#include "Host/System/System.h"

#include <cstddef>
#include <cstdio>
#include <string>

// Folder values, fixed while the game loads.
// The game data file; the program folder is its folder (the executable's until set).
void Platform_SetGameFile(const char* dataFilePath);
// The game's name, which names the save folder inside the per-user data folder.
void Platform_SetGameName(const char* name);
// Both end in '/'; an empty text when unknown. The save folder is logged once found.
const char* Platform_GetProgramDirectory();
const char* Platform_GetSaveDirectory();
// `working_directory`: the folder part of the game file path.
void File_SetWorkingDirectory(const char* folder);
void File_SetSandboxDisabled(bool disabled);
// The save folder of the game that started this one; null clears it.
void File_SetParentGameSaveFolder(const char* folder);
// Back to the start-of-process state: no folders, no allowed paths, sandbox on.
void File_ResetAreas();

// Paths allowed outside the two folders: files the user picked, folders registered
// for saving. Entries stay for the rest of the run.
enum class AllowedPathList { Read, Write };
void File_AddAllowedPath(AllowedPathList list, const char* path, bool isPrefix);
bool File_IsAllowedPath(AllowedPathList list, const char* path);
// Only the folder entries of the list.
bool File_IsUnderAllowedFolder(AllowedPathList list, const char* path);

// Resolve a script name; 0 with the path (or an empty text when refused) in the
// destination, -1 and an empty destination for a null name. A path that would not fit
// the capacity is refused, never cut.
int File_ResolveBundlePath(char* dest, size_t capacity, const char* name);
int File_ResolveSavePath(char* dest, size_t capacity, const char* name);

bool File_CanOpenForRead(const char* path);
bool File_ExistsInSaveArea(const char* name);
bool File_ExistsInBundle(const char* name);
// Whole files; false when nothing could be read (out is then left as it was). `opened`,
// when given, tells whether the file opened at all (a folder does not).
bool LoadSave_ReadWholeFile(const char* path, std::string& out, bool* opened = nullptr);
bool File_LoadFromBundle(const char* name, std::string& out);
bool File_LoadFromSaveArea(const char* name, std::string& out);
// The file a name reads, read whole, with the path it was read from: the save area's
// when it opens there, else the program folder's. False when the one chosen could not
// be read.
bool File_ReadFromSaveAreaOrBundle(const char* name, std::string& path, std::string& out);
// A reader's copy of a file: the path it was read from and the stamp of its bytes.
struct FileCopy {
    std::string path;
    Host::FileStamp stamp;
};
// As above, keeping `copy`: when the file chosen is the copy's and its settled stamp shows
// it unchanged, nothing is read (`out` is left as it was and `unchanged` set); whatever is
// read becomes the copy.
bool File_ReadFromSaveAreaOrBundle(const char* name, std::string& path, std::string& out, FileCopy& copy,
                                   bool& unchanged);
// Writes to a temporary file beside the target and renames it over the target, so the
// old file stays whole until the new one is complete; true only when all of it landed.
bool File_WriteToSaveArea(const char* name, const void* data, size_t size);
// Writes the file at a resolved path through a temporary file that replaces it, so that
// it is whole or not there; false when any step failed.
bool File_WriteWhole(const char* path, const void* data, size_t size);
// The same for a file written piece by piece: the stream of a new temporary file beside
// the path (null when none can be made there), which File_EndWhole puts on the disk and
// renames over the path; false, and the temporary file gone, when a write or a step failed.
std::FILE* File_BeginWhole(const char* path, std::string& temp);
bool File_EndWhole(std::FILE* file, const std::string& temp, const char* path);
// Saves held through a frame's step: a file saved more than once in one step (the game
// saves its settings a key at a time) is written once, when the step ends. While one is
// held, reading it through File_ReadFromSaveAreaOrBundle gives the held bytes, and every
// other resolution or read writes it first, so nothing in the process sees the disk
// without it. A crash still leaves the old file or the new one whole.
void File_HoldSaves();
// Writes what is held, and waits for the writer's save to be on the disk; holds no more.
void File_ReleaseSaves();
// Holds no more, and hands what is held to a writer thread, which puts it on the disk
// as File_ReleaseSaves would. Until it is there, any file access waits for it but a read
// of that save, which gives its bytes; a failed write is shown at the next file access
// or release.
void File_HandSavesToWriter();
// Ends the writer thread once the save in its hands is on the disk (at the shutdown; a
// later hand-over starts it again).
void File_StopWriter();
// File_WriteToSaveArea, or the save held while saves are held (a held save of the same
// path replaced, one of another written first). `failure` is the console line for a held
// save that fails when written. False when the name is refused, or the write failed.
bool File_SaveToSaveArea(const char* name, std::string bytes, std::string failure);
// The debug console's line for a file of the game's that could not be saved.
void File_ReportFailedSave(const char* name);
// At start: removes the temporary files that writes cut short by a crash left in the save
// folder and the folders below it.
void File_RemoveSaveTemporaries();
bool File_DeleteInSaveArea(const char* name);
bool File_CreateParentDirectory(const char* path);
// No resolution: callers resolve first.
std::FILE* File_OpenUtf8(const char* path, const char* mode);
void LoadSave_IniOptionsStub();
