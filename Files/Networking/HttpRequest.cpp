// The request list, its contexts, posted events, response headers and the result maps
// of the HTTP requests.
#include "Files/Networking/HttpRequest.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Support/DataStructures.h"
#include "Platform/MemoryManager.h"
#include "Platform/Mutex.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// Keeps the linked list of requests and turns finished ones into result maps. A context links
// itself in when constructed and from then on belongs to the list, until the event pump unlinks,
// completes and deletes it or HTTP_FreeRequests does away with it undelivered. Events posted by
// other code travel the same way, as contexts that are finished from the start. The list and the
// id counter are guarded by the HTTP lock, which is taken before the data-structure lock when both
// are needed.
std::atomic<CMutex*> g_httpMutex{nullptr};
HTTP_REQ_CONTEXT* g_head = nullptr;
// Ids rise with each request, which lets the pump tell requests made during its walk from older
// ones.
int32_t g_nextId = 0;

// Holds the data-structure lock for a scope, early returns included. It cannot be copied, as a
// copy would unlock a second time.
struct DsLockScope {
    DsLockScope() { DS_Lock(); }
    ~DsLockScope() { DS_Unlock(); }
    DsLockScope(const DsLockScope&) = delete;
    DsLockScope& operator=(const DsLockScope&) = delete;
};

// What a posted event carries to its completion and clean-up.
struct PostedEvent {
    // The map to deliver; -1 once the completion has handed it over.
    int32_t mapId;
    int32_t subtype;
    // The buffer to release after the event, or -1 for none.
    int32_t bufferId;
};

int32_t Async_EventResult(HTTP_REQ_CONTEXT*, void* userData, int32_t* mapId)
{
    auto* posted = static_cast<PostedEvent*>(userData);
    *mapId = posted->mapId;
    // The pump destroys the map after the event; a map a script made in its place
    // during the event must not go with it.
    posted->mapId = -1;
    return posted->subtype;
}

void Async_EventCleanup(HTTP_REQ_CONTEXT* context)
{
    auto* posted = static_cast<PostedEvent*>(context->m_userData);
    if (!posted) return;
    // Still set when the request is freed without being delivered, as in HTTP_FreeRequests; nobody
    // else would destroy the map then.
    if (posted->mapId >= 0) DS_MapDestroyByIndex(posted->mapId);
    // A buffer sound made from the buffer during the event may still be playing it.
    if (posted->bufferId >= 0) Buffer_DeleteWhenUnused(posted->bufferId);
    delete posted;
    context->m_userData = nullptr;
}

// What arrived, read once the request has finished.
int64_t Received(const HTTP_REQ_CONTEXT* context)
{
    // No data block or a negative length both count as nothing received.
    return context->m_data ? std::max<int64_t>(context->m_dataLength, 0) : 0;
}

std::string ReceivedText(const HTTP_REQ_CONTEXT* context)
{
    // Bytes after a zero would not survive as a text anyway.
    const auto* bytes = reinterpret_cast<const char*>(context->m_data);
    // The length is bounded by what arrived, so the body needs no terminating zero.
    return bytes ? std::string(bytes, strnlen(bytes, size_t(Received(context)))) : std::string();
}
} // namespace

CMutex* HTTP_RequestLock() { return Mutex_GetOrCreate(g_httpMutex, "HttpMutex"); }

// Adds the new context to the list, at the end for append and at the front otherwise. Appending
// lets posted events go out in the order they were posted. Whoever creates a context must not
// delete it while it is listed.
HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int32_t capacity, AsyncCompletion completion,
                                   AsyncCleanup cleanup, void* userData, bool append)
    : m_completion(completion), m_cleanup(cleanup), m_userData(userData)
{
    CMutexLock http(HTTP_RequestLock());
    DsLockScope ds;
    if (capacity > 0) {
        m_data = static_cast<uint8_t*>(Memory_Alloc(uint32_t(capacity), __FILE__, __LINE__, true));
        std::memset(m_data, 0xFF, size_t(capacity));
        m_dataCapacity = capacity;
    }
    if (append && g_head) {
        HTTP_REQ_CONTEXT* last = g_head;
        while (last->m_next) last = last->m_next;
        last->m_next = this;
    } else {
        m_next = g_head;
        g_head = this;
    }
    m_url = String_Duplicate(url);
    m_id = g_nextId++;
    m_responseHeaders = DS_MapCreateWithEntries(0);
}

// Neither unlinks the context nor calls its clean-up: both must be done before the delete, as
// Deliver and HTTP_FreeRequests do.
HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    CMutexLock http(HTTP_RequestLock());
    Memory_Free(m_data);
    Memory_Free(m_url);
    if (m_responseHeaders != -1) {
        DsLockScope ds;
        DS_MapDestroyByIndex(m_responseHeaders);
    }
}

// Takes no lock itself. The caller must hold HTTP_RequestLock for as long as it uses the pointer
// or follows m_next.
HTTP_REQ_CONTEXT* HTTP_FirstRequest() { return g_head; }

void HTTP_UnlinkRequest(HTTP_REQ_CONTEXT* context)
{
    // Walking the links rather than the contexts treats the head like any other place. A context
    // that is not listed is left alone. The caller holds the lock.
    for (HTTP_REQ_CONTEXT** link = &g_head; *link; link = &(*link)->m_next) {
        if (*link == context) {
            *link = context->m_next;
            context->m_next = nullptr;
            return;
        }
    }
}

int32_t HTTP_NextRequestId()
{
    CMutexLock http(HTTP_RequestLock());
    return g_nextId;
}

