// Test helper: fonts in a writer-made game, loaded through the whole chunk pass so that
// their page entries name real textures. The one 64 x 64 page is clear except for the
// solid rectangles a test paints on it; page entry 0 covers the whole page.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Font/Font.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Object/Object.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Sprite/Sprite.h"
#include "support/ResourceRenderFixture.h"
#include "support/RecordedVertices.h"
#include "support/RecordingDevice.h"
#include "tools/datafile/DataFile.h"

#include <optional>
#include <vector>

struct PageRect {
    int32_t x, y, width, height;
    uint32_t rgba; // 0xRRGGBBAA
};

class FontFile {
public:
    ~FontFile()
    {
        Font_Init();
        Sprite_Init();
        Code_FreeEntries();
        Room_FreeAll();
        Object_FreeTable();
        g_Version2 = false;
    }

    static datafile::DataFile Make(std::vector<std::optional<datafile::Font>> fonts, const std::vector<PageRect>& paint = {},
                                   uint8_t formatVersion = 17)
    {
        datafile::DataFile df = datafile::DataFile::Minimal(formatVersion);
        datafile::TexturePage page;
        page.width = page.height = 64;
        page.pixels.assign(64 * 64 * 4, 0);
        for (const PageRect& r : paint)
            for (int32_t y = r.y; y < r.y + r.height; y++)
                for (int32_t x = r.x; x < r.x + r.width; x++)
                    for (int k = 0; k < 4; k++) page.pixels[size_t(y * 64 + x) * 4 + size_t(k)] = uint8_t(r.rgba >> (24 - 8 * k));
        df.texturePages = {page};
        df.texturePageEntries = {{0, 0, 64, 64, 0, 0, 64, 64, 64, 64, 0}};
        df.fonts = std::move(fonts);
        df.AddTextureChunks();
        df.chunkOrder.insert(df.chunkOrder.begin() + 2, "FONT");
        return df;
    }

    bool Load(const datafile::DataFile& df)
    {
        data = df.WriteToBytes();
        // The minimal game's one builtin call.
        Function_Add("show_debug_message", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 1);
        return GameFile_PreScan(data.data(), uint32_t(data.size())) &&
               GameFile_ProcessChunks(data.data(), uint32_t(data.size()));
    }

    std::vector<uint8_t> data;
};

// A font on page entry 0 with the glyphs.
inline datafile::Font FontOf(std::vector<datafile::FontGlyph> glyphs, const char* name = "fnt")
{
    datafile::Font f;
    f.name = name;
    f.page = 0;
    f.glyphs = std::move(glyphs);
    return f;
}

// Glyphs for the characters, each w x h at (x, y) on the page with the shift and offset.
inline datafile::FontGlyph Glyph(uint16_t character, int16_t x, int16_t y, int16_t w, int16_t h, int16_t shift,
                                 int16_t offset = 0)
{
    datafile::FontGlyph g;
    g.character = character;
    g.x = x, g.y = y, g.width = w, g.height = h, g.shift = shift, g.offset = offset;
    return g;
}

// Builtins and a started renderer on the recording device, with a font file to load.
class FontTest : public ResourceRenderFixture {
protected:
    void TearDown() override
    {
        file.reset();
        ResourceRenderFixture::TearDown();
    }
    bool Load(const datafile::DataFile& df)
    {
        file.emplace();
        return file->Load(df);
    }
    // Every vertex drawn since the last call.
    std::vector<DrawnVertex> Drawn()
    {
        Graphics_FlushBatch();
        std::vector<DrawnVertex> all;
        for (const RecordedDraw& draw : Recording().draws) {
            std::vector<DrawnVertex> v = VerticesOf(draw);
            all.insert(all.end(), v.begin(), v.end());
        }
        Recording_Clear();
        return all;
    }

    std::optional<FontFile> file;
};
