// Test helper: real sprites in the sprite table, written as an SPRT chunk with the data
// file writer and read by Sprite_Load. Each has its box over the whole frame, an origin,
// a frame count and a collision kind; a precise sprite's stored mask is the frame's
// inner disc, so a per-pixel test differs visibly from the box test.
#pragma once

#include "Files/Object/Instance.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"
#include "tools/datafile/DataFile.h"

#include <map>
#include <vector>

class SpriteStandIn {
public:
    SpriteStandIn() { Sprite_Init(); }
    ~SpriteStandIn() { Sprite_Init(); }
    SpriteStandIn(const SpriteStandIn&) = delete;
    SpriteStandIn& operator=(const SpriteStandIn&) = delete;

    // A w x h sprite with its box over the whole frame.
    void Add(int32_t index, int32_t w, int32_t h, int32_t xo = 0, int32_t yo = 0, int32_t kind = INSTANCE_COLLISION_BOX,
             int32_t frames = 1)
    {
        datafile::Sprite s;
        s.name = "spr" + std::to_string(index);
        s.width = w;
        s.height = h;
        s.right = w - 1;
        s.bottom = h - 1;
        s.xOrigin = xo;
        s.yOrigin = yo;
        s.collisionKind = kind;
        s.frames.assign(size_t(frames), -1);
        if (kind == INSTANCE_COLLISION_PRECISE) s.masks.push_back(Disc(w, h));
        m_sprites[index] = s;
        Reload();
    }
    // A skeletal sprite whose body holds no skeleton.
    void AddSkeletal(int32_t index)
    {
        datafile::Sprite s;
        s.name = "spr" + std::to_string(index);
        s.extended = true;
        s.kind = 2;
        s.body = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        m_sprites[index] = s;
        Reload();
    }

private:
    static std::vector<uint8_t> Disc(int32_t w, int32_t h)
    {
        std::vector<uint8_t> mask(size_t(w) * size_t(h));
        const double r = w / 2.0;
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) {
                const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
                mask[size_t(y) * size_t(w) + size_t(x)] = dx * dx + dy * dy <= r * r;
            }
        return mask;
    }
    void Reload()
    {
        datafile::DataFile df = datafile::DataFile::Minimal();
        df.sprites.assign(size_t(m_sprites.rbegin()->first + 1), std::nullopt);
        for (const auto& [index, s] : m_sprites) df.sprites[size_t(index)] = s;
        df.chunkOrder.insert(df.chunkOrder.begin() + 1, "SPRT");
        const datafile::Written written = df.Write();
        const datafile::ChunkPlace* place = written.layout.Find("SPRT");
        // The sprites point into the file they were read from, so it outlives them.
        m_files.push_back(written.bytes);
        const uint8_t* base = GameFile_Base;
        const uint32_t size = GameFile_Size;
        const bool version2 = g_Version2;
        GameFile_Base = m_files.back().data();
        GameFile_Size = uint32_t(m_files.back().size());
        g_Version2 = true;
        Sprite_Load(GameFile_Base + place->bodyOffset, uint32_t(place->size));
        GameFile_Base = base;
        GameFile_Size = size;
        g_Version2 = version2;
    }

    std::map<int32_t, datafile::Sprite> m_sprites;
    std::vector<std::vector<uint8_t>> m_files;
};
