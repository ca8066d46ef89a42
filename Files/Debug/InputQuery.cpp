// The dialogs of the runtime: modal queries through the host, and the asynchronous
// requests, each a context in the request list and a place in the dialog queue. The host
// shows one dialog at a time; its answer marks the request finished, and the pump's
// completion builds the result map and opens the next queued dialog.
#include "Files/Debug/InputQuery.h"

#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"
#include "Host/Dialog/Dialog.h"
#include "Platform/MemoryManager.h"
#include "Platform/Mutex.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace {
// The dialog state's text buffers hold at most this many bytes of a text.
constexpr size_t kTextLimit = 8193;

enum class RequestType : int32_t { Input = 0, Question = 1, Message = 2, Login = 3 };

class DIALOG_REQ_CONTEXT;
// Oldest first; the first one has the open dialog.
std::deque<DIALOG_REQ_CONTEXT*> g_queue;
// The request whose dialog is open, -1 when none.
int32_t g_openId = -1;

// A text cut to the buffers' limit, on a character boundary.
std::string Bounded(const char* text)
{
    std::string copy = text ? text : "";
    if (copy.size() <= kTextLimit) return copy;
    size_t cut = kTextLimit;
    while (cut > 0 && (static_cast<unsigned char>(copy[cut]) & 0xC0) == 0x80) cut--;
    return copy.substr(0, cut);
}

int32_t OnDialogResult(HTTP_REQ_CONTEXT* context, void* userData, int32_t* mapId);

class DIALOG_REQ_CONTEXT final : public HTTP_REQ_CONTEXT {
public:
    DIALOG_REQ_CONTEXT(RequestType type, const char* first, const char* second, const char* third)
        : HTTP_REQ_CONTEXT(nullptr, 0, OnDialogResult, nullptr, nullptr, false),
          m_first(first ? first : ""), m_second(second ? second : ""), m_third(third ? third : ""), m_type(type)
    {
        m_dialog = 1;
    }
    ~DIALOG_REQ_CONTEXT() override
    {
        g_queue.erase(std::remove(g_queue.begin(), g_queue.end(), this), g_queue.end());
        if (m_id == g_openId) {
            g_openId = -1;
            Host::Dialog_CloseModeless();
        }
    }

    // The caption (a login's default user name), the prompt or message (a login's
    // default password), and an input query's default answer.
    std::string m_first, m_second, m_third;
    RequestType m_type;
};

// The answer text as the completions leave it: `length` bytes of data, terminated.
std::string DataText(const HTTP_REQ_CONTEXT* context, int64_t from, int64_t length)
{
    if (!context->m_data || from < 0 || from >= context->m_dataCapacity) return std::string();
    const auto* bytes = reinterpret_cast<const char*>(context->m_data) + from;
    const size_t most = size_t(std::min(length, context->m_dataCapacity - from));
    return std::string(bytes, strnlen(bytes, most));
}

int32_t OnDialogResult(HTTP_REQ_CONTEXT* context, void*, int32_t* mapId)
{
    auto* request = static_cast<DIALOG_REQ_CONTEXT*>(context);
    const double id = request->m_id;
    const double status = request->m_httpStatus;
    switch (request->m_type) {
    case RequestType::Input:
    case RequestType::Question: {
        const std::string result = DataText(request, 0, request->m_dataLength);
        double value = 0;
        if (!Text_ParseReal(result.c_str(), &value)) value = 0;
        *mapId = DS_MapCreateWithEntries(4, "id", id, nullptr, "result", 0.0, result.c_str(), "value", value, nullptr,
                                         "status", status, nullptr);
        break;
    }
    case RequestType::Login: {
        const std::string user = DataText(request, 0, request->m_dataLength);
        const std::string password = DataText(request, request->m_dataLength + 1, request->m_dataCapacity);
        *mapId = DS_MapCreateWithEntries(4, "id", id, nullptr, "username", 0.0, user.c_str(), "password", 0.0,
                                         password.c_str(), "status", status, nullptr);
        break;
    }
    case RequestType::Message:
        *mapId = DS_MapCreateWithEntries(2, "id", id, nullptr, "status", status, nullptr);
        break;
    }
    g_queue.erase(std::remove(g_queue.begin(), g_queue.end(), request), g_queue.end());
    DialogQueue_ShowNext();
    return ASYNC_EVENT_DIALOG;
}

// Stores the answer as the request's data and marks it finished.
void Finish(int32_t id, int32_t status, const std::string& text, int32_t length)
{
    CMutexLock http(HTTP_RequestLock());
    HTTP_REQ_CONTEXT* context = HTTP_FirstRequest();
    while (context && context->m_id != id) context = context->m_next;
    if (!context) return;
    const uint32_t size = uint32_t(text.size()) + 1;
    Memory_Free(context->m_data);
    context->m_data = static_cast<uint8_t*>(Memory_Alloc(size, __FILE__, __LINE__, true));
    std::memcpy(context->m_data, text.c_str(), size);
    context->m_dataCapacity = int64_t(size);
    context->m_dataLength = length;
    context->m_httpStatus = status;
    context->m_state = REQUEST_FINISHED;
}

