// The HTTP builtins and their transport against an in-test server on 127.0.0.1, with the
// events a writer-made object gets through the pump: progress and final events, the
// worker table and its waiting requests, redirects, failures and their log lines, the
// bodies and headers that reach the server, and a file from python3's http.server.
#include "Files/Function/Function_Http.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"
#include "Host/System/System.h"
#include "support/BuiltinFixture.h"
#include "support/HttpTestServer.h"
#include "support/MapTexts.h"
#include "support/ObjectWorld.h"
#include "support/PythonPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace function_http_test {
using Entries = std::map<std::string, std::string>;

TestValue Text(const std::string& text) { return Str(text.c_str()); }

int32_t StateOf(double id)
{
    for (HTTP_REQ_CONTEXT* context = HTTP_FirstRequest(); context; context = context->m_next)
        if (context->m_id == int32_t(id)) return context->m_state;
    return -1;
}

class HttpThreads : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        HTTP_FreeRequests();
        DS_FreeAll();
        Http_RegisterFunctions();
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objListener", -1, {datafile::Event{7, 62, 1}})}));
        world.Create(0);
        world.onCall = [this](int, CInstance*, CInstance*) { events.push_back(MapTexts(g_AsyncLoadMapId)); };
    }
    void TearDown() override
    {
        HTTP_FreeRequests();
        g_HttpStallTimeoutSeconds = HTTP_STALL_TIMEOUT_SECONDS;
        g_HttpConnectTimeoutMs = HTTP_CONNECT_TIMEOUT_MS;
        DS_FreeAll();
        for (int32_t buffer : buffers) Buffer_Delete(buffer);
        BuiltinFixture::TearDown();
    }

    // Final events carry a "result"; progress events do not.
    std::vector<Entries> Finals() const
    {
        std::vector<Entries> out;
        for (const Entries& entries : events)
            if (entries.count("result")) out.push_back(entries);
        return out;
    }
    bool PumpUntilFinals(size_t count)
    {
        return WaitUntil([&] {
            Async_PumpEvents();
            return Finals().size() >= count;
        });
    }
    int32_t NewBuffer(int32_t size) { return buffers.emplace_back(Buffer_Create(size, buffer_grow, 1)); }

    HttpTestServer server;
    ObjectWorld world;
    std::vector<Entries> events;
    std::vector<int32_t> buffers;
};

TEST_F(HttpThreads, ABodyInDripsRaisesProgressEventsThenTheFinalOne)
{
    struct Case {
        const char* head;
        const char* contentLength;
    };
    for (const Case& c : {Case{"HTTP/1.1 200 OK\r\nContent-Length: 30\r\n\r\n", "30"},
                          Case{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", "-1"}}) {
        SCOPED_TRACE(c.head);
        events.clear();
        server.Route("/drip", {{c.head + std::string(10, 'a'), std::string(10, 'b'), std::string(10, 'c')}});
        const double id = CallReal("http_get", {Text(server.Url("/drip"))});
        HTTP_REQ_CONTEXT* request = HTTP_FirstRequest();
        ASSERT_NE(request, nullptr);
        for (int64_t size : {10, 20}) {
            ASSERT_TRUE(WaitUntil([&] { return request->m_dataLength == size; }));
            Async_PumpEvents();
            EXPECT_EQ(g_AsyncLoadMapId, -1) << "async_load is -1 after the pump";
            server.Release();
        }
        ASSERT_TRUE(WaitUntil([] { return HTTP_EndedWorkers() == 1; }));
        Async_PumpEvents();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0], (Entries{{"id", std::to_string(int(id))},
                                      {"status", "1"},
                                      {"url", "'" + server.Url("/drip") + "'"},
                                      {"contentLength", c.contentLength},
                                      {"sizeDownloaded", "10"}}));
        EXPECT_EQ(events[1].at("sizeDownloaded"), "20");
        EXPECT_EQ(events[2].at("result"), "'aaaaaaaaaabbbbbbbbbbcccccccccc'");
        EXPECT_EQ(events[2].at("status"), "0");
        EXPECT_EQ(events[2].at("http_status"), "200");
        EXPECT_EQ(g_AsyncLoadMapId, -1);
        EXPECT_EQ(HTTP_FirstRequest(), nullptr);
    }
}

