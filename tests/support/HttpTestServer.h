// An HTTP/1.1 server on 127.0.0.1 for the transport's tests: a port of its own, a scripted
// answer per target sent in pieces that the test lets out one at a time, and a record of
// every request it read. Connections close after their answer; every wait is bounded.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Asks, every millisecond for at most ten seconds, until the condition holds.
bool WaitUntil(const std::function<bool()>& done);
// Runs the asynchronous pump until every request has been delivered (bounded as above).
bool PumpUntilDelivered();

class HttpTestServer {
public:
    struct Request {
        std::string method, target, headers, body;
    };
    // The first piece goes out at once, each further one when the test releases one.
    struct Reply {
        std::vector<std::string> pieces;
    };

    // Loopback never goes through a proxy the machine may name (no_proxy is set).
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // A whole answer in one piece, with a Content-Length unless told otherwise.
    static Reply Answer(int status, const std::string& body, const std::string& headers = "", bool length = true);

    uint16_t Port() const { return m_port; }
    // "http://127.0.0.1:<port>" and the target.
    std::string Url(const std::string& target) const;
    // Answers a target; a target's query is tried whole, then without it. Others get 404.
    void Route(const std::string& target, Reply reply);
    // Lets one more waiting piece out.
    void Release(int pieces = 1);
    // Waits, at most ten seconds, until `count` requests have been read.
    bool WaitForRequests(size_t count);
    std::vector<Request> Requests();

    // A port of 127.0.0.1 that nothing listens on.
    static uint16_t ClosedPort();

private:
    void AcceptLoop();
    void Serve(int connection);
    bool ReadRequest(int connection, Request& request);
    bool WaitForRelease();

    int m_listener = -1;
    uint16_t m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Reply> m_routes;
    std::vector<Request> m_requests;
    int m_released = 0;
    bool m_stopping = false;
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
};
