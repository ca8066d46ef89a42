// User information and the overlay through the Steam link.
#include "Files/Steam/steam_user.h"

#include "Files/Debug/Console.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Steam/SteamCallbacks.h"
#include "Files/Support/DataStructures.h"

#include <iterator>

namespace steam_user {
constexpr const char* kUnknown = "Unknown";
// The position in this table is the dialog number that Steam_ActivateOverlay takes, 0 for
// "Friends" up to 5 for "Achievements". A new name belongs at the end, since one put in between
// would renumber those after it.
constexpr const char* kOverlayDialogs[] = {"Friends",  "Community",         "Players",
                                           "Settings", "OfficialGameGroup", "Achievements"};
} // namespace steam_user

class CSteamFriendsCallbacks {
public:
    CSteamFriendsCallbacks() : m_overlay(this, &CSteamFriendsCallbacks::OnOverlayActivated) {}

    bool overlayActive = false;

private:
    // Steam_IsOverlayActivated reads back what the last notice stored here and asks Steam nothing
    // itself.
    void OnOverlayActivated(Host::GameOverlayActivated_t* result)
    {
        overlayActive = result->active != 0;
        DebugConsole->Output(overlayActive ? "Steam overlay now active\n" : "Steam overlay now inactive\n");
    }

    CCallback<CSteamFriendsCallbacks, Host::GameOverlayActivated_t> m_overlay;
};

const char* Steam_GetPersonaName()
{
    Host::ISteamFriends* friends = Steam_Friends();
    const char* name = friends ? friends->GetPersonaName() : nullptr;
    return name ? name : steam_user::kUnknown;
}

int32_t Steam_GetUserPersonaName(Host::SteamUserId user)
{
    Host::ISteamFriends* friends = Steam_Friends();
    // One id serves both the event and the return value on either path, which is how a caller
    // pairs them.
    const int32_t id = HTTP_TakeRequestId();
    // Without the friends interface the name is as unknown as the user's own.
    if (friends && friends->RequestUserInformation(user, true)) {
        // Nothing answers a fetch here, so the request ends at once, unanswered.
        const int32_t map =
            DS_MapCreateWithEntries(3, "id", double(id), nullptr, "event_type", 0.0, "user_persona_name", "result",
                                    0.0, nullptr);
        // Added as a 64-bit integer because a double is exact only up to 2^53, and a user's Steam
        // id is larger than that.
        DS_MapAddInt64(map, "steamid", int64_t(user));
        Async_PostEvent(map, ASYNC_EVENT_STEAM);
        return id;
    }
    const char* name = friends ? friends->GetFriendPersonaName(user) : nullptr;
    Steam_PostUserPersonaName(id, user, name ? name : steam_user::kUnknown);
    return id;
}

void Steam_PostUserPersonaName(int32_t id, Host::SteamUserId user, const char* name)
{
    // The leading 3 must match the number of key, number, text groups that follow; a text of
    // nullptr marks a numeric entry.
    const int32_t map = DS_MapCreateWithEntries(3, "id", double(id), nullptr, "event_type", 0.0, "user_persona_name",
                                                "persona_name", 0.0, name);
    DS_MapAddInt64(map, "steamid", int64_t(user));
    Async_PostEvent(map, ASYNC_EVENT_STEAM);
}

// ---- the overlay ----

void Steam_Friends_Init() { g_SteamState.friendsCallbacks = new CSteamFriendsCallbacks(); }

void Steam_Friends_Shutdown()
{
    delete g_SteamState.friendsCallbacks;
    // The null makes Steam_IsOverlayActivated answer false after shutdown instead of reading a
    // deleted object.
    g_SteamState.friendsCallbacks = nullptr;
}

bool Steam_IsOverlayActivated()
{
    const CSteamFriendsCallbacks* callbacks = g_SteamState.friendsCallbacks;
    return callbacks && callbacks->overlayActive;
}

bool Steam_IsOverlayEnabled()
{
    Host::ISteamUtils* utils = Steam_Utils();
    return utils && utils->IsOverlayEnabled();
}

bool Steam_ActivateOverlay(int32_t dialog)
{
    Host::ISteamFriends* friends = Steam_Friends();
    // The cast lets one comparison refuse both ends: -1 becomes 4294967295, which is past the 6
    // names just as 6 is.
    const uint32_t index = uint32_t(dialog);
    if (index >= std::size(steam_user::kOverlayDialogs) || !friends) return false;
    friends->ActivateGameOverlay(steam_user::kOverlayDialogs[index]);
    return true;
}

bool Steam_ActivateOverlayBrowser(const char* url)
{
    Host::ISteamFriends* friends = Steam_Friends();
    // True tells that the request was passed to Steam, not that a page was shown.
    if (friends) friends->ActivateGameOverlayToWebPage(url);
    return friends != nullptr;
}

bool Steam_ActivateOverlayStore(uint32_t appId)
{
    Host::ISteamFriends* friends = Steam_Friends();
    if (friends) friends->ActivateGameOverlayToStore(appId, 0);
    return friends != nullptr;
}

// The dialog is Steam's own name for it and is passed on as given, unlike the index that
// Steam_ActivateOverlay looks up.
bool Steam_ActivateOverlayUser(const char* dialog, Host::SteamUserId user)
{
    Host::ISteamFriends* friends = Steam_Friends();
    if (friends) friends->ActivateGameOverlayToUser(dialog, user);
    return friends != nullptr;
}
