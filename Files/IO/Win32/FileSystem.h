// The platform file layer under the file-system builtins: tests, folder trees, name
// dissection on both separators, attributes, the temporary folder and zip unpacking
// (defined in Unzip.cpp).
// Paths are UTF-8; nothing here resolves names (callers resolve first).
#pragma once

#include <cstdint>
#include <string>

enum : uint32_t {
    fa_readonly = 1,
    fa_hidden = 2,
    fa_sysfile = 4,
    fa_volumeid = 8,
    fa_directory = 16,
    fa_archive = 32,
};

// A file: neither a folder nor a device (links followed).
bool File_Exists(const char* path);
bool File_DirectoryExists(const char* path);
bool File_CreateDirectoryTree(const char* path);
// Removes the folder and everything in it, read-only entries included; links are
// removed, never followed. The first failure stops the walk and leaves the folder.
bool File_DeleteDirectoryTree(const char* path);
// The attribute bits of what the path names: read-only from the owner's write bit,
// hidden for a name that begins with a dot, archive for a regular file.
uint32_t File_GetAttributes(const char* path);

// Dissection on '\' and '/' alike.
// Up to (without) the last separator; empty when there is none or it is the first byte.
std::string File_GetDirectory(const char* path);
std::string File_GetName(const char* path);
// From the last dot on; empty when there is none.
std::string File_GetExtension(const char* path);
// A drive letter and its colon, or empty.
std::string File_GetDrive(const char* path);
// Whether the path is longer than the ending and ends with it, letters in either case.
bool File_EndsWithNoCase(const char* path, const char* ending);

std::string File_GetWorkingDirectory();
// The temporary folder: $TMPDIR, else /tmp. Read once, at start-up.
void File_InitTempDirectory();
const char* File_GetTempDirectory();

// Unpacks a zip archive into a folder of the save area; the number of entries in the
// archive, 0 when it cannot be opened. Entries that would land outside the folder,
// and entries larger than the inflation limit, are refused one by one.
int32_t Zip_Unzip(const char* archivePath, const char* destination);
