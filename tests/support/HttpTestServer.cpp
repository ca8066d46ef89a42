// The in-test HTTP server: an accepting thread and one thread per connection.
#include "support/HttpTestServer.h"

#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {
// The length of one poll. Threads waiting on a socket look at m_stopping between polls, so this
// bounds how long the destructor waits for them to notice.
constexpr int kPollMs = 20;
constexpr auto kLongestWait = std::chrono::seconds(10);

// Returns the listening socket and stores its port, or returns -1 and leaves the port untouched.
int ListenOnLoopback(uint16_t* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in the address is still 0, which lets the system choose a free one; getsockname
    // then reads back which it chose.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 32) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

bool SendAll(int fd, const std::string& bytes)
{
    // send may take only part of the bytes, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL turns a client that has hung up into an error return instead of a SIGPIPE that
    // would end the test process.
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

const char* StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
    }
}
} // namespace

bool WaitUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    // The condition is asked before the clock, so one that already holds returns true without
    // sleeping.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool PumpUntilDelivered()
{
    // Each ask pumps once and then looks at the request list. With no request outstanding it
    // succeeds at once, so make the request first.
    return WaitUntil([] {
        Async_PumpEvents();
        return HTTP_FirstRequest() == nullptr;
    });
}

HttpTestServer::HttpTestServer()
{
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    m_listener = ListenOnLoopback(&m_port);
    // Started last: the thread reads m_listener without the lock, which is sound because it is
    // written before the thread exists.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

HttpTestServer::~HttpTestServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so a thread that has just tested its condition cannot miss the
        // wake-up that follows.
        m_stopping = true;
    }
    m_changed.notify_all();
    // Only the acceptor adds to m_connections, so once it has been joined the list can be walked
    // without the lock. The listener is closed after that, as the acceptor polls it.
    m_acceptor.join();
    for (std::thread& connection : m_connections) connection.join();
    if (m_listener >= 0) close(m_listener);
}

HttpTestServer::Reply HttpTestServer::Answer(int status, const std::string& body, const std::string& headers,
                                             bool length)
{
    // The extra headers are pasted in as given, so each must bring its own line end. Without a
    // Content-Length the client knows the end of the body by the closing connection.
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) + "\r\n" + headers;
    if (length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return {{head + "Connection: close\r\n\r\n" + body}};
}

std::string HttpTestServer::Url(const std::string& target) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + target;
}

void HttpTestServer::Route(const std::string& target, Reply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[target] = std::move(reply);
}

void HttpTestServer::Release(int pieces)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Releases add up and are shared by all connections: one made before a piece is waiting is
        // kept for the next that asks.
        m_released += pieces;
    }
    m_changed.notify_all();
}

bool HttpTestServer::WaitForRequests(size_t count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counts every request since the server started, not those since the last call.
    return m_changed.wait_for(lock, kLongestWait, [&] { return m_requests.size() >= count; });
}

std::vector<HttpTestServer::Request> HttpTestServer::Requests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

uint16_t HttpTestServer::ClosedPort()
{
    uint16_t port = 0;
    const int fd = ListenOnLoopback(&port);
    close(fd);
    return port;
}

void HttpTestServer::AcceptLoop()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) return;
        }
        pollfd waiting{m_listener, POLLIN, 0};
        // A timeout leads back to the check of m_stopping. poll ignores a negative descriptor, so
        // a server without a listener idles here until it is stopped.
        if (poll(&waiting, 1, kPollMs) <= 0) continue;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections.emplace_back([this, connection] { Serve(connection); });
    }
}

bool HttpTestServer::WaitForRelease()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // False after ten seconds or when the server stops, even if a release is left; the caller then
    // drops the rest of the answer.
    if (!m_changed.wait_for(lock, kLongestWait, [&] { return m_released > 0 || m_stopping; }) || m_stopping)
        return false;
    m_released--;
    return true;
}

bool HttpTestServer::ReadRequest(int connection, Request& request)
{
    std::string bytes;
    size_t headEnd = std::string::npos;
    size_t bodyLength = 0;
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (std::chrono::steady_clock::now() < deadline) {
        // The 4 is the blank line after the head: a head ending at 50 with a body of 10 is
        // complete at 64 bytes.
        if (headEnd != std::string::npos && bytes.size() >= headEnd + 4 + bodyLength) break;
        pollfd readable{connection, POLLIN, 0};
        if (poll(&readable, 1, kPollMs) <= 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) return false;
            continue;
        }
        char chunk[65536];
        const ssize_t n = recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        bytes.append(chunk, size_t(n));
        if (headEnd == std::string::npos && (headEnd = bytes.find("\r\n\r\n")) != std::string::npos) {
            // Starts after the request line and steps from one line end to the next. After the
            // last header the position is headEnd + 2, which ends the loop. Header names compare
            // without regard to case.
            for (size_t at = bytes.find("\r\n") + 2; at < headEnd; at = bytes.find("\r\n", at) + 2)
                if (!strncasecmp(bytes.c_str() + at, "Content-Length:", 15))
                    bodyLength = size_t(std::strtoull(bytes.c_str() + at + 15, nullptr, 10));
        }
    }
    if (headEnd == std::string::npos || bytes.size() < headEnd + 4 + bodyLength) return false;
    // For "GET /a?b HTTP/1.1" the spaces are at 3 and 8, so the target is the 4 characters from 4
    // on.
    const size_t methodEnd = bytes.find(' ');
    const size_t targetEnd = bytes.find(' ', methodEnd + 1);
    const size_t lineEnd = bytes.find("\r\n");
    request.method = bytes.substr(0, methodEnd);
    request.target = bytes.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    // The length runs two past headEnd, so the last header keeps its line end like the others.
    request.headers = bytes.substr(lineEnd + 2, headEnd - lineEnd);
    request.body = bytes.substr(headEnd + 4, bodyLength);
    return true;
}

void HttpTestServer::Serve(int connection)
{
    Request request;
    if (ReadRequest(connection, request)) {
        Reply reply = Answer(404, "no such target");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const std::string path = request.target.substr(0, request.target.find('?'));
            if (m_routes.count(request.target)) reply = m_routes[request.target];
            else if (m_routes.count(path)) reply = m_routes[path];
            // Recorded before any piece is sent, so a test can wait for the request and then
            // release the later pieces.
            m_requests.push_back(request);
        }
        m_changed.notify_all();
        // Ends early when a release does not come or the client has gone.
        for (size_t i = 0; i < reply.pieces.size(); i++)
            if ((i > 0 && !WaitForRelease()) || !SendAll(connection, reply.pieces[i])) break;
    }
    shutdown(connection, SHUT_RDWR);
    close(connection);
}
