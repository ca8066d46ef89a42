// Asynchronous request contexts: everything that finishes later than the builtin that
// started it (HTTP requests, buffer saves and loads, dialogs, events posted by other
// services) is one context in the request list. The pump walks the list once per frame
// on the main thread and hands each finished context's result map to the scripts. The
// HTTP_ entries declared here are defined in Files/IO/Win32/LoadSaveHttp.cpp.
#pragma once

#include <atomic>
#include <cstdint>

class CMutex;
class HTTP_REQ_CONTEXT;

// Returns the event subtype and the result map's id through `mapId`.
using AsyncCompletion = int32_t (*)(HTTP_REQ_CONTEXT* context, void* userData, int32_t* mapId);
using AsyncCleanup = void (*)(HTTP_REQ_CONTEXT* context);
using AsyncProcess = void (*)(HTTP_REQ_CONTEXT* context);

// Request states; the pump acts on receiving and finished only.
enum : int32_t {
    REQUEST_CREATED = 1,
    REQUEST_RECEIVING = 3,
    REQUEST_SENDING = 5,
    REQUEST_SENDING_POST = 6, // a general request whose method is POST
    REQUEST_FINISHED = 7,
    REQUEST_WAITING_POST = 8,
    REQUEST_WAITING_GET = 9,
    REQUEST_WAITING_FULL = 10,
};

// Subtypes of the "other" event that the asynchronous results arrive as.
enum : int32_t {
    ASYNC_EVENT_IMAGE = 60,
    ASYNC_EVENT_HTTP = 62, // ev_async
    ASYNC_EVENT_DIALOG = 63,
    ASYNC_EVENT_NETWORKING = 68, // raised by the sockets at once, never through the pump
    ASYNC_EVENT_STEAM = 69,
    ASYNC_EVENT_SAVE_LOAD = 72,
    ASYNC_EVENT_AUDIO_RECORDING = 73,
    ASYNC_EVENT_AUDIO_PLAYBACK = 74,
    ASYNC_EVENT_SYSTEM = 75,
};

// The base of every request (its name is the program's: not only HTTP requests).
class HTTP_REQ_CONTEXT {
public:
    // Lists the context (at the tail when `append` is set, else at the head) under
    // "HttpMutex" and "DsMutex", with a fresh request id and an empty header map. A
    // receive block of `capacity` bytes starts filled with 0xFF.
    HTTP_REQ_CONTEXT(const char* url, int32_t capacity, AsyncCompletion completion, AsyncCleanup cleanup,
                     void* userData, bool append);
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* m_next = nullptr;
    bool m_listed = true;
    // Written by worker threads; the rest of what they fill is read once this says so.
    std::atomic<int32_t> m_state{REQUEST_CREATED};
    AsyncCompletion m_completion;
    AsyncCleanup m_cleanup;
    // Runs on every visit of the pump, before the state is looked at.
    AsyncProcess m_process = nullptr;
    void* m_userData;
    char* m_url = nullptr;
    int32_t m_id;
    // 0 once a request ends without a status line.
    int32_t m_httpStatus = 200;
    // The transfer did not complete, whatever arrived of it (set before the state says 7).
    bool m_failed = false;
    int32_t m_responseHeaders = -1;
    int32_t m_dialog = 0;
    uint8_t* m_data = nullptr;
    int64_t m_dataCapacity = 0;
    // Bytes received; the pump reads it while a worker still writes.
    std::atomic<int64_t> m_dataLength{0};
    int64_t m_contentLength = -1;
};

// ---- the list, for the pump ----

// "HttpMutex": taken before "DsMutex" whenever both are held.
CMutex* HTTP_RequestLock();
HTTP_REQ_CONTEXT* HTTP_FirstRequest();
// Takes the context out of the list (hold the lock); nothing when it is not there.
void HTTP_UnlinkRequest(HTTP_REQ_CONTEXT* context);
// The id the next context will get.
int32_t HTTP_NextRequestId();
// Takes the next id for a request that needs no context.
int32_t HTTP_TakeRequestId();
// Shutdown: every context is cleaned up and deleted, and ids start again from 0.
void HTTP_FreeRequests();

// ---- the transport (Files/IO/Win32/LoadSaveHttp.cpp) ----

// Set by every HTTP start and request builtin; request errors are logged once it is set.
extern bool g_NetworkUsed;
// The longest response body a request takes; a longer one fails the request.
constexpr int64_t HTTP_MAX_BODY = int64_t(256) << 20;
// A request fails when its connect takes longer, or when its transfer moves less than a
// byte a second for the stall time; tests shorten both.
constexpr int32_t HTTP_CONNECT_TIMEOUT_MS = 30000;
constexpr int32_t HTTP_STALL_TIMEOUT_SECONDS = 60;
extern int32_t g_HttpConnectTimeoutMs;
extern int32_t g_HttpStallTimeoutSeconds;

// Each start makes a request (its id is the result) and runs it on a worker thread, at
// most 8 at once; the rest wait in states 8, 9 and 10 and start oldest first. A request
// that cannot be sent finishes at once with its error, and its event still comes.
// A GET; the request kind is the caller's, unused by the starter.
int32_t HTTP_StartGet(const char* url, int32_t kind, AsyncCompletion completion, AsyncCleanup cleanup,
                      void* userData);
// A POST of the text as a form.
int32_t HTTP_StartPost(const char* url, const char* body, AsyncCompletion completion, AsyncCleanup cleanup,
                       void* userData);
// Any method with header lines ("Name: value" ended by CR LF) and `bodySize` bytes of
// body (negative: the body is a zero-ended text; a null body: none). A method that is
// not a single token is refused: nothing is sent.
int32_t HTTP_StartFull(const char* url, const char* method, const char* headers, const void* body,
                       AsyncCompletion completion, AsyncCleanup cleanup, void* userData, int64_t bodySize);
// Each frame, by the pump: requests whose worker ended are finished, then waiting ones
// start on the free workers.
void HTTP_ReapThreads();
void HTTP_StartQueued();
// Workers that have ended and wait for the next reap.
int32_t HTTP_EndedWorkers();
// Shutdown: every worker gives its request up and is waited for; nothing waits any more.
void HTTP_EndWorkers();

// ---- posted events ----

// Queues a ready result map as event `subtype`; the map is destroyed after the event.
void Async_PostEvent(int32_t mapId, int32_t subtype);
// The same; the buffer is deleted after the event too (-1 for none).
void Async_PostEventWithBuffer(int32_t mapId, int32_t bufferId, int32_t subtype);

// ---- HTTP results ----

// Adds each "Key: value" line of a raw header text to the context's header map; the
// first of two lines of one name wins.
void HTTP_ParseResponseHeaders(HTTP_REQ_CONTEXT* context, const char* headers);
// The completions of the HTTP builtins; each returns ASYNC_EVENT_HTTP, with "status" 0
// for a transfer that completed and -1 for one that failed. The text result frees a
// memory-manager user data block, the file result its path (the user data; a failed
// transfer writes no file), and the buffer result takes a buffer id as its user data.
int32_t HTTP_OnTextResult(HTTP_REQ_CONTEXT* context, void* userData, int32_t* mapId);
int32_t HTTP_OnFileResult(HTTP_REQ_CONTEXT* context, void* userData, int32_t* mapId);
int32_t HTTP_OnBufferResult(HTTP_REQ_CONTEXT* context, void* userData, int32_t* mapId);