TEST_F(HttpThreads, TheNinthRequestWaitsAndWaitingOnesStartOldestFirst)
{
    server.Route("/gate", {{"", HttpTestServer::Answer(200, "done").pieces[0]}});
    std::vector<double> ids;
    for (int n = 0; n < 10; n++)
        ids.push_back(CallReal("http_get", {Text(server.Url("/gate?n=" + std::to_string(n)))}));
    for (int n = 1; n < 10; n++) EXPECT_EQ(ids[size_t(n)], ids[0] + n) << "consecutive ids";
    ASSERT_TRUE(server.WaitForRequests(8));
    EXPECT_EQ(StateOf(ids[8]), REQUEST_WAITING_GET);
    EXPECT_EQ(StateOf(ids[9]), REQUEST_WAITING_GET);
    Async_PumpEvents();
    EXPECT_EQ(server.Requests().size(), 8u) << "no worker was free";

    server.Release();
    ASSERT_TRUE(WaitUntil([] { return HTTP_EndedWorkers() == 1; }));
    Async_PumpEvents();
    EXPECT_EQ(Finals().size(), 1u);
    ASSERT_TRUE(server.WaitForRequests(9));
    EXPECT_EQ(server.Requests()[8].target, "/gate?n=8") << "the older of the two waiting";
    EXPECT_EQ(StateOf(ids[9]), REQUEST_WAITING_GET);

    server.Release(9);
    ASSERT_TRUE(PumpUntilFinals(10));
    EXPECT_EQ(server.Requests().back().target, "/gate?n=9");
    for (const Entries& final : Finals()) EXPECT_EQ(final.at("result"), "'done'");
}

TEST_F(HttpThreads, RedirectsAreFollowedToHttpAddressesOnly)
{
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/target";
    server.Route("/moved", HttpTestServer::Answer(302, "", "Location: /target\r\n"));
    server.Route("/away", HttpTestServer::Answer(302, "gone to ftp", "Location: " + ftp + "\r\n"));
    server.Route("/file", HttpTestServer::Answer(301, "a file", "Location: file:///etc/hostname\r\n"));
    server.Route("/target", HttpTestServer::Answer(200, "arrived"));
    server.Route("/form", HttpTestServer::Answer(303, "", "Location: /target\r\n"));
    const double moved = CallReal("http_get", {Text(server.Url("/moved"))});
    ASSERT_TRUE(PumpUntilFinals(1));
    CallReal("http_get", {Text(server.Url("/away"))});
    ASSERT_TRUE(PumpUntilFinals(2));
    CallReal("http_get", {Text(server.Url("/file"))});
    ASSERT_TRUE(PumpUntilFinals(3));
    CallReal("http_post_string", {Text(server.Url("/form")), Text("a=1")});
    ASSERT_TRUE(PumpUntilFinals(4));

    const std::vector<Entries> finals = Finals();
    EXPECT_EQ(finals[0].at("id"), std::to_string(int(moved)));
    EXPECT_EQ(finals[0].at("result"), "'arrived'");
    EXPECT_EQ(finals[0].at("http_status"), "200");
    // Mended: a redirect elsewhere failed the request and dropped the answer.
    EXPECT_EQ(finals[1].at("http_status"), "302") << "the redirect itself is the answer";
    EXPECT_EQ(finals[1].at("status"), "0");
    EXPECT_EQ(finals[1].at("result"), "'gone to ftp'");
    EXPECT_EQ(finals[2].at("http_status"), "301");
    EXPECT_EQ(finals[2].at("result"), "'a file'");
    EXPECT_EQ(finals[3].at("result"), "'arrived'") << "a form's 303 is followed";
    std::vector<std::string> targets;
    for (const HttpTestServer::Request& request : server.Requests())
        targets.push_back(request.target + " " + request.method);
    EXPECT_EQ(targets, (std::vector<std::string>{"/moved GET", "/target GET", "/away GET", "/file GET", "/form POST",
                                                 "/target GET"}));
}

