// The glyphs the host's own dialogs draw their texts with: one cell of coverage bytes
// per character 32..126, then the one that stands for every other character.
#pragma once

#include <cstdint>

namespace Host {
extern const int kDialogGlyphWidth, kDialogGlyphHeight;
extern const uint8_t kDialogGlyphs[];
constexpr int kDialogFirstGlyph = 32, kDialogGlyphCount = 96;
} // namespace Host
