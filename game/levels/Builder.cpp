// The level builder's step: which chunk it takes, when, and mirrored or not; then the walk
// that turns the chunk's characters into the objects of its cells.
#include "game/levels/AreaCharacters.h"

#include "GameNames.h"

namespace game::builder {

// The counted text a variable holds, or null. The texts are looked at where they lie: a
// chunk's every cell reads them several times.
const CountedString* TextIn(const kit::ValueInPlace& value)
{
    return value.Kind() == VALUE_STRING ? value.Raw()->str : nullptr;
}

// The chunk's length in characters: its templates hold one byte per character, so the
// byte count, which the text keeps, stands for the runtime's walk over UTF-8.
int32_t LevelLength()
{
    const kit::ValueInPlace chunk = self.levelStr.InPlace();
    const CountedString* text = TextIn(chunk);
    return text ? text->length : 0;
}

// A character equal to global.newline, the one-character CR, breaks the row.
bool IsRowBreak(char character)
{
    const kit::ValueInPlace newline = global.newline.InPlace();
    const CountedString* text = TextIn(newline);
    return text && text->length == 1 && text->text[0] == character;
}

// The two-row stretch of empty well laid before the start chunk.
constexpr const char* kEmptyChunk = "\r\n.........\r\n.........";

void Draw(const kit::Ref& array)
{
    self.randLevel = irandom(array[100]);
    self.levelStr = array[self.randLevel];
}

// The side room that opens at this chunk number: the shop, or a room of `partRight` that
// the level has not used yet (after 61 draws the last one is taken even so).
void TakeSideRoom()
{
    self.rightRoomMade += 1;
    if (self.shopMade == 0) {
        if (global.playStyle == 1)
            self.makeShop = choose(0, 0, 0, 0, 0, 0, 1);
        else if (global.playStyle == 4) {
            if (self.rightRoomMade >= self.rightRoomAmt) self.makeShop = 1;
        } else
            self.makeShop = choose(0, 1);
        if (global.pugMember) self.makeShop = 1;
    }
    if (self.makeShop) {
        Draw(self.partShopR);
        self.shopMade += 1;
    } else {
        self.wl = 0;
        do {
            self.wl += 1;
            self.reShuffle = 0;
            self.randLevel = irandom(self.partRight[100]);
            for (self.rm = 1; self.rm <= self.rightRoomAmt; self.rm += 1)
                if (self.sideRoomLog[self.rm] == self.randLevel) self.reShuffle += 1;
        } while (self.reShuffle != 0 && self.wl <= 60);
        self.sideRoomLog[self.i] = self.randLevel;
        self.levelStr = self.partRight[self.randLevel];
    }
    self.genCount += 1;
}

// A main chunk unlike the one before it; a set of one template repeats it.
void TakeMainChunk()
{
    do
        self.randLevel = irandom(self.partMain[100]);
    while (self.randLevel == self.prvstr && self.partMain[100] > 0);
    self.levelStr = self.partMain[self.randLevel];
    self.prvstr = self.randLevel;
    self.genCount += 1;
}

// Chunks 0 to levelLength: the spawner with the first, side rooms at their numbers, and
// otherwise a main chunk (in the Aquifer, with fillers between).
void TakeNumberedChunk()
{
    if (!self.spawnerMade) {
        instance_create(x - 100, y, Spawner);
        self.spawnerMade = 1;
    }
    for (self.i = 1; self.i <= self.rightRoomAmt; self.i += 1)
        if (self.genCount == self.rightRoom[self.i]) TakeSideRoom();
    if (self.levelStr != "none") return;
    if (global.area != 3) return TakeMainChunk();
    if (self.buildFiller) {
        Draw(self.partFiller);
        if (global.hardMode) {
            self.buildFiller += 1;
            if (self.buildFiller > 2) self.buildFiller = -1;
        } else {
            self.buildFiller = -1;
        }
    } else {
        TakeMainChunk();
        self.buildFiller = 1;
    }
}

// A side wall of the well at column t, which the wall bends toward the room's middle.
void SideWall()
{
    if (!self.setPillar) return;
    const Value wall = instance_create(self.buildx, y + 16 * self.k, objWall_n);
    of.isPillar(wall) = self.buildx > room_width / 2 ? 1 : -1;
}

// The wall behind a side room's "{" or "}", on the room's far side of the well.
void SideRoomBoundary(double mask)
{
    self.sideroomRightmost = self.buildx < room_width / 2 ? Value(-16) : room_width - 144;
    const Value wall = instance_create(self.sideroomRightmost, y, objWall_n);
    of.mask_index(wall) = mask;
    of.i(wall) = 15;
    of.image_index(wall) = 15;
    of.checked(wall) = 1;
}

// "@": gem chunks and gun modules alternate through the level.
void GemChunkOrModule(const Value& cellY)
{
    if (self.chunkOrCrate == 0)
        self.chunkOrCrate = choose(gemChunk, GunModule);
    else if (self.chunkOrCrate == GunModule)
        self.chunkOrCrate = gemChunk;
    else
        self.chunkOrCrate = GunModule;
    if (global.playerHp <= 2 && self.chunkOrCrate != GunModule && choose(0, 1, 1, 1, 1, 1) == 1)
        self.chunkOrCrate = GunModule;
    if (global.playStyle == 1) self.chunkOrCrate = GunModule;
    instance_create(self.buildx, cellY, self.chunkOrCrate);
}

void AreaCharacters()
{
    // Read once: nothing between the tests writes it.
    const Value area = global.area;
    if (area == 1)
        builderCavern();
    else if (area == 2)
        builderCatacomb();
    else if (area == 3)
        builderAquifer();
    else if (area == 4)
        builderLimbo();
    else if (area == 5)
        builderBoss();
}

void RowBreak()
{
    if (self.i == 1) {
        self.t -= 2;
        return;
    }
    self.i += 1;
    scrSetBuildx();
    SideWall();
    self.t = 0;
    scrSetBuildx();
    SideWall();
    y += 16;
}

// The characters every area shares. Each case takes its cell's row itself: most cells are
// empty and need none.
void SharedCharacter(char character)
{
    if (IsRowBreak(character)) return RowBreak();
    switch (character) {
    case '1': of.deactivate(instance_create(self.buildx, CellY(), objWall_n)) = 1; break;
    case '2':
        if (choose(0, 1) == 1) of.deactivate(instance_create(self.buildx, CellY(), objWall_n)) = 1;
        break;
    case '3':
        if (choose(0, 1) == 1) instance_deactivate_object(instance_create(self.buildx, CellY(), objBox_n));
        break;
    case '-': instance_create(self.buildx, CellY(), objThinPlatform); break;
    case 'B': instance_deactivate_object(instance_create(self.buildx, CellY(), objBox_n)); break;
    case 'W': instance_create(self.buildx, CellY(), objWaterTop_n); break;
    case 'N': instance_create(self.buildx, CellY(), npcTest); break;
    case '$': instance_create(self.buildx, CellY(), Shop); break;
    case '\\': instance_create(self.buildx, CellY(), shopSign); break;
    case 'v': instance_create(self.buildx, CellY(), voidAmbience); break;
    case '@': GemChunkOrModule(CellY()); break;
    case '+': instance_create(self.buildx, CellY(), GunModule); break;
    case 'O': instance_create(self.buildx, CellY(), parentTimeField); break;
    case '?':
        if (choose(0, 0, 0, 1) == 1) instance_create(self.buildx, CellY(), Crate);
        break;
    case '=': instance_create(self.buildx, CellY(), objLineToResult); break;
    case '_': instance_create(self.buildx, CellY(), sideCamLocker); break;
    case '|': instance_create(self.buildx, CellY(), objWall_n); break;
    case '{': SideRoomBoundary(594); break;
    case '}': SideRoomBoundary(595); break;
    default: break;
    }
}

// The chunk in levelStr, cell by cell from the builder's y, then the spacer rows.
void Walk()
{
    for (self.i = 1; self.i <= LevelLength(); self.i += 1) {
        self.t += 1;
        scrSetBuildx();
        AreaCharacters();
        SharedCharacter(CellCharacter());
    }
    if (self.genCount > 0) {
        for (int32_t n = 0, count = round(self.extraColumn).Int(); n < count; ++n) {
            self.t = 0;
            scrSetBuildx();
            SideWall();
            self.t = 10;
            scrSetBuildx();
            SideWall();
            y += 16;
        }
    }
    global.builderPoint = y;
}

GAME_SCRIPT(scrBuilder)
{
    if (y - (__view_get(1, 0) + __view_get(3, 0)) >= 128 || self.endReached) return 0;
    self.makeShop = 0;
    self.levelStr = "none";
    self.pixelBuilt = y - ystart;
    if (self.pixelBuilt >= self.levelPixelLength) self.genCount = self.levelLength + 1;
    if (self.genCount > self.levelLength) {
        Draw(self.partEnd);
        self.endReached = 1;
    } else if (self.genCount < -1) {
        self.levelStr = kEmptyChunk;
        self.genCount += 1;
    } else if (self.genCount == -1) {
        Draw(self.partStart);
        self.genCount += 1;
    } else {
        TakeNumberedChunk();
    }
    self.k = 0;
    self.t = 0;
    self.reverseBuild = self.makeShop ? Value(0) : choose(0, 1);
    if (self.genCount == 0 && global.area == 5) self.reverseBuild = 0;
    Walk();
    return 0;
}

} // namespace game::builder

namespace game {

// The character at position i, as string_char_at gives it for a text of single bytes.
char CellCharacter()
{
    using namespace builder;
    const kit::ValueInPlace chunk = self.levelStr.InPlace();
    const CountedString* text = TextIn(chunk);
    const int32_t at = self.i.Get().Int() - 1;
    return text && at >= 0 && at < text->length ? text->text[at] : 0;
}

Value CellY() { return y + 16 * self.k; }

} // namespace game