TEST_F(HttpThreads, ARequestSucceedsOnlyWhenItsTransferCompleted)
{
    server.Route("/cut", {{"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(500, 'a')}});
    server.Route("/empty", HttpTestServer::Answer(200, ""));
    struct Case {
        const char* what;
        std::string url;
        const char* status;
        const char* httpStatus;
        std::string result;
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/";
    // Mended: a cut body was a success, an empty whole one a failure, and a request that
    // got no answer kept the status 200.
    const Case cases[] = {
        {"a body cut short", server.Url("/cut"), "-1", "200", "'" + std::string(500, 'a') + "'"},
        {"a whole empty body", server.Url("/empty"), "0", "200", "''"},
        {"no answer", closed, "-1", "0", "''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        CallReal("http_get", {Text(c.url)});
        ASSERT_TRUE(PumpUntilFinals(1));
        EXPECT_EQ(Finals()[0].at("status"), c.status);
        EXPECT_EQ(Finals()[0].at("http_status"), c.httpStatus);
        EXPECT_EQ(Finals()[0].at("result"), c.result);
    }
    EXPECT_NE(console.text.find("HttpError:InternetReadFile: transfer closed with 500 bytes remaining to read"),
              std::string::npos)
        << console.text;

    events.clear();
    CallReal("http_get_file", {Text(server.Url("/cut")), Text("cut.txt")});
    ASSERT_TRUE(PumpUntilFinals(1));
    EXPECT_EQ(Finals()[0].at("status"), "-1");
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "cut.txt")) << "no half file is left";
}

TEST_F(HttpThreads, RequestsThatStallOrNeverConnectFailAtTheirTimeOutsAndFreeTheirWorkers)
{
    g_HttpStallTimeoutSeconds = 1;
    g_HttpConnectTimeoutMs = 200;
    server.Route("/hang", {{"", "never sent"}});
    server.Route("/ok", HttpTestServer::Answer(200, "fine"));
    // Mended: there were no time-outs, and eight such requests held every worker for good.
    for (int n = 0; n < 8; n++) CallReal("http_get", {Text(server.Url("/hang"))});
    const double ninth = CallReal("http_get", {Text(server.Url("/ok"))});
    ASSERT_TRUE(server.WaitForRequests(8));
    EXPECT_EQ(StateOf(ninth), REQUEST_WAITING_GET);
    ASSERT_TRUE(PumpUntilFinals(9));
    for (const Entries& final : Finals()) {
        const bool answered = final.at("id") == std::to_string(int(ninth));
        EXPECT_EQ(final.at("status"), answered ? "0" : "-1");
        EXPECT_EQ(final.at("http_status"), answered ? "200" : "0");
        EXPECT_EQ(final.at("result"), answered ? "'fine'" : "''");
    }
    EXPECT_NE(console.text.find("HttpError:HttpSendRequest: Operation too slow"), std::string::npos) << console.text;

    // A listener whose queue is full takes no more connections: the connect hangs.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const int filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&address), size), 0);
    events.clear();
    CallReal("http_get", {Text("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/")});
    ASSERT_TRUE(PumpUntilFinals(1));
    close(filler);
    close(listener);
    EXPECT_EQ(Finals()[0].at("status"), "-1");
    EXPECT_EQ(Finals()[0].at("http_status"), "0");
    EXPECT_NE(console.text.find("HttpError:InternetConnect: "), std::string::npos) << console.text;
    // The library names the time it waited, which a loaded machine takes past the limit.
    EXPECT_TRUE(std::regex_search(console.text, std::regex("after [0-9]+ ms"))) << console.text;
}

TEST_F(HttpThreads, EveryFailureStillRaisesItsEventAndIsLogged)
{
    server.Route("/ok", HttpTestServer::Answer(200, "fine"));
    // Mended: a length near 4 GB once wrapped the receive block's size to 0.
    server.Route("/huge", {{"HTTP/1.1 200 OK\r\nContent-Length: 4294967295\r\n\r\nabc"}});
    struct Case {
        const char* what;
        std::function<double()> start;
        std::string logged;
        bool answered = false;
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/";
    const Case cases[] = {
        {"a closed port", [&] { return CallReal("http_get", {Text(closed)}); }, "HttpError:InternetConnect: "},
        {"no thread to run on",
         [&] {
             Host::Thread_InjectStartFailures(1);
             return CallReal("http_get", {Text(server.Url("/ok"))});
         },
         "Create Http Thread: "},
        {"a method that is not one token",
         [&] {
             return CallReal("http_request",
                             {Text(server.Url("/ok")), Text("GET /ok HTTP/1.1\r\nX:"), Real(-1), Text("")});
         },
         "HttpOpenRequest: the method is not a single token"},
        {"a body past the largest", [&] { return CallReal("http_get", {Text(server.Url("/huge"))}); },
         "HttpError:InternetReadFile: the body is longer than 268435456 bytes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        console.text.clear();
        const double id = c.start();
        ASSERT_TRUE(PumpUntilFinals(1));
        EXPECT_EQ(Finals()[0].at("id"), std::to_string(int(id)));
        EXPECT_EQ(Finals()[0].at("status"), "-1");
        EXPECT_EQ(Finals()[0].at("result"), "''");
        EXPECT_EQ(Finals()[0].at("http_status"), c.answered ? "200" : "0");
        EXPECT_NE(console.text.find(c.logged), std::string::npos) << console.text;
    }
    std::vector<std::string> targets;
    for (const HttpTestServer::Request& request : server.Requests()) targets.push_back(request.target);
    EXPECT_EQ(targets, std::vector<std::string>{"/huge"}) << "the refused requests sent nothing";
}

TEST_F(HttpThreads, ARequestSendsTheSmallerLengthAndOnlyWholeHeaders)
{
    server.Route("/put", HttpTestServer::Answer(200, "stored"));
    const int32_t buffer = NewBuffer(16);
    ASSERT_EQ(Buffer_Get(buffer)->WriteBlock("0123456789", 1, 10), 10);
    struct Case {
        TestValue body;
        double asked;
        std::string sent;
    };
    // Mended: a text body once went out as long as the entry asked, past the text's end.
    const Case cases[] = {{Real(buffer), 4, "0123"}, {Text("abcdef"), 100, "abcdef"}};
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].sent);
        const int32_t headers = DS_MapCreateWithEntries(3, "Content-Length", cases[i].asked, nullptr, "X-Token", 0.0,
                                                        "abc", "X-Bad", 0.0, "v\r\nX-Injected: 1");
        CallReal("http_request", {Text(server.Url("/put")), Text("PUT"), Real(headers), cases[i].body});
        ASSERT_TRUE(PumpUntilFinals(i + 1));
        EXPECT_EQ(Finals()[i].at("result"), "'stored'");

        ASSERT_EQ(server.Requests().size(), i + 1);
        const HttpTestServer::Request sent = server.Requests()[i];
        EXPECT_EQ(sent.method, "PUT");
        EXPECT_EQ(sent.body, cases[i].sent);
        const std::string length = "Content-Length: " + std::to_string(cases[i].sent.size()) + "\r\n";
        EXPECT_NE(sent.headers.find(length), std::string::npos) << sent.headers;
        EXPECT_NE(sent.headers.find("X-Token: abc\r\n"), std::string::npos);
        EXPECT_NE(sent.headers.find("User-Agent: Lumetra HTTP\r\n"), std::string::npos);
        EXPECT_EQ(sent.headers.find("X-Injected"), std::string::npos) << "a line break never reaches the server";
        EXPECT_EQ(sent.headers.find("Expect"), std::string::npos);
    }
    EXPECT_NE(console.text.find("holds a line break is not sent"), std::string::npos);
}

TEST_F(HttpThreads, AnEmptyBufferTakesTheAnswerAtItsPosition)
{
    server.Route("/get", HttpTestServer::Answer(200, "payload"));
    const int32_t buffer = NewBuffer(4);
    Buffer_Get(buffer)->Seek(buffer_seek_start, 2);
    CallReal("http_request", {Text(server.Url("/get")), Text("GET"), Real(-1), Real(buffer)});
    ASSERT_TRUE(PumpUntilFinals(1));
    EXPECT_EQ(Finals()[0].at("result"), "9");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer_Get(buffer)->m_data) + 2, 7), "payload");
    EXPECT_EQ(server.Requests()[0].body, "");
    EXPECT_EQ(server.Requests()[0].headers.find("Accept"), std::string::npos) << "a GET names no accept types";
}

