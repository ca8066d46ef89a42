// The LANG chunk read into the language table; the texts stay in the loaded data file.
#include "Files/Language/Language.h"

#include "Files/Debug/Console.h"
#include "Files/Runner/GameFile.h"

namespace {
LanguageTable g_table;

bool Fail(const char* what)
{
    DebugConsole->Output("The game data file is damaged: the language table's %s\n", what);
    Language_Clear();
    return false;
}

// The text at a stored offset: null for 0; false for an offset that names no text.
bool ReadText(const uint8_t* word, const char** out)
{
    const uint32_t offset = GameFile_U32(word);
    *out = offset ? GameFile_TextAt(offset) : nullptr;
    return !offset || *out;
}
} // namespace

bool Language_Load(const uint8_t* body, uint32_t length)
{
    Language_Clear();
    if (length < 12) return Fail("counts do not fit its chunk");
    const auto languages = int32_t(GameFile_U32(body + 4));
    const auto entries = int32_t(GameFile_U32(body + 8));
    if (languages < 1 || entries < 1) return true;
    // The keys, then per language its name, its region and a text per entry.
    const uint64_t words = uint64_t(entries) + uint64_t(languages) * (2 + uint64_t(entries));
    if (words > (length - 12) / 4) return Fail("lists do not fit its chunk");

    const uint8_t* at = body + 12;
    g_table.keys.resize(size_t(entries));
    for (const char*& key : g_table.keys) {
        if (!ReadText(at, &key)) return Fail("keys lie outside the file");
        at += 4;
    }
    g_table.languages.resize(size_t(languages));
    for (LanguageRecord& language : g_table.languages) {
        if (!ReadText(at, &language.name) || !ReadText(at + 4, &language.region))
            return Fail("language names lie outside the file");
        at += 8;
        language.texts.resize(size_t(entries));
        for (const char*& text : language.texts) {
            if (!ReadText(at, &text)) return Fail("texts lie outside the file");
            at += 4;
        }
    }
    g_table.languageCount = languages;
    g_table.entryCount = entries;
    g_table.current = 0;
    return true;
}

const LanguageTable& Language_GetTable() { return g_table; }

void Language_Clear() { g_table = LanguageTable(); }
