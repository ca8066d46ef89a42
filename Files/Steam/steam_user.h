// Information about the user through the Steam link: the persona names, the user's id
// and logged-on state, the app id and the game's languages; and the Steam overlay.
#pragma once

#include "Host/Steam/Steam.h"

#include <cstdint>

// The user's persona name, "Unknown" without the friends interface.
const char* Steam_GetPersonaName();
// A request id; a "user_persona_name" event with that id follows: with the name when
// Steam knows it already, with "result" 0 when Steam has to fetch it.
int32_t Steam_GetUserPersonaName(Host::SteamUserId user);
void Steam_PostUserPersonaName(int32_t id, Host::SteamUserId user, const char* name);

// The overlay: its notices keep whether it shows.
void Steam_Friends_Init();
void Steam_Friends_Shutdown();
bool Steam_IsOverlayActivated();
bool Steam_IsOverlayEnabled();
// Opens the overlay's dialog of that index (0 to 5); false for another index.
bool Steam_ActivateOverlay(int32_t dialog);
// False without the friends interface.
bool Steam_ActivateOverlayBrowser(const char* url);
bool Steam_ActivateOverlayStore(uint32_t appId);
bool Steam_ActivateOverlayUser(const char* dialog, Host::SteamUserId user);
