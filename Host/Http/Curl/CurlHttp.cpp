// The HTTP host on libcurl: one easy handle per request, driven on the caller's thread.
#include "Host/Http/Http.h"

#include <curl/curl.h>

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace Host {

namespace {
const char kAgent[] = "Lumetra HTTP";
constexpr int kMaxRedirects = 10;

// One Transfer lives on Http_Perform's stack and serves every redirect hop. OnHeader and OnBody
// fill it during curl_easy_perform, and the loop reads follow between calls. Headers and location
// restart with each status line, follow is cleared by the loop, and delivered is never reset.
struct Transfer {
    CURL* curl;
    IHttpReceiver& receiver;
    // The header block of the answer being read; every answer (interim, redirect, final)
    // starts a new one.
    std::string headers;
    std::string location;
    // The http or https address a redirect goes on to; its body is not the answer.
    std::string follow;
    bool delivered = false;
};

bool StartsWith(const char* text, size_t length, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    // The length test comes first because libcurl hands over header bytes without a terminating
    // zero.
    return length >= n && strncasecmp(text, prefix, n) == 0;
}

long Status(CURL* curl)
{
    // Stays 0 until an answer's status has been read, which Http_Perform uses to tell "no answer
    // at all" from a cut-off one.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

void Deliver(Transfer& transfer)
{
    // OnHeader, OnBody and Http_Perform can each get here for the same answer; the flag keeps
    // OnResponse to one call per request.
    if (transfer.delivered) return;
    transfer.delivered = true;
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    transfer.receiver.OnResponse(int32_t(Status(transfer.curl)), transfer.headers, int64_t(length));
}

// The address a redirect's Location names, made whole against the one asked for, when it
// is an http or https address; else empty.
std::string RedirectTarget(CURL* curl, const std::string& location)
{
    std::string out;
    char* base = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &base);
    CURLU* parts = curl_url();
    char* scheme = nullptr;
    char* url = nullptr;
    // Setting a second address on a handle that already holds one resolves it against the first:
    // base path /a/b with Location "c" gives /a/c. A location with its own scheme replaces the
    // base, so the scheme is checked after the merge.
    if (parts && base && curl_url_set(parts, CURLUPART_URL, base, 0) == CURLUE_OK &&
        curl_url_set(parts, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        (!strcasecmp(scheme, "http") || !strcasecmp(scheme, "https")) &&
        curl_url_get(parts, CURLUPART_URL, &url, 0) == CURLUE_OK)
        out = url;
    // These calls accept null, so one cleanup serves every point at which the chain above can
    // stop.
    curl_free(url);
    curl_free(scheme);
    curl_url_cleanup(parts);
    return out;
}

// Scheme, host and port: an address's origin.
std::string Origin(const std::string& address)
{
    std::string out;
    CURLU* parts = curl_url();
    if (parts && curl_url_set(parts, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
        // The default port is filled in when the address names none, so an https address with and
        // without ":443" gives the same "https|host|443|".
        for (CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
            char* text = nullptr;
            if (curl_url_get(parts, part, &text, CURLU_DEFAULT_PORT) == CURLUE_OK) out += text;
            out += '|';
            curl_free(text);
        }
    }
    curl_url_cleanup(parts);
    return out;
}

// libcurl calls this once per complete header line, the status line and the closing empty line
// included. Returning anything but the full length would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (StartsWith(data, length, "HTTP/")) {
        transfer.headers.clear();
        transfer.location.clear();
    }
    transfer.headers.append(data, length);
    if (StartsWith(data, length, "Location:")) {
        // 9 is the length of "Location:". The loops trim both ends, so "Location:  /new \r\n"
        // leaves "/new".
        const char* value = data + 9;
        const char* end = data + length;
        while (value < end && (*value == ' ' || *value == '\t')) value++;
        while (end > value && (end[-1] == '\r' || end[-1] == '\n' || end[-1] == ' ' || end[-1] == '\t')) end--;
        transfer.location.assign(value, end);
    }
    const bool blank = (length == 2 && data[0] == '\r') || (length == 1 && data[0] == '\n');
    if (blank) {
        // An interim answer is followed by another, and a redirect to an http or https
        // address by the answer there; a redirect elsewhere is the answer itself.
        const long status = Status(transfer.curl);
        // A 3xx without a Location, such as a 304, leaves follow empty and is delivered below like
        // any other final answer.
        if (status >= 300 && status < 400 && !transfer.location.empty())
            transfer.follow = RedirectTarget(transfer.curl, transfer.location);
        if (status >= 200 && transfer.follow.empty()) Deliver(transfer);
    }
    return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    // The redirect's body is reported as consumed but dropped; a smaller count would fail the
    // transfer before the loop could go on to the next address.
    if (!transfer.follow.empty()) return size * count;
    // Normally OnHeader has delivered already and this does nothing; it guarantees OnResponse
    // comes before the first body byte.
    Deliver(transfer);
    const size_t length = size * count;
    // A refusal makes curl_easy_perform fail, and since the answer was delivered, StageOf reports
    // it as Read.
    return transfer.receiver.OnBody(reinterpret_cast<const uint8_t*>(data), length) ? length : CURL_WRITEFUNC_ERROR;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->receiver.Abandoned() ? 1 : 0;
}

// The request's headers; those that carry credentials only to the origin asked for.
curl_slist* HeaderList(const HttpRequest& request, bool sameOrigin)
{
    // No interim answer is waited for before a body goes out.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    // A name with nothing after the colon tells libcurl to drop the header it would add itself; an
    // Accept with a value from the request is still sent.
    if (!request.acceptAny) list = curl_slist_append(list, "Accept:");
    for (const char* at = request.headers; at && *at;) {
        const size_t length = std::strcspn(at, "\r\n");
        std::string line(at, length);
        at += length;
        // Skips a whole run of CR and LF, so empty lines between headers vanish.
        at += std::strspn(at, "\r\n");
        const size_t colon = line.find(':');
        if (line.empty() || colon == std::string::npos) continue;
        if (!sameOrigin && (StartsWith(line.c_str(), line.size(), "Authorization:") ||
                            StartsWith(line.c_str(), line.size(), "Cookie:")))
            continue;
        // The library leaves out a header whose value is empty, unless it ends in ';'.
        if (line.find_first_not_of(" \t", colon + 1) == std::string::npos) {
            // "X-Empty: " becomes "X-Empty;", which libcurl sends as "X-Empty:" with no value.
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
        // NOBODY also tells libcurl not to wait for a body; only changing the method word to HEAD
        // would leave it expecting the announced length.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        return;
    }
    if (post || request.body) {
        // The explicit size lets a body contain zero bytes, which would otherwise end it early.
        // libcurl does not copy the body, so the caller's bytes must stay valid until the request
        // ends. A POST without a body passes a non-null pointer, since null would make libcurl ask
        // its read callback for data.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body ? request.bodyLength : 0));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body ? static_cast<const void*>(request.body) : "");
        // POSTFIELDS has selected POST; this replaces just the method word, so a PUT keeps its
        // body.
        if (!post) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method);
        return;
    }
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    if (std::strcmp(request.method, "GET")) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method);
}

HttpStage StageOf(CURL* curl, CURLcode code, bool answered)
{
    if (answered) return HttpStage::Read;
    curl_off_t connected = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
    // A timeout with no connect time recorded struck while connecting; a later one, with no answer
    // delivered, falls through to Send.
    if (code == CURLE_OPERATION_TIMEDOUT && connected == 0) return HttpStage::Connect;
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
    // The static runs the initialisation once even with several threads calling, and a failure is
    // remembered rather than retried.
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
    // The port is read without the default-port flag, so only an explicit ":443" on an http
    // address matches. Any failing step leaves the address as given.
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
    // Stays empty when libcurl has no detail to give, and the failure message then falls back to
    // the generic text for the code.
    char error[CURL_ERROR_SIZE] = "";
    curl_slist* headers = HeaderList(request, true);
    std::string url = Http_RequestedUrl(request.url);
    // Taken after the change to https, so redirects are compared with the address really asked
    // for.
    const std::string origin = Origin(url);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(request.stallSeconds));
    // Header names stay as the server writes them.
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Without this, a proxy's 200 to CONNECT would pass through OnHeader and be delivered as the
    // answer.
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default; without this OnProgress never runs and Abandoned is never
    // asked.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    SetMethod(curl, request);

    // Redirects are followed here, where one to another scheme can still be the answer.
    CURLcode code = CURLE_OK;
    // Once set it stays set: a chain that leaves the origin and comes back does not get its
    // credentials again.
    bool elsewhere = false;
    for (int redirects = 0;; redirects++) {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        code = curl_easy_perform(curl);
        if (code != CURLE_OK || transfer.follow.empty()) break;
        // Ten redirects are followed, so up to eleven requests go out; an eleventh redirect fails
        // here. Clearing follow lets that last redirect be delivered below as the answer, although
        // the call returns false.
        if (redirects == kMaxRedirects) {
            code = CURLE_TOO_MANY_REDIRECTS;
            std::snprintf(error, sizeof error, "Maximum (%d) redirects followed", kMaxRedirects);
            transfer.follow.clear();
            break;
        }
        // A 303, and a 301 or 302 of a POST, go on as a GET without the body.
        const long status = Status(curl);
        if ((status == 303 && std::strcmp(request.method, "HEAD")) ||
            ((status == 301 || status == 302) && !std::strcmp(request.method, "POST"))) {
            // HTTPGET drops the body, and the null CUSTOMREQUEST drops a method word SetMethod
            // left, so a PUT answered by 303 goes on as GET. A 307 or 308 skips this and repeats
            // method and body.
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
        }
        if (!elsewhere && Origin(transfer.follow) != origin) {
            elsewhere = true;
            // libcurl keeps only a pointer to the list, so the new one must be set before the next
            // perform.
            curl_slist_free_all(headers);
            headers = HeaderList(request, false);
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        }
        url.swap(transfer.follow);
        // Must be empty before the next perform, or OnBody would discard the next answer's body.
        transfer.follow.clear();
    }
    if (code != CURLE_OK) {
        // Read before the delivery below, which would set delivered and turn the stage into Read.
        failure.stage = StageOf(curl, code, transfer.delivered);
        failure.message = error[0] ? error : curl_easy_strerror(code);
    }
    // An answer that stopped before its head ended is still the answer.
    if (Status(curl) > 0 && transfer.follow.empty()) Deliver(transfer);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return code == CURLE_OK;
}

} // namespace Host
