// HTTP requests on worker threads: the transport's request context, the table of eight
// workers, the requests that wait for one, and the reaper that the pump runs each frame.
// The HTTP_ entries are declared in Files/Networking/HttpRequest.h, beside the request
// contexts they fill.
#include "Files/Debug/Console.h"
#include "Files/Networking/HttpRequest.h"
#include "Host/Http/Http.h"
#include "Host/System/System.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

// Runs each HTTP request on a thread of its own, at most eight at once, and reports back through
// the request's state. The main thread builds a context and either starts a worker for it or
// queues it; the worker performs the transfer, fills the context through the receiver callbacks
// and raises m_ended last. HTTP_ReapThreads then joins the thread, marks the request finished and
// gives the free slot to the oldest waiting request. The worker table and the queue have no lock,
// so the entries that use them must stay on the main thread.
bool g_NetworkUsed = false;
// Both limits are read on the worker when it builds its request, so a change also reaches requests
// that are still waiting.
int32_t g_HttpConnectTimeoutMs = HTTP_CONNECT_TIMEOUT_MS;
int32_t g_HttpStallTimeoutSeconds = HTTP_STALL_TIMEOUT_SECONDS;

namespace {
constexpr int32_t kReceiveBlock = 131072;
constexpr int32_t kMaxWorkers = 8;
// An announced length sizes the receive block up to this; past it the block grows as
// the bytes come.
constexpr int64_t kPresizeLimit = int64_t(16) << 20;

enum class RequestKind { Get, Post, Full };

// A request of the transport. Its worker writes the state and the byte count, which the
// pump reads while it runs (the announced length is written before the state says 3);
// the rest is read only once the worker has ended.
class HTTP_REQ_CONTEXT_WIN32 final : public HTTP_REQ_CONTEXT, public Host::IHttpReceiver {
public:
    HTTP_REQ_CONTEXT_WIN32(const char* url, RequestKind kind, const char* method, AsyncCompletion completion,
                           AsyncCleanup cleanup, void* userData)
        : HTTP_REQ_CONTEXT(url, kReceiveBlock, completion, cleanup, userData, false), m_kind(kind), m_method(method)
    {
    }

    // On the worker.
    void Perform();
    void OnResponse(int32_t status, const std::string& headers, int64_t contentLength) override;
    bool OnBody(const uint8_t* bytes, size_t length) override;
    bool Abandoned() override { return m_abandoned.load(); }

    // The request failed: it reports its error, and a status of 0 when no answer came.
    void RecordError(const char* call, const std::string& message)
    {
        // The text doubles as the failure mark: HTTP_ReapThreads prints an error only when it is
        // not empty.
        m_errorText = std::string(call) + ": " + message;
        m_failed = true;
        // Once an answer has come its status is kept, so a transfer that breaks off during the
        // body can report 200 and still have failed.
        if (!m_answered) m_httpStatus = 0;
    }

