// Information about the user through the Steam link: the persona names, the user's id
// and logged-on state, the app id and the game's languages.
#pragma once

#include "Host/Steam/Steam.h"

#include <cstdint>

// The user's persona name, "Unknown" without the friends interface.
const char* Steam_GetPersonaName();
// A request id; when Steam knows the user's name already, a "user_persona_name" event
// with that id follows.
int32_t Steam_GetUserPersonaName(Host::SteamUserId user);
void Steam_PostUserPersonaName(int32_t id, Host::SteamUserId user, const char* name);
