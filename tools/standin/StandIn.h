// The stand-in game data file: what the game's lists (game/list) and the stand-in's
// own description (rooms and their placed instances, the window) become, written by
// the data-file writer in the real layouts. The code entries, scripts, global scripts,
// object events and room codes all come from the same code list as the compiled
// game's table, so the two always link.
#pragma once

#include "tools/datafile/DataFile.h"
#include "tools/gamelist/GameList.h"
#include "tools/standin/Art.h"
#include "tools/standin/Sounds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct PlacedInstance {
    std::string object;
    int32_t x = 0, y = 0;
    int32_t creationCode = -1; // the room's instance creation code n, or -1
    int line = 0;
};

// A block of wall tiles of one tile set, in 16-pixel cells from (x, y): each tile's face
// is lit where the block ends inside the room. A room with tiles is laid out in layers.
struct TileBlock {
    int32_t tileSet = 0;
    int32_t x = 0, y = 0, columns = 0, rows = 0;
    int line = 0;
};

struct RoomLayout {
    std::string name;
    int32_t width = 160, height = 284;
    std::string follow; // the object view 0 follows, when not the camera family
    std::vector<PlacedInstance> instances;
    std::vector<TileBlock> tiles;
    int line = 0;
};

struct Description {
    int32_t windowWidth = 760, windowHeight = 568;
    std::vector<RoomLayout> rooms;
    std::vector<SpriteChoice> sprites; // sprites.table; sprites it lacks stay one clear pixel
    std::vector<SoundChoice> sounds;   // sounds.table; sounds it lacks are a short blip
};

// Reads standin.desc (the window and the rooms); false with one line per fault in `errors`.
bool ReadDescription(const std::string& text, Description* out, std::string* errors);
// Reads the whole description from `folder` (tools/standin): standin.desc, sprites.table and
// sounds.table.
bool ReadFolder(const std::string& folder, Description* out, std::string* errors);

// The stand-in for the lists and the description; false with one line per fault (a
// room or object the lists do not have, an instance creation code without its
// instance) in `errors`.
bool Build(const gamelist::GameList& list, const Description& description, datafile::DataFile* out,
           std::string* errors);

// The bytes of "audiogroup<group>.dat" for the stand-in `df`: its sounds of that group, the
// music.
std::vector<uint8_t> AudioGroupFile(const datafile::DataFile& df, int32_t group);

// Every room: speed 60 and view 0 showing 160 x 284 room pixels on a port of twice that,
// the desktop's scale.
constexpr int32_t kRoomSpeed = 60;
constexpr int32_t kViewWidth = 160;
constexpr int32_t kViewHeight = 284;
constexpr int32_t kPortScale = 2;
// The tilemap layers of placed wall tiles lie behind the instances.
constexpr int32_t kTileDepth = 100;
// Sound slots 0 to kLastSound and audio groups 0 to kLastAudioGroup: the indexes the game uses.
constexpr int32_t kLastSound = 360;
constexpr int32_t kLastAudioGroup = 6;
// The sounds outside the default group: the surface music in group 1, the music of areas
// 1 to 5 in groups 2 to 6.
struct GroupedSound {
    int32_t sound, group;
};
constexpr GroupedSound kGroupedSounds[] = {{193, 1}, {194, 2}, {195, 3}, {196, 4}, {197, 5}, {198, 6}};
// Shader slots 0 to kLastShader (the palettes reach 61); shader 3 has the float uniform "vy".
constexpr int32_t kLastShader = 61;
// The palettes whose names give their colours: grey levels, black and white, sepia tones.
// Each mixes a dark and a light colour by the drawn colour's lightness, or by whether
// that is at least a half.
struct PaletteShader {
    int32_t shader;
    float dark[3], light[3];
    bool halves;
};
constexpr PaletteShader kPaletteShaders[] = {{45, {0, 0, 0}, {1, 1, 1}, false},
                                             {28, {0, 0, 0}, {1, 1, 1}, true},
                                             {30, {0.27f, 0.16f, 0.06f}, {1.0f, 0.92f, 0.75f}, false}};
// Shader `index` of the stand-in, as GLSL ES texts and as bytecode that draws the same.
datafile::Shader Shader(int32_t index);

} // namespace standin
