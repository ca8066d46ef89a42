// User-generated content through the Steam link: workshop items created, updated,
// subscribed, queried and downloaded. Long operations give a request id at once and end
// with a Steam asynchronous event; the folder of every installed item may be read by the
// file builtins.
#pragma once

#include "Host/Steam/Steam.h"

#include <cstdint>

struct ScriptValue;

void Steam_UGC_Init();
void Steam_UGC_Shutdown();
// Lets the file builtins read the installed item's folder (a legacy item's file's folder).
void Steam_UGC_WhitelistItem(Host::SteamPublishedFileId item);
void Steam_UGC_FillDetailsMap(const Host::SteamUGCDetails_t& details, int32_t map);

// Request ids; each request's result event follows.
int32_t Steam_UGC_CreateItem(uint32_t consumerAppId, int32_t fileType);
int32_t Steam_UGC_SubmitItemUpdate(Host::SteamUGCUpdateHandle update, const char* changeNote);
int32_t Steam_UGC_SubscribeItem(Host::SteamPublishedFileId item);
int32_t Steam_UGC_UnsubscribeItem(Host::SteamPublishedFileId item);
int32_t Steam_UGC_RequestItemDetails(Host::SteamPublishedFileId item, uint32_t maxAgeSeconds);
int32_t Steam_UGC_SendQuery(Host::SteamUGCQueryHandle query);
// To a file of that name in the save folder; -1 for a name the save folder refuses.
int32_t Steam_UGC_Download(Host::SteamUGCHandle content, const char* name);

// Tags: the texts of the array value's first row, other kinds skipped; false when none.
bool Steam_UGC_SetItemTags(Host::SteamUGCUpdateHandle update, const ScriptValue* tags);
bool Steam_UGC_SetItemContent(Host::SteamUGCUpdateHandle update, const char* folder);
bool Steam_UGC_SetItemPreview(Host::SteamUGCUpdateHandle update, const char* file);
// Fill the map (a map index below 0: none) and answer as the builtins do.
bool Steam_UGC_GetItemUpdateProgress(Host::SteamUGCUpdateHandle update, int32_t map);
bool Steam_UGC_GetItemInstallInfo(Host::SteamPublishedFileId item, int32_t map);
bool Steam_UGC_GetItemUpdateInfo(Host::SteamPublishedFileId item, int32_t map);
// The number of ids put in the list.
int32_t Steam_UGC_GetSubscribedItems(int32_t list);
