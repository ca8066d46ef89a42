// The HTTP host on libcurl: one easy handle per request, driven on the caller's thread.
#include "Host/Http/Http.h"

#include <curl/curl.h>

#include <strings.h>

#include <cstring>

namespace Host {

namespace {
const char kAgent[] = "Lumetra HTTP";

struct Transfer {
    CURL* curl;
    IHttpReceiver& receiver;
    // The header block of the answer being read; every answer (interim, redirect, final)
    // starts a new one.
    std::string headers;
    bool location = false;
    bool delivered = false;
};

bool StartsWith(const char* text, size_t length, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return length >= n && strncasecmp(text, prefix, n) == 0;
}

long Status(CURL* curl)
{
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

void Deliver(Transfer& transfer)
{
    if (transfer.delivered) return;
    transfer.delivered = true;
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    transfer.receiver.OnResponse(int32_t(Status(transfer.curl)), transfer.headers, int64_t(length));
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (StartsWith(data, length, "HTTP/")) {
        transfer.headers.clear();
        transfer.location = false;
    }
    transfer.headers.append(data, length);
    if (StartsWith(data, length, "Location:")) {
        const char* value = data + 9;
        const char* end = data + length;
        while (value < end && (*value == ' ' || *value == '\t')) value++;
        transfer.location = value < end && *value != '\r' && *value != '\n';
    }
    const bool blank = (length == 2 && data[0] == '\r') || (length == 1 && data[0] == '\n');
    if (blank) {
        // A redirect is followed and an interim answer is followed by another: either
        // way the answer that counts comes later.
        const long status = Status(transfer.curl);
        const bool redirect = status >= 300 && status < 400 && transfer.location;
        if (status >= 200 && !redirect) Deliver(transfer);
    }
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    Deliver(transfer);
    const size_t length = size * count;
    return transfer.receiver.OnBody(reinterpret_cast<const uint8_t*>(data), length) ? length : CURL_WRITEFUNC_ERROR;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->receiver.Abandoned() ? 1 : 0;
}

curl_slist* HeaderList(const HttpRequest& request)
{
    // No interim answer is waited for before a body goes out.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    if (!request.acceptAny) list = curl_slist_append(list, "Accept:");
    for (const char* at = request.headers; at && *at;) {
        const size_t length = std::strcspn(at, "\r\n");
        std::string line(at, length);
        at += length;
        at += std::strspn(at, "\r\n");
        const size_t colon = line.find(':');
        if (line.empty() || colon == std::string::npos) continue;
        // The library leaves out a header whose value is empty, unless it ends in ';'.
        if (line.find_first_not_of(" \t", colon + 1) == std::string::npos) {
            line.resize(colon);
            line += ';';
        }
        list = curl_slist_append(list, line.c_str());
    }
    return list;
}

void SetMethod(CURL* curl, const HttpRequest& request)
{
    const bool post = !std::strcmp(request.method, "POST");
    if (!std::strcmp(request.method, "HEAD")) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        return;
    }
    if (post || request.body) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body ? request.bodyLength : 0));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body ? static_cast<const void*>(request.body) : "");
        if (!post) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method);
        return;
    }
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (std::strcmp(request.method, "GET")) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method);
}

HttpStage StageOf(CURLcode code, bool answered)
{
    if (answered) return HttpStage::Read;
    switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpStage::Url;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION: return HttpStage::Connect;
    default: return HttpStage::Send;
    }
}
} // namespace

bool Http_Init()
{
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return started;
}

std::string Http_RequestedUrl(const char* url)
{
    std::string out = url ? url : "";
    CURLU* parts = curl_url();
    char* scheme = nullptr;
    char* port = nullptr;
    char* secure = nullptr;
    if (parts && curl_url_set(parts, CURLUPART_URL, out.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_PORT, &port, 0) == CURLUE_OK && !strcasecmp(scheme, "http") &&
        !std::strcmp(port, "443") && curl_url_set(parts, CURLUPART_SCHEME, "https", 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_URL, &secure, 0) == CURLUE_OK)
        out = secure;
    curl_free(secure);
    curl_free(port);
    curl_free(scheme);
    curl_url_cleanup(parts);
    return out;
}

bool Http_Perform(const HttpRequest& request, IHttpReceiver& receiver, HttpFailure& failure)
{
    CURL* curl = curl_easy_init();
    if (!curl) {
        failure = {HttpStage::Connect, "no transfer could be made"};
        return false;
    }
    Transfer transfer{curl, receiver};
    char error[CURL_ERROR_SIZE] = "";
    curl_slist* headers = HeaderList(request);
    const std::string url = Http_RequestedUrl(request.url);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    // Header names stay as the server writes them.
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    SetMethod(curl, request);

    const CURLcode code = curl_easy_perform(curl);
    const bool answered = transfer.delivered;
    // An answer that stopped the request (a redirect that is not followed) is still the answer.
    if (Status(curl) > 0) Deliver(transfer);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK) return true;
    failure.stage = StageOf(code, answered);
    failure.message = error[0] ? error : curl_easy_strerror(code);
    return false;
}

} // namespace Host
