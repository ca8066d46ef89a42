// The streamed Ogg channels' manager. The channels and their decode threads are not
// built yet: no channel starts, so a play answers "not started" and every command on a
// channel has nothing to act on.
#include "Files/Sound/Audio_Ogg.h"

void COggAudio::Init(int32_t, int32_t) {}

void COggAudio::Shutdown() {}

int32_t COggAudio::PlaySound(int32_t, CSoundAsset*, bool, float, uint32_t, int32_t) { return -1; }

void COggAudio::PauseChannel(int32_t) {}

void COggAudio::ResumeChannel(int32_t) {}

void COggAudio::SeekChannel(int32_t, float) {}

void COggAudio::StopChannel(int32_t) {}

SOggChannel* COggAudio::FindChannel(int32_t, int32_t) { return nullptr; }

void COggAudio::ReadSoundInfo(CSoundAsset* sound) { Ogg_ReadSoundInfo(sound); }

void COggAudio::Tick(std::vector<std::unique_ptr<CAudioVoice>>&) {}

bool Ogg_ChannelPosition(const SOggChannel*, SOggChannelPosition*) { return false; }
