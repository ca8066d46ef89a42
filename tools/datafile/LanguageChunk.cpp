// LANG: a word the reader skips, the language and entry counts, the entry keys, then one
// block per language: its name, its region and its texts in entry order.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

namespace datafile {

namespace {
void OptionalText(ChunkBuilder& b, const std::optional<std::string>& text)
{
    if (text) b.Text(*text);
    else b.U32(0);
}
} // namespace

void WriteLanguageChunk(const DataFile& df, ChunkBuilder& b)
{
    b.U32(1);
    b.U32(uint32_t(df.languages.size()));
    b.U32(uint32_t(df.languageKeys.size()));
    for (const auto& key : df.languageKeys) OptionalText(b, key);
    for (const Language& language : df.languages) {
        OptionalText(b, language.name);
        OptionalText(b, language.region);
        for (size_t i = 0; i < df.languageKeys.size(); ++i)
            OptionalText(b, i < language.texts.size() ? language.texts[i] : std::nullopt);
    }
}

} // namespace datafile