    const RequestKind m_kind;
    std::string m_method;
    std::string m_headers;
    // The body has a block of its own: the receive block is for the answer.
    std::vector<uint8_t> m_body;
    std::string m_errorText;
    // Set by OnBody when it refuses the body, so that Perform reports the size limit and not the
    // transport's own message.
    bool m_tooLarge = false;
    bool m_answered = false; // a status line came
    // Raised by the worker, read by the main thread.
    std::atomic<bool> m_ended{false};
    // Raised by the main thread, read through Abandoned().
    std::atomic<bool> m_abandoned{false};

private:
    void Grow(int64_t capacity);
};

struct Worker {
    Host::ThreadHandle* thread;
    HTTP_REQ_CONTEXT_WIN32* context;
};

// Both belong to the main thread.
Worker g_workers[kMaxWorkers];
// Slots 0 to g_workerCount - 1 are in use, without gaps.
int32_t g_workerCount = 0;
std::deque<HTTP_REQ_CONTEXT_WIN32*> g_waiting; // oldest first

// Names the call that an error message is filed under. Read leaves the switch and shares the last
// return, so every path yields a string.
const char* CallOf(Host::HttpStage stage)
{
    switch (stage) {
    case Host::HttpStage::Url: return "InternetCanonicalizeUrl";
    case Host::HttpStage::Connect: return "InternetConnect";
    case Host::HttpStage::Send: return "HttpSendRequest";
    case Host::HttpStage::Read: break;
    }
    return "InternetReadFile";
}

void HTTP_REQ_CONTEXT_WIN32::Perform()
{
    // A full request with a method other than GET or POST keeps the state it had.
    if (m_kind != RequestKind::Full || m_method == "GET") m_state = REQUEST_SENDING;
    else if (m_method == "POST") m_state = REQUEST_SENDING_POST;
    const bool acceptAny = m_kind == RequestKind::Post || (m_kind == RequestKind::Full && m_method != "GET");
    // The request only points into the context's strings and body, so these must not change until
    // Http_Perform returns.
    const Host::HttpRequest request{m_url,
                                    m_method.c_str(),
                                    m_headers.c_str(),
                                    m_body.empty() ? nullptr : m_body.data(),
                                    m_body.size(),
                                    acceptAny,
                                    g_HttpConnectTimeoutMs,
                                    g_HttpStallTimeoutSeconds};
    Host::HttpFailure failure;
    // OnResponse and OnBody run inside this call. On success there is nothing left to do, as they
    // have already filled the context.
    if (Host::Http_Perform(request, *this, failure)) return;
    if (m_tooLarge)
        RecordError("InternetReadFile", "the body is longer than " + std::to_string(HTTP_MAX_BODY) + " bytes");
    else
        RecordError(CallOf(failure.stage), failure.message);
}

void HTTP_REQ_CONTEXT_WIN32::OnResponse(int32_t status, const std::string& headers, int64_t contentLength)
{
    m_httpStatus = status;
    m_answered = true;
    HTTP_ParseResponseHeaders(this, headers.c_str());
    m_contentLength = contentLength;
    // The spare byte makes a length equal to the capacity grow too: 131072 in a block of 131072
    // asks for 131073. An announced 100 MiB gets only 16 MiB at first, and a length over
    // HTTP_MAX_BODY gets nothing, because OnBody will refuse it.
    if (contentLength >= m_dataCapacity && contentLength <= HTTP_MAX_BODY)
        Grow(std::min(contentLength + 1, kPresizeLimit));
    // Set last, so that a pump that sees this state also finds the status, headers and length in
    // place.
    m_state = REQUEST_RECEIVING;
}

bool HTTP_REQ_CONTEXT_WIN32::OnBody(const uint8_t* bytes, size_t length)
{
    // Only the worker changes the count while it runs, so its own read needs no ordering.
    const int64_t received = m_dataLength.load(std::memory_order_relaxed);
    const int64_t end = received + int64_t(length);
    // A body announced as too long is refused at its first piece; one without a truthful length is
    // refused when the bytes themselves pass the limit.
    if (m_contentLength > HTTP_MAX_BODY || end > HTTP_MAX_BODY) {
        m_tooLarge = true;
        return false;
    }
    // Growing by half keeps the number of reallocations low: with 131072 bytes full and end at
    // 140000, the block becomes 196608. The cap cannot cut below end, which was checked against it
    // above.
    if (end > m_dataCapacity) Grow(std::min(std::max(end, m_dataCapacity + m_dataCapacity / 2), HTTP_MAX_BODY));
    std::memcpy(m_data + received, bytes, length);
    // Stored after the copy, so the count never covers bytes that are not there yet.
    m_dataLength.store(end);
    return true;
}

void HTTP_REQ_CONTEXT_WIN32::Grow(int64_t capacity)
{
    // The block may move, so no pointer into m_data may be kept across a call that can grow it.
    m_data = static_cast<uint8_t*>(Memory_Realloc(m_data, uint32_t(capacity), __FILE__, __LINE__));
    m_dataCapacity = capacity;
}

void WorkerMain(void* argument)
{
    auto* context = static_cast<HTTP_REQ_CONTEXT_WIN32*>(argument);
    context->Perform();
    // This must stay the last use of the context on the worker: from here on the main thread may
    // join, finish the request and read every field.
    context->m_ended.store(true);
}

// A request that never reaches a worker: its event reports the failure.
void FinishFailed(HTTP_REQ_CONTEXT_WIN32* context, const char* call, const std::string& message)
{
    context->RecordError(call, message);
    DebugConsole->Output("%s\n", context->m_errorText.c_str());
    // The state changes last, once the error text and status are in place.
    context->m_state = REQUEST_FINISHED;
}

// False when every worker is busy.
bool HTTP_StartThread(HTTP_REQ_CONTEXT_WIN32* context)
{
    if (g_workerCount >= kMaxWorkers) return false;
    int error = 0;
    // The worker may even end before its slot is filled in below; that does no harm, since the
    // table is scanned only on this same thread.
    Host::ThreadHandle* thread = Host::Thread_Start(WorkerMain, context, -1, &error);
    if (thread)
        g_workers[g_workerCount++] = {thread, context};
    else
        FinishFailed(context, "Create Http Thread", std::strerror(error));
    // True also when the thread could not be started: that request is already finished, and false
    // would make Start queue it again.
    return true;
}

int32_t Start(HTTP_REQ_CONTEXT_WIN32* context)
{
    g_NetworkUsed = true;
    if (!Host::Http_Init()) {
        FinishFailed(context, "InternetOpen", "the HTTP library could not start");
    } else if (!HTTP_StartThread(context)) {
        const RequestKind kind = context->m_kind;
        context->m_state = kind == RequestKind::Get    ? REQUEST_WAITING_GET
                           : kind == RequestKind::Post ? REQUEST_WAITING_POST
                                                       : REQUEST_WAITING_FULL;
        g_waiting.push_back(context);
    }
    // The id is returned even for a request that has already failed, so the caller learns of the
    // failure the same way as for any other request.
    return context->m_id;
}

void SetBody(HTTP_REQ_CONTEXT_WIN32* context, const void* body, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(body);
    // The bytes are copied, so the caller may release its body as soon as the start call returns.
    context->m_body.assign(bytes, bytes + size);
}

// A method is one token: letters, digits and "!#$%&'*+-.^_`|~".
bool IsToken(const char* text)
{
    if (!text || !*text) return false;
    // The loop ends before the terminating zero, which strchr would otherwise find in any set.
    for (const char* c = text; *c; c++)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && !std::strchr("!#$%&'*+-.^_`|~", *c)) return false;
    return true;
}
} // namespace

