// The language table of the data file's LANG chunk: the entry keys and, per language, its
// name, region and texts in entry order. Nothing looks texts up in it (the game keeps its
// own in language.ini); it is read so that a file carrying the chunk loads.
#pragma once

#include <cstdint>
#include <vector>

struct LanguageRecord {
    const char* name = nullptr; // texts point into the loaded data file; null for none
    const char* region = nullptr;
    std::vector<const char*> texts; // one per entry
};

struct LanguageTable {
    int32_t languageCount = 0;
    int32_t entryCount = 0;
    std::vector<const char*> keys;
    std::vector<LanguageRecord> languages;
    int32_t current = -1; // -1 while the table is empty
};

// LANG; false, with the reason on the debug console, for a chunk whose lists or texts do
// not lie in the file (the table is then empty). A chunk without languages or entries
// leaves an empty table.
bool Language_Load(const uint8_t* body, uint32_t length);
const LanguageTable& Language_GetTable();
// The loaded file is going: its texts with it.
void Language_Clear();
