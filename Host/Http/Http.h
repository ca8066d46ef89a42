// Host HTTP: one request carried out on the calling thread, its answer handed back as it
// arrives. Back end: Curl (libcurl), http and https only, certificate checks on, the
// environment's proxy, redirects to http and https followed at most 10 times (a redirect
// elsewhere is the answer itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Host {

// Starts the library, once, before the first request; false when it cannot start.
bool Http_Init();

struct HttpRequest {
    const char* url;
    // A single token. A body goes with any method but HEAD.
    const char* method;
    // "Name: value" lines, each ended by CR LF; null for none. A line with an empty
    // value is sent as an empty header.
    const char* headers;
    const uint8_t* body; // null for none
    size_t bodyLength;
    // "Accept: */*" unless the headers name an Accept of their own; else none is sent.
    bool acceptAny;
    // A connect that takes longer fails, and so does a transfer that moves less than a
    // byte a second for this many seconds.
    int32_t connectTimeoutMs;
    int32_t stallSeconds;
};

// What the request's thread is told as the answer arrives.
class IHttpReceiver {
public:
    virtual ~IHttpReceiver() = default;
    // The final answer's status, its raw header block (CR LF lines from the status line
    // to the empty one) and the length it announces (-1 for none); before any body byte.
    virtual void OnResponse(int32_t status, const std::string& headers, int64_t contentLength) = 0;
    // The next piece of the body; false ends the request as failed.
    virtual bool OnBody(const uint8_t* bytes, size_t length) = 0;
    // Asked between pieces and about once a second while waiting; true gives up.
    virtual bool Abandoned() = 0;
};

// How far a failed request got.
enum class HttpStage { Url, Connect, Send, Read };
struct HttpFailure {
    HttpStage stage = HttpStage::Send;
    std::string message;
};

// The address a request goes to: an http address on port 443 is asked for over TLS.
std::string Http_RequestedUrl(const char* url);

// Carries out the request; false, with the failure, when it did not complete.
bool Http_Perform(const HttpRequest& request, IHttpReceiver& receiver, HttpFailure& failure);

} // namespace Host