int32_t HTTP_StartGet(const char* url, int32_t, AsyncCompletion completion, AsyncCleanup cleanup, void* userData)
{
    return Start(new HTTP_REQ_CONTEXT_WIN32(url, RequestKind::Get, "GET", completion, cleanup, userData));
}

int32_t HTTP_StartPost(const char* url, const char* body, AsyncCompletion completion, AsyncCleanup cleanup,
                       void* userData)
{
    auto* context = new HTTP_REQ_CONTEXT_WIN32(url, RequestKind::Post, "POST", completion, cleanup, userData);
    context->m_headers = "Content-Type: application/x-www-form-urlencoded\r\n";
    // A null body is sent as an empty one; Perform then passes a null pointer and size 0.
    SetBody(context, body ? body : "", body ? std::strlen(body) : 0);
    return Start(context);
}

int32_t HTTP_StartFull(const char* url, const char* method, const char* headers, const void* body,
                       AsyncCompletion completion, AsyncCleanup cleanup, void* userData, int64_t bodySize)
{
    const bool token = IsToken(method);
    // A rejected method may be null, so an empty string takes its place in the context.
    auto* context =
        new HTTP_REQ_CONTEXT_WIN32(url, RequestKind::Full, token ? method : "", completion, cleanup, userData);
    if (headers) context->m_headers = headers;
    // A negative size means that the body is zero-terminated text; any other size is taken as it
    // is, so the body may contain zero bytes.
    if (body)
        SetBody(context, body, bodySize < 0 ? std::strlen(static_cast<const char*>(body)) : size_t(bodySize));
    if (token) return Start(context);
    g_NetworkUsed = true;
    FinishFailed(context, "HttpOpenRequest", "the method is not a single token; nothing is sent");
    return context->m_id;
}

void HTTP_ReapThreads()
{
    for (int32_t i = 0; i < g_workerCount;) {
        Worker& worker = g_workers[i];
        if (!worker.context->m_ended.load()) {
            i++;
            continue;
        }
        // The thread has left Perform, so the join is short, and it must come before the slot that
        // holds its handle is overwritten.
        Host::Thread_Join(worker.thread);
        if (g_NetworkUsed && !worker.context->m_errorText.empty())
            DebugConsole->Output("HttpError:%s\n", worker.context->m_errorText.c_str());
        worker.context->m_state = REQUEST_FINISHED;
        // The last worker moves into the freed slot and i stays, so the moved one is checked next.
        // With three workers and slot 0 ended, slot 2 is copied to slot 0 and the count drops to
        // 2.
        worker = g_workers[--g_workerCount];
    }
    HTTP_StartQueued();
}

void HTTP_StartQueued()
{
    while (g_workerCount < kMaxWorkers && !g_waiting.empty()) {
        HTTP_REQ_CONTEXT_WIN32* context = g_waiting.front();
        g_waiting.pop_front();
        // Set before the thread starts; afterwards it could overwrite a state the worker has
        // already written.
        context->m_state = REQUEST_CREATED;
        // The loop condition guarantees a free slot, so the result needs no check. If the thread
        // cannot start, the count stays the same and the next request gets its turn.
        HTTP_StartThread(context);
    }
}

// Counts workers that have ended but are not reaped yet; it joins nothing and changes no state.
int32_t HTTP_EndedWorkers()
{
    return int32_t(std::count_if(g_workers, g_workers + g_workerCount,
                                 [](const Worker& worker) { return worker.context->m_ended.load(); }));
}

void HTTP_EndWorkers()
{
    // All are told to give up before the first join, so they wind down side by side and the wait
    // is not the sum of the single ones.
    for (int32_t i = 0; i < g_workerCount; i++) g_workers[i].context->m_abandoned = true;
    for (int32_t i = 0; i < g_workerCount; i++) Host::Thread_Join(g_workers[i].thread);
    g_workerCount = 0;
    // Waiting requests are only dropped from the queue; neither they nor the joined ones are
    // marked finished here.
    g_waiting.clear();
}