TEST_F(HttpThreads, APostBodyLongerThanTheReceiveBlockArrivesWhole)
{
    server.Route("/form", HttpTestServer::Answer(200, "thanks"));
    // Mended: a body was once placed in the 131,072-byte receive block.
    const std::string body(200000, 'x');
    CallReal("http_post_string", {Text(server.Url("/form")), Text(body)});
    ASSERT_TRUE(PumpUntilFinals(1));
    const HttpTestServer::Request sent = server.Requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, body);
    EXPECT_NE(sent.headers.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
}

TEST_F(HttpThreads, AddressesOtherThanHttpStartNothing)
{
    for (const char* url : {"127.0.0.1/a", "ftp://127.0.0.1/a", "HTTP://127.0.0.1/a"}) {
        EXPECT_EQ(CallReal("http_get", {Text(url)}), -1) << url;
        EXPECT_EQ(CallReal("http_post_string", {Text(url), Text("a=1")}), -1) << url;
        EXPECT_EQ(CallReal("http_request", {Text(url), Text("GET"), Real(-1), Text("")}), -1) << url;
        EXPECT_EQ(CallReal("http_get_file", {Text(url), Text("a.txt")}), -1) << url;
    }
    EXPECT_EQ(HTTP_FirstRequest(), nullptr);
    EXPECT_EQ(CallText("http_get_request_crossorigin"), "");
}

