// User information through the Steam link.
#include "Files/Steam/steam_user.h"

#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Steam/Steam.h"
#include "Files/Support/DataStructures.h"

namespace steam_user {
constexpr const char* kUnknown = "Unknown";
} // namespace steam_user

const char* Steam_GetPersonaName()
{
    Host::ISteamFriends* friends = Steam_Friends();
    const char* name = friends ? friends->GetPersonaName() : nullptr;
    return name ? name : steam_user::kUnknown;
}

int32_t Steam_GetUserPersonaName(Host::SteamUserId user)
{
    Host::ISteamFriends* friends = Steam_Friends();
    // Without the friends interface the name is as unknown as the user's own.
    if (friends && friends->RequestUserInformation(user, true)) return HTTP_TakeRequestId();
    const int32_t id = HTTP_TakeRequestId();
    const char* name = friends ? friends->GetFriendPersonaName(user) : nullptr;
    Steam_PostUserPersonaName(id, user, name ? name : steam_user::kUnknown);
    return id;
}

void Steam_PostUserPersonaName(int32_t id, Host::SteamUserId user, const char* name)
{
    const int32_t map = DS_MapCreateWithEntries(3, "id", double(id), nullptr, "event_type", 0.0, "user_persona_name",
                                                "persona_name", 0.0, name);
    DS_MapAddInt64(map, "steamid", int64_t(user));
    Async_PostEvent(map, ASYNC_EVENT_STEAM);
}
