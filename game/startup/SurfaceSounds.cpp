// Sounds chosen by what a surface is made of: landings and footsteps of the player,
// bullet impacts on solids.
#include "GameNames.h"
#include "SoundGain.h"

#include <iterator>

namespace game::surface_sounds {

// The material rows of the sound tables; any other material reads row 0.
constexpr const char* kMaterials[] = {"breakable", "thin", "foliage", "rock", "metal"};

// The caller's sfxIndex becomes the row of the solid's material.
void MaterialRow(const Value& solid)
{
    self.sfxIndex = 0;
    const Value material = of.material(solid);
    for (int32_t row = 0; row < int32_t(std::size(kMaterials)); row++) {
        if (material == kMaterials[row]) {
            self.sfxIndex = row;
            return;
        }
    }
}

// One of the row's variants, each equally likely.
Value Pick(const kit::Ref& table)
{
    return table(self.sfxIndex, irandom_range(1, table(self.sfxIndex, 0)));
}

constexpr int32_t kRechargeSound = 27;

GAME_SCRIPT(soundLand)
{
    self.landOn = 0;
    self.landOn = instance_place(x, y + 2, sParentSolid);
    if (!self.landOn || global.death || self.napping) return 0;
    MaterialRow(self.landOn);
    if (!audio_is_playing(kRechargeSound)) soundPlayOL(Pick(global.sfxJl), 60, 0, 1, "footsteps");
    return 0;
}

GAME_SCRIPT(soundFootstep)
{
    self.landOn = 0;
    self.landOn = instance_place(x, y + 2, sParentSolid);
    if (!self.landOn) return 0;
    MaterialRow(self.landOn);
    self.footstepsnd = -1;
    self.footstepsnd = soundPlayOL(Pick(global.sfxFs), 60, 0, 1, "footsteps");
    if (!global.pTimeStop && !groundRoom() && !self.atPit) self.sndgain = SoundGain(self.sndsnd) * 0.7;
    else self.sndgain = SoundGain(self.sndsnd) * 1;
    audio_sound_gain(self.sndsnd, self.sndgain, 0);
    return 0;
}

GAME_SCRIPT(soundBullet)
{
    MaterialRow(arg(0));
    soundPlayOL(Pick(global.sfxBhit), 60, 0, 1, "gunwall");
    return 0;
}

} // namespace game::surface_sounds
