// The background table.
#include "Files/Background/Background.h"

#include <memory>

namespace {
// Keeps backgrounds in one table of owning pointers, where null marks an empty slot and
// Background_Get does the range check that the other queries rely on.
std::vector<std::unique_ptr<CBackground>> g_backgrounds;
}

CBackground* Background_Get(int32_t index)
{
    if (index < 0 || size_t(index) >= g_backgrounds.size()) return nullptr;
    return g_backgrounds[size_t(index)].get();
}

bool Background_Exists(int32_t index) { return Background_Get(index) != nullptr; }

bool Background_Size(int32_t index, int32_t* width, int32_t* height)
{
    const CBackground* background = Background_Get(index);
    if (!background) return false;
    *width = background->GetWidth();
    *height = background->GetHeight();
    return true;
}

void Background_Set(int32_t index, const CBackground& background)
{
    if (index < 0) return;
    if (size_t(index) >= g_backgrounds.size()) g_backgrounds.resize(size_t(index) + 1);
    // The new copy replaces the old object, so a pointer taken earlier from Background_Get for
    // this slot dangles.
    g_backgrounds[size_t(index)] = std::make_unique<CBackground>(background);
}

void Background_FreeAll() { g_backgrounds.clear(); }