TEST_F(HttpThreads, ShutdownGivesUpARunningRequest)
{
    server.Route("/stall", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab", "cdefghij"}});
    CallReal("http_get", {Text(server.Url("/stall"))});
    ASSERT_TRUE(WaitUntil([] { return HTTP_FirstRequest()->m_dataLength == 2; }));
    HTTP_FreeRequests();
    EXPECT_EQ(HTTP_FirstRequest(), nullptr);
    Async_PumpEvents();
    EXPECT_TRUE(events.empty());
}

TEST_F(HttpThreads, AFileFromPythonsServerIsStoredByteForByte)
{
    std::string bytes;
    for (int i = 0; i < 300000; i++) bytes += char(i * 7 % 256);
    WriteFile(root / "served.bin", bytes);
    // python3's http.server on 127.0.0.1, serving the folder.
    PythonPeer python({"-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", root.string()});
    const int port = PythonPeer::PortIn(python.ReadLine());
    if (!port) GTEST_SKIP() << "no python3 http.server";
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/served.bin";
    CallReal("http_get_file", {Text(url), Text("down/copy.bin")});
    ASSERT_TRUE(PumpUntilFinals(1));
    EXPECT_EQ(Finals()[0].at("status"), "0");
    EXPECT_EQ(Finals()[0].at("http_status"), "200");
    EXPECT_EQ(ReadFile(SaveFolder() / "down" / "copy.bin"), bytes);
}

} // namespace function_http_test
