// The INI builtins of the file family: one current INI file that scripts open, read,
// change and close, with the direct entries that compiled code calls.
#pragma once

// A null or empty name keeps the current INI file; any other name ends it (storing it
// when changed) and opens the named one.
void Direct_ini_open(const char* fileName);
// The key's value as a decimal number (0 when it is not one), the default when missing.
double Direct_ini_read_real(const char* section, const char* key, double defaultValue);
void Direct_ini_write_real(const char* section, const char* key, double value);

// Registers the INI builtins (called by the start-up list).
void Ini_RegisterFunctions();
