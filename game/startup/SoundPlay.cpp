// Playing effects and music: the plain player, the channel player with its cut, water
// and off-screen rules, the gunshot cut, the music duck and the gunshot emitter's gain.
#include "GameNames.h"
#include "SoundGain.h"

#include <iterator>

namespace game::sound_play {

// The channel names in channel-number order.
constexpr const char* kChannels[] = {"footsteps", "gunshot",    "gunwall",     "merchant", "enemymove",
                                     "music",     "waterEnemy", "waterThings", "UI",       "boss"};

// A sound below 0 (the callers' "no sound") plays nothing and leaves the channels alone.
Value NoSound()
{
    self.sndsnd = -1;
    return -1;
}

GAME_SCRIPT(soundPlay)
{
    self.sfxIndex = arg(0);
    self.soundPriority = arg(1);
    self.loop = arg(2);
    self.cutPrv = arg(3);
    if (self.sfxIndex < 0) return NoSound();
    if (self.cutPrv && audio_is_playing(self.sfxIndex)) audio_stop_sound(self.sfxIndex);
    self.sndsnd = audio_play_sound(self.sfxIndex, self.soundPriority, self.loop);
    self.sndgain = SoundGain(self.sndsnd);
    self.sndgain = self.sndgain * global.gameVolume;
    audio_sound_gain(self.sndsnd, self.sndgain, 0);
    if (global.gInWater) audio_sound_pitch(self.sndsnd, 0.55);
    else audio_sound_pitch(self.sndsnd, 1);
    return self.sndsnd;
}

GAME_SCRIPT(soundPlayOL)
{
    self.sfxIndex = arg(0);
    self.soundPriority = arg(1);
    self.loop = arg(2);
    self.cutPrv = arg(3);
    self.OLnum = arg(4);
    if (self.sfxIndex < 0) return NoSound();
    self.chanNum = 0;
    for (int32_t n = 0; n < int32_t(std::size(kChannels)); n++) {
        if (self.OLnum != kChannels[n]) continue;
        // The music ducks even when the shot is cut later.
        if (n == 1) bgmDuck(200, global.pBulSp3);
        self.chanNum = n;
        break;
    }
    self.doNotPlay = 0;
    if (self.chanNum == 4 || self.chanNum == 6) {
        if (y > __view_get(1, 0) + __view_get(3, 0)) self.doNotPlay = 1;
        else if (y < __view_get(1, 0)) self.doNotPlay = 1;
        self.cutPrv = 0;
        if (audio_is_playing(self.sfxIndex)) audio_stop_sound(self.sfxIndex);
    }
    if (self.chanNum >= 7) {
        self.cutPrv = 0;
        if (audio_is_playing(self.sfxIndex)) audio_stop_sound(self.sfxIndex);
    }
    if (self.doNotPlay) return 0;
    if (self.cutPrv && audio_is_playing(global.OLchannel[self.chanNum]))
        audio_stop_sound(global.OLchannel[self.chanNum]);
    global.OLchannel[self.chanNum] = self.sfxIndex;
    self.sndsnd = audio_play_sound(self.sfxIndex, self.soundPriority, self.loop);
    self.sndgain = SoundGain(self.sndsnd) * global.gameVolume;
    audio_sound_gain(self.sndsnd, self.sndgain, 0);
    if (global.gInWater && (self.chanNum < 5 || self.chanNum >= 9)) audio_sound_pitch(self.sndsnd, 0.55);
    else audio_sound_pitch(self.sndsnd, 1);
    // The track stays on the channel, so that the music key can start it again.
    if (self.chanNum == 5 && global.noBgm) audio_stop_sound(self.sfxIndex);
    if (audio_is_playing(self.sndsnd)) return self.sndsnd;
    return -1;
}

GAME_SCRIPT(gunshotStop)
{
    if (global.toggleGuncut && audio_is_playing(global.OLchannel[1])) audio_stop_sound(global.OLchannel[1]);
    return 0;
}

// The duck is set on the track's asset and fades back; while it recovers the asset's
// gain is below 1, so no new duck starts.
GAME_SCRIPT(bgmDuck)
{
    self.duckDuration = arg(0);
    self.duckAmt = arg(1);
    if (global.area != 5 && audio_is_playing(global.bgm) && audio_sound_get_gain(global.bgm) == 1) {
        audio_sound_gain(global.bgm, self.duckAmt, 0);
        audio_sound_gain(global.bgm, 1, self.duckDuration);
    }
    return 0;
}

GAME_SCRIPT(channelDuck)
{
    audio_emitter_gain(global.emitterGunshot, 0.5);
    return 0;
}

GAME_SCRIPT(channelDuckRegain)
{
    self.emitterGain = audio_emitter_get_gain(global.emitterGunshot);
    if (self.emitterGain < 1) self.emitterGain += 0.1;
    if (self.emitterGain > 1) self.emitterGain = 1;
    audio_emitter_gain(global.emitterGunshot, self.emitterGain);
    return 0;
}

} // namespace game::sound_play
