// A chunk template's text, and a chunk script's storing of its templates on the builder.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game {

std::string ChunkText(const ChunkTemplate& chunk)
{
    std::string text = "\r\n";
    for (const char* c = chunk.rows; *c; ++c) {
        if (*c == ' ')
            text += "\r\n";
        else
            text += *c;
    }
    if (chunk.closed) text += "\r\n";
    return text;
}

// A chunk script: `i` runs over the entries as they are stored, and entry 100 keeps the
// last index.
void StoreChunks(const kit::Ref& array, std::span<const ChunkTemplate> templates)
{
    self.i = 0;
    for (size_t n = 0; n < templates.size(); ++n) {
        if (n > 0) self.i += 1;
        array[self.i] = Value(ChunkText(templates[n]).c_str());
    }
    array[100] = self.i;
}

} // namespace game
