// The sound scripts' state: the surface-material tables, the gunshot emitter and the
// per-channel arrays of the channel player.
#include "GameNames.h"

namespace game::sound_initialize {

// One material row of a table: the number of variants and their sound assets.
struct Row {
    int32_t count;
    int32_t assets[4];
};
using Table = Row[5]; // breakable, thin, foliage, rock, metal

constexpr Table kFootsteps = {
    {3, {48, 49, 50}}, {3, {63, 64, 65}}, {4, {51, 52, 53, 54}}, {4, {55, 56, 57, 58}}, {4, {59, 60, 61, 62}}};
constexpr Table kLandings = {
    {3, {66, 67, 68}}, {2, {81, 82}}, {4, {69, 70, 71, 72}}, {4, {73, 74, 75, 76}}, {4, {77, 78, 79, 80}}};
constexpr Table kBulletHits = {{1, {29}}, {1, {29}}, {1, {29}}, {2, {34, 35}}, {2, {32, 33}}};

// Row r goes to [i, 0] (its count) and [i, 1] to [i, n]; the caller's i counts the rows
// and is left on the last one.
void FillTable(const kit::Ref& table, const Table& rows)
{
    self.i = 0;
    for (int32_t r = 0; r < 5; r++) {
        if (r > 0) self.i += 1;
        table(self.i, 0) = rows[r].count;
        for (int32_t k = 1; k <= rows[r].count; k++) table(self.i, k) = rows[r].assets[k - 1];
    }
}

bool Assigned(const Value& v) { return v.Kind() != VALUE_UNSET && v.Kind() != VALUE_UNDEFINED; }

GAME_SCRIPT(initSfxFs)
{
    FillTable(global.sfxFs, kFootsteps);
    return 0;
}

GAME_SCRIPT(initSfxJl)
{
    FillTable(global.sfxJl, kLandings);
    return 0;
}

GAME_SCRIPT(initSfxBhit)
{
    FillTable(global.sfxBhit, kBulletHits);
    return 0;
}

GAME_SCRIPT(soundInitialize)
{
    initSfxFs();
    initSfxJl();
    initSfxBhit();
    // Every reset comes through here: the previous run's emitter goes first, so that
    // resets do not pile emitters up in the mixer's table.
    if (Assigned(global.emitterGunshot)) audio_emitter_free(global.emitterGunshot);
    global.emitterGunshot = audio_emitter_create();
    for (int32_t n = 0; n <= 10; n++) global.OLchannel[n] = 0;
    for (int32_t n = 0; n <= 10; n++) global.OLgain[n] = 1;
    for (int32_t n = 0; n <= 10; n++) self.OLorigGain[n] = 1;
    for (int32_t n = 0; n <= 10; n++) global.OLduckDur[n] = 0;
    return 0;
}

} // namespace game::sound_initialize
