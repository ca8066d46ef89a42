// The asynchronous-event pump over the request list.
#include "Files/Networking/AsyncEvents.h"

#include "Files/Function/Function_Data_Structures.h"
#include "Files/IO/PlatformServices.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Object/Object.h"
#include "Files/Run/Run_Passes.h"
#include "Files/Support/DataStructures.h"
#include "Platform/Mutex.h"

// Delivers the results of requests to the game's asynchronous events. Async_PumpEvents walks the
// request list under both locks; a receiving request gets a progress event, and a finished one is
// unlinked, completed, dispatched and deleted. The result map is reachable through
// g_AsyncLoadMapId just while its event runs, after which Dispatch destroys it.
int32_t g_AsyncLoadMapId = -1;
int32_t g_EventDataMapId = -1;

namespace {
// Raises the event with the map as `async_load`, then destroys the map.
void Dispatch(int32_t subtype, int32_t mapId)
{
    g_AsyncLoadMapId = mapId;
    // A smaller subtype, such as the 0 Deliver starts with, raises no event, but its map is still
    // destroyed.
    if (subtype >= ASYNC_EVENT_IMAGE) Async_RaiseEvent(subtype);
    if (mapId >= 0) DS_MapDestroyByIndex(mapId);
    g_AsyncLoadMapId = -1;
}

void ReportProgress(HTTP_REQ_CONTEXT* context)
{
    g_AsyncLoadMapId = -1;
    if (!context->m_completion) return;
    // Entries come in threes: key, number, text, with a null text for a number. Status 1 marks
    // progress; the final HTTP results use 0 or -1.
    int32_t map = DS_MapCreateWithEntries(5, "id", double(context->m_id), nullptr, "status", 1.0, nullptr, "url", 0.0,
                                          context->m_url ? context->m_url : "", "contentLength",
                                          double(context->m_contentLength), nullptr, "sizeDownloaded",
                                          double(context->m_dataLength), nullptr);
    Dispatch(ASYNC_EVENT_HTTP, map);
}

void Deliver(HTTP_REQ_CONTEXT* context)
{
    HTTP_UnlinkRequest(context);
    int32_t map = -1;
    int32_t subtype = 0;
    if (context->m_completion) subtype = context->m_completion(context, context->m_userData, &map);
    Dispatch(subtype, map);
    // Clean-up and deletion wait until the event is over, because the result map may refer to the
    // context's response-header map.
    if (context->m_cleanup) context->m_cleanup(context);
    delete context;
}
} // namespace

void Async_RaiseEvent(int32_t subtype)
{
    bool asynchronous = (subtype >= 60 && subtype <= 64) || subtype == 66 || subtype == 67 ||
                        (subtype >= 69 && subtype <= 75);
    if (asynchronous) Run_PerformListedEvent(EVENT_OTHER, subtype);
}

void Async_PumpEvents()
{
    Callbacks_RunQueued();
    HTTP_ReapThreads();

    // HTTP lock first, then the data-structure lock, as in the HTTP_REQ_CONTEXT constructor.
    // HTTP_NextRequestId takes the HTTP lock again below, so it has to be re-entrant.
    CMutexLock http(HTTP_RequestLock());
    DS_Lock();
    // An event that starts a request that finishes at once (a buffer save) would
    // otherwise keep this walk going for ever.
    const int32_t firstNew = HTTP_NextRequestId();
    HTTP_REQ_CONTEXT* context = HTTP_FirstRequest();
    while (context) {
        if (!context->m_listed || context->m_id >= firstNew) {
            context = context->m_next;
            continue;
        }
        if (context->m_process) context->m_process(context);
        int32_t state = context->m_state.load();
        if (state == REQUEST_FINISHED) {
            Deliver(context);
            // The context is gone and the event may have changed the list, so the walk starts
            // again from the head.
            context = HTTP_FirstRequest();
            continue;
        }
        if (state == REQUEST_RECEIVING) ReportProgress(context);
        context = context->m_next;
    }
    DS_Unlock();
}