int32_t HTTP_TakeRequestId()
{
    CMutexLock http(HTTP_RequestLock());
    // Uses up an id without a context, so that no listed request gets the same number.
    return g_nextId++;
}

void HTTP_FreeRequests()
{
    // Comes before the lock and the deletions, so that it runs while the contexts still exist.
    HTTP_EndWorkers();
    CMutexLock http(HTTP_RequestLock());
    while (HTTP_REQ_CONTEXT* context = g_head) {
        g_head = context->m_next;
        // The completion is not called, so no event is raised for these requests.
        if (context->m_cleanup) context->m_cleanup(context);
        delete context;
    }
    g_nextId = 0;
}

void Async_PostEvent(int32_t mapId, int32_t subtype) { Async_PostEventWithBuffer(mapId, -1, subtype); }

// Takes over the map and the buffer: the pump destroys the map after the event, and the clean-up
// lets go of the buffer.
void Async_PostEventWithBuffer(int32_t mapId, int32_t bufferId, int32_t subtype)
{
    auto* posted = new PostedEvent{mapId, subtype, bufferId};
    auto* context = new HTTP_REQ_CONTEXT(nullptr, 0, Async_EventResult, Async_EventCleanup, posted, true);
    context->m_state = REQUEST_FINISHED;
}

void HTTP_ParseResponseHeaders(HTTP_REQ_CONTEXT* context, const char* headers)
{
    if (!context || !headers) return;
    DsLockScope ds;
    CDS_Map* map = DS_GetMap(context->m_responseHeaders);
    if (!map) return;
    const char* at = headers;
    while (*at) {
        size_t length = std::strcspn(at, "\r\n");
        std::string token(at, length);
        at += length;
        // Skips a whole run of line ends, so CR LF pairs and blank lines produce no extra tokens.
        at += std::strspn(at, "\r\n");
        // In "Content-Type: text/html" the colon is at 12, so the key is the first 12 characters
        // and the value starts at 14. A line without colon and space, such as the status line, is
        // skipped.
        size_t colon = token.find(": ");
        if (colon == std::string::npos) continue;
        map->AddRealOrString(token.substr(0, colon).c_str(), 0, token.c_str() + colon + 2);
    }
}

// The map carries the number of the response-header map, which stays the context's own and goes
// with it after the event. A failed request still delivers the text that arrived, with status -1.
int32_t HTTP_OnTextResult(HTTP_REQ_CONTEXT* context, void* userData, int32_t* mapId)
{
    std::string text = ReceivedText(context);
    *mapId = DS_MapCreateWithEntries(6, "id", double(context->m_id), nullptr, "url", 0.0,
                                     context->m_url ? context->m_url : "", "result", 0.0, text.c_str(),
                                     "http_status", double(context->m_httpStatus), nullptr, "response_headers",
                                     double(context->m_responseHeaders), nullptr, "status",
                                     context->m_failed ? -1.0 : 0.0, nullptr);
    // This completion owns userData and frees it, so it must run at most once for a context.
    Memory_Free(userData);
    return ASYNC_EVENT_HTTP;
}

int32_t HTTP_OnFileResult(HTTP_REQ_CONTEXT* context, void* userData, int32_t* mapId)
{
    const char* path = static_cast<const char*>(userData);
    const int64_t length = Received(context);
    // A failed request does not touch the file. An empty body still writes one, of length 0, and
    // status is 0 just when the write succeeded.
    bool written = path && !context->m_failed &&
                   File_WriteToSaveArea(path, length > 0 ? static_cast<const void*>(context->m_data) : "",
                                        size_t(length));
    *mapId = DS_MapCreateWithEntries(6, "id", double(context->m_id), nullptr, "url", 0.0,
                                     context->m_url ? context->m_url : "", "result", 0.0, path ? path : "",
                                     "http_status", double(context->m_httpStatus), nullptr, "response_headers",
                                     double(context->m_responseHeaders), nullptr, "status", written ? 0.0 : -1.0,
                                     nullptr);
    // The path is part of the result, so it is freed after the map has been built.
    Memory_Free(userData);
    return ASYNC_EVENT_HTTP;
}

// Here userData is the buffer's number stored in the pointer itself, not memory, so there is
// nothing to free.
int32_t HTTP_OnBufferResult(HTTP_REQ_CONTEXT* context, void* userData, int32_t* mapId)
{
    static_assert(HTTP_MAX_BODY <= BUFFER_MAX_SIZE, "a whole body fits a buffer");
    const int32_t received = int32_t(Received(context));
    // The buffer may have been deleted while the request ran: its bytes are then dropped.
    IBuffer* buffer = Buffer_Get(int32_t(reinterpret_cast<intptr_t>(userData)));
    // Reported as the result when the buffer no longer exists.
    double position = -1;
    if (buffer) {
        if (received > 0) {
            int end = Buffer_CopyMemory(buffer, context->m_data, received, 0, -1, buffer->m_position, true, false,
                                        false);
            // Moves the buffer past the new bytes, so that position reports where they end. If the
            // copy fails or nothing arrived, the position stays where it was.
            if (end >= 0) buffer->Seek(buffer_seek_start, end);
        }
        position = buffer->m_position;
    }
    *mapId = DS_MapCreateWithEntries(8, "id", double(context->m_id), nullptr, "url", 0.0,
                                     context->m_url ? context->m_url : "", "result", position, nullptr,
                                     "http_status", double(context->m_httpStatus), nullptr, "response_headers",
                                     double(context->m_responseHeaders), nullptr, "contentLength", double(received),
                                     nullptr, "sizeDownloaded", double(received), nullptr, "status",
                                     context->m_failed ? -1.0 : 0.0, nullptr);
    return ASYNC_EVENT_HTTP;
}
