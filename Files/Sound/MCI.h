// MP3 music and CD audio through the host's media control: the command texts the player
// and the CD operations send, in their order, and the replies they read.
#pragma once

#include <cstdint>
#include <string>

// ---- the MP3 player of the legacy sound back end ----

void MP3_Init();
void MP3_Update();
// Opens the music file of the program folder under a new alias and starts it. A name
// holding a quote, a separator or ".." is refused: it would leave the folder or the
// quoted command text.
void MP3_Play(const char* name, bool loop);
void MP3_SetVolume(float volume);
bool MP3_IsPlaying();
// Playing or paused.
bool MP3_IsActive();
// Stops and closes the open file, and one that ended by itself as well.
void MP3_Stop();
void MP3_Quit();

// ---- the CD operations behind the cd_ builtins ----

void CD_Init();
bool CD_IsPresent();
int32_t CD_GetTrackCount();
bool CD_IsPlaying();
bool CD_IsPaused();
int32_t CD_GetTrack();
int32_t CD_GetLength();
int32_t CD_GetTrackLength(int32_t track);
int32_t CD_GetPosition();
int32_t CD_GetTrackPosition();
void CD_Play(int32_t first, int32_t last);
void CD_Stop();
void CD_Pause();
void CD_Resume();
void CD_SetPosition(int32_t milliseconds);
void CD_SetTrackPosition(int32_t milliseconds);
void CD_OpenDoor();
void CD_CloseDoor();

// MCI_command: the reply to any command text, at most 255 characters; empty on an error.
std::string MCI_Command(const char* command);
