// The "File.." family: text, binary and legacy files, the file-system builtins, the INI
// builtins and JSON.
#pragma once

// Registers the family (called by the start-up list). The file tables start empty and
// the temporary folder is read.
void Function_RegisterFile();
// The file-system builtins of the family (Function_File_System.cpp).
void FileSystem_RegisterFunctions();
// Shutdown: files still open for writing are stored, then every file is closed.
void File_CloseAllFiles();