int32_t Queue(DIALOG_REQ_CONTEXT* request)
{
    const bool wasEmpty = g_queue.empty();
    g_queue.push_back(request);
    if (wasEmpty) DialogQueue_ShowNext();
    return request->m_id;
}
} // namespace

bool Dialog_InputQuery(const char* caption, const char* prompt, const char* defaultText, std::string* answer)
{
    Host::DialogRequest request{Host::DialogKind::Input, caption ? caption : "", prompt ? prompt : "",
                                Bounded(defaultText), ""};
    Host::DialogAnswer reply = Host::Dialog_Run(request);
    if (!reply.ok) return false;
    *answer = Bounded(reply.text.c_str());
    return true;
}

bool Dialog_Question(const char* caption, const char* prompt)
{
    const int answer = Host::Dialog_MessageBox(prompt ? prompt : "", caption ? caption : "",
                                               Host::MB_YESNO | Host::MB_ICONQUESTION | Host::MB_TOPMOST);
    const bool yes = answer == Host::IDYES;
    DebugConsole->Output(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
    return yes;
}

int32_t Dialog_RequestInputAsync(const char* caption, const char* prompt, const char* defaultText)
{
    return Queue(new DIALOG_REQ_CONTEXT(RequestType::Input, caption, prompt, defaultText));
}

int32_t Dialog_RequestQuestionAsync(const char* caption, const char* prompt)
{
    return Queue(new DIALOG_REQ_CONTEXT(RequestType::Question, caption, prompt, nullptr));
}

int32_t Dialog_RequestMessageAsync(const char* caption, const char* message)
{
    return Queue(new DIALOG_REQ_CONTEXT(RequestType::Message, caption, message, nullptr));
}

int32_t Dialog_RequestLoginAsync(const char* userName, const char* password)
{
    return Queue(new DIALOG_REQ_CONTEXT(RequestType::Login, userName, password, nullptr));
}

void DialogQueue_ShowNext()
{
    if (g_queue.empty()) return;
    const DIALOG_REQ_CONTEXT& r = *g_queue.front();
    Host::DialogRequest request;
    switch (r.m_type) {
    case RequestType::Input: request = {Host::DialogKind::Input, r.m_first, r.m_second, Bounded(r.m_third.c_str())}; break;
    case RequestType::Question: request = {Host::DialogKind::Question, r.m_first, r.m_second}; break;
    case RequestType::Message: request = {Host::DialogKind::Message, r.m_first, r.m_second}; break;
    case RequestType::Login:
        request = {Host::DialogKind::Login, "Login", "", Bounded(r.m_first.c_str()), Bounded(r.m_second.c_str())};
        break;
    }
    g_openId = r.m_id;
    Host::Dialog_OpenModeless(request);
}

void Dialog_CompleteRequest(int32_t id, int32_t status, const std::string& answer)
{
    Finish(id, status, answer, int32_t(answer.size()) + 1);
}

void Dialog_CompleteLoginRequest(int32_t id, int32_t userNameLength, const std::string& combined)
{
    std::string text = combined;
    // The user name ends at its length: the separator becomes its terminator.
    if (userNameLength > 0 && size_t(userNameLength) < text.size()) text[size_t(userNameLength)] = '\0';
    const int32_t status = userNameLength > 0 ? userNameLength + 1 : 0;
    Finish(id, status, text, userNameLength);
}

void DialogQueue_Pump()
{
    if (g_openId < 0) return;
    std::optional<Host::DialogAnswer> reply = Host::Dialog_PollModeless();
    if (!reply || g_queue.empty()) return;
    const int32_t id = g_openId;
    g_openId = -1;
    const Host::DialogAnswer& a = *reply;
    switch (g_queue.front()->m_type) {
    case RequestType::Input: Dialog_CompleteRequest(id, a.ok ? 1 : 0, a.ok ? Bounded(a.text.c_str()) : ""); break;
    case RequestType::Question: Dialog_CompleteRequest(id, a.ok ? 1 : 0, a.ok ? "1" : ""); break;
    case RequestType::Message: Dialog_CompleteRequest(id, 1, "OK"); break;
    case RequestType::Login: {
        const std::string user = a.ok ? Bounded(a.text.c_str()) : "";
        Dialog_CompleteLoginRequest(id, int32_t(user.size()), a.ok ? user + "#" + Bounded(a.password.c_str()) : "");
        break;
    }
    }
}

void DialogQueue_Clear()
{
    Host::Dialog_CloseModeless();
    g_openId = -1;
    g_queue.clear();
}
