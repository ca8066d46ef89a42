// The request list and the asynchronous-event pump over writer-made objects with real
// instances: request ids, progress and final events, header maps, posted events and
// the result maps of the HTTP completions.
#include "Files/Networking/AsyncEvents.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"
#include "Platform/MemoryManager.h"
#include "support/MapTexts.h"
#include "support/ObjectWorld.h"
#include "support/SaveAreaFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace async_events_test {
using datafile::Event;

// What one instance saw in one asynchronous event: its subtype and async_load's entries.
struct Seen {
    int32_t subtype;
    // Kept after the event only to check that the index no longer finds a map.
    int32_t map;
    // Copied while the event runs, since the map is gone once the pump returns. Strings appear in
    // single quotes and numbers without them, so '12345' is a text and 5 a number.
    std::map<std::string, std::string> entries;
};

class AsyncPump : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Requests and data structures are global, so both are emptied before the world is loaded
        // and again in TearDown.
        HTTP_FreeRequests();
        DS_FreeAll();
        // Object 0 handles subtypes 62 and 72 of event type 7, and object 1 handles nothing. An
        // instance of each exists, so the size of seen counts the listener's events alone.
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objListener", -1, {Event{7, 62, 1}, Event{7, 72, 2}}),
                                ObjectWorld::Obj("objDeaf")}));
        listener = world.Create(0);
        world.Create(1);
        // The globals are read inside the callback because they describe the event only while it
        // is being dispatched. Tests that need more replace this callback.
        world.onCall = [this](int, CInstance*, CInstance*) {
            seen.push_back({g_EventNumber, g_AsyncLoadMapId, MapTexts(g_AsyncLoadMapId)});
        };
    }
    void TearDown() override
    {
        HTTP_FreeRequests();
        DS_FreeAll();
        // Also when an assertion ended the test early.
        for (int32_t buffer : buffers) Buffer_Delete(buffer);
    }

    // emplace_back returns a reference to the new element, so the id is recorded for TearDown and
    // returned in one step. TearDown deletes each recorded id, even one the pump has already
    // deleted.
    int32_t NewBuffer(int32_t size) { return buffers.emplace_back(Buffer_Create(size, buffer_grow, 1)); }

    ObjectWorld world;
    CInstance* listener = nullptr;
    std::vector<Seen> seen;
    std::vector<int32_t> buffers;
};

// A request as an HTTP worker leaves it: some bytes received, a status.
HTTP_REQ_CONTEXT* Request(const char* url, const char* body, AsyncCompletion completion, void* user = nullptr)
{
    // The caller does not delete the context: the pump removes it once it is finished, and
    // HTTP_FreeRequests clears what remains. The body is copied in without making room, so it must
    // fit the block that the constructor provides.
    auto* context = new HTTP_REQ_CONTEXT(url, 64, completion, nullptr, user, false);
    context->m_dataLength = int32_t(std::strlen(body));
    std::memcpy(context->m_data, body, std::strlen(body));
    return context;
}

TEST_F(AsyncPump, RequestIdsCountFromZeroAndReceivingRequestsReportProgress)
{
    // This request keeps its initial state through the first pumps and must cause no event, so
    // everything seen until its own turn belongs to the second one.
    HTTP_REQ_CONTEXT* first = Request("http://a", "", HTTP_OnTextResult);
    HTTP_REQ_CONTEXT* second = Request("http://b", "12345", HTTP_OnTextResult);
    EXPECT_EQ(first->m_id, 0);
    EXPECT_EQ(second->m_id, 1);
    EXPECT_EQ(first->m_data[10], 0xFF) << "an unused receive block reads 0xFF";

    // The announced length and the bytes held differ on purpose: contentLength reports the 100000,
    // while sizeDownloaded reports the 5 bytes copied by Request.
    second->m_contentLength = 100000;
    second->m_state = REQUEST_RECEIVING;
    // Nothing changes between the two pumps, so progress is reported by state for each pump and
    // not by newly arrived bytes.
    Async_PumpEvents();
    Async_PumpEvents();
    ASSERT_EQ(seen.size(), 2u) << "one progress event per frame while receiving";
    EXPECT_EQ(seen[0].subtype, 62);
    EXPECT_EQ(seen[0].entries, (std::map<std::string, std::string>{{"id", "1"},
                                                                   {"status", "1"},
                                                                   {"url", "'http://b'"},
                                                                   {"contentLength", "100000"},
                                                                   {"sizeDownloaded", "5"}}));
    EXPECT_EQ(g_AsyncLoadMapId, -1) << "async_load is set only during the event";
    EXPECT_EQ(DS_GetMap(seen[0].map), nullptr) << "the progress map is destroyed";

    seen.clear();
    // Status goes from 1 during the transfer to 0 at the end, and result appears with the body as
    // text. The test never sets an HTTP status, so 200 is what an untouched context reports.
    second->m_state = REQUEST_FINISHED;
    Async_PumpEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].entries.at("status"), "0");
    EXPECT_EQ(seen[0].entries.at("result"), "'12345'");
    EXPECT_EQ(seen[0].entries.at("http_status"), "200");
    EXPECT_EQ(HTTP_FirstRequest(), first) << "the finished request left the list";
    Async_PumpEvents();
    EXPECT_EQ(seen.size(), 1u) << "one final event only";

    seen.clear();
    // A failed transfer must also be marked finished to get its final event; the flag only turns
    // status into -1. Its result is an empty string, not a missing entry.
    first->m_failed = true;
    first->m_state = REQUEST_FINISHED;
    Async_PumpEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].entries.at("status"), "-1") << "a failed transfer";
    EXPECT_EQ(seen[0].entries.at("result"), "''");
    EXPECT_EQ(HTTP_FirstRequest(), nullptr);
}

TEST_F(AsyncPump, HeadersKeepTheFirstValueAndLiveAsLongAsTheRequest)
{
    HTTP_REQ_CONTEXT* request = Request("http://a", "x", HTTP_OnTextResult);
    // Two lines give no entry: the status line and the one without a separator. Of the two X-Twice
    // lines, the first wins.
    HTTP_ParseResponseHeaders(request, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Twice: first\r\n"
                                       "X-Twice: second\r\nNoSeparator\r\n\r\n");
    // The index is copied out because the request is gone after the pump, and the last check still
    // needs it.
    int32_t headers = request->m_responseHeaders;
    EXPECT_EQ(MapTexts(headers),
              (std::map<std::string, std::string>{{"Content-Type", "'text/plain'"}, {"X-Twice", "'first'"}}));
    std::map<std::string, std::string> during;
    // This replaces the fixture's callback so that the header map can also be read in the middle
    // of the event. Reading it after the pump would find nothing.
    world.onCall = [&](int, CInstance*, CInstance*) {
        seen.push_back({g_EventNumber, g_AsyncLoadMapId, MapTexts(g_AsyncLoadMapId)});
        during = MapTexts(headers);
    };
    request->m_state = REQUEST_FINISHED;
    Async_PumpEvents();
    ASSERT_EQ(seen.size(), 1u);
    // The event carries the header map's index as a number, not its contents, so a handler must
    // look the map up before the event ends.
    EXPECT_EQ(seen[0].entries.at("response_headers"), std::to_string(headers));
    EXPECT_EQ(during.size(), 2u) << "the header map is readable during the event";
    EXPECT_EQ(DS_GetMap(headers), nullptr) << "and destroyed with the request";
}

TEST_F(AsyncPump, PostedEventsDeleteTheirBuffer)
{
    int32_t buffer = NewBuffer(8);
    int32_t kept = NewBuffer(8);
    // The buffer is handed over with the event and deleted after dispatch. The second buffer is
    // never posted and must survive, which shows that only the attached one is deleted.
    Async_PostEventWithBuffer(DS_MapCreateWithEntries(1, "status", 1.0, nullptr), buffer, 72);
    Async_PostEvent(DS_MapCreateWithEntries(1, "other", 2.0, nullptr), 72);
    Async_PostEvent(DS_MapCreateWithEntries(0), 40); // not an asynchronous subtype
    Async_PumpEvents();
    ASSERT_EQ(seen.size(), 2u) << "posted events keep their order";
    EXPECT_EQ(seen[0].subtype, 72);
    EXPECT_EQ(seen[0].entries, (std::map<std::string, std::string>{{"status", "1"}}));
    EXPECT_EQ(seen[1].entries, (std::map<std::string, std::string>{{"other", "2"}}));
    EXPECT_EQ(Buffer_Get(buffer), nullptr);
    EXPECT_NE(Buffer_Get(kept), nullptr);
    EXPECT_EQ(DS_GetMap(seen[0].map), nullptr);
    EXPECT_EQ(HTTP_FirstRequest(), nullptr);
}

TEST_F(AsyncPump, WhatAnEventStartsWaitsForTheNextFrame)
{
    int32_t created = 0;
    // The size check lets only the first call create and post; otherwise each event would post
    // another. The first pump reaches one listener, giving 1 entry. The second delivers the new
    // post to two listeners, giving 3, while created stays at 1.
    world.onCall = [&](int, CInstance*, CInstance*) {
        seen.push_back({g_EventNumber, g_AsyncLoadMapId, {}});
        if (seen.size() == 1) {
            world.Create(0); // an instance made during the dispatch does not get this event
            Async_PostEvent(DS_MapCreateWithEntries(0), 72);
            created++;
        }
    };
    Async_PostEvent(DS_MapCreateWithEntries(0), 72);
    Async_PumpEvents();
    EXPECT_EQ(seen.size(), 1u);
    Async_PumpEvents();
    EXPECT_EQ(seen.size(), 3u) << "the posted event next frame, on both listeners";
    EXPECT_EQ(created, 1);
}

TEST_F(AsyncPump, BufferResultsLandAtThePosition)
{
    // The buffer holds 4 bytes and writing starts at 2, so the 6-byte body ends at 8 and the
    // buffer has to grow.
    int32_t target = NewBuffer(4);
    Buffer_Get(target)->Seek(buffer_seek_start, 2);
    // The user pointer carries the buffer's id as a plain value, widened through intptr_t; it is
    // not an address and must not be dereferenced.
    HTTP_REQ_CONTEXT* toBuffer = Request("http://a", "abcdef", HTTP_OnBufferResult,
                                         reinterpret_cast<void*>(intptr_t(target)));
    toBuffer->m_state = REQUEST_FINISHED;
    Async_PumpEvents();
    ASSERT_EQ(seen.size(), 1u);
    // The result is 8, the position after the write, while the two length entries give the body's
    // own 6 bytes.
    EXPECT_EQ(seen[0].entries.at("result"), "8");
    EXPECT_EQ(seen[0].entries.at("contentLength"), "6");
    EXPECT_EQ(seen[0].entries.at("sizeDownloaded"), "6");
    // The data pointer is taken only after the pump, since growing a buffer may move its memory.
    IBuffer* buffer = Buffer_Get(target);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer->m_data) + 2, 6), "abcdef");
    EXPECT_EQ(buffer->m_position, 8);
}

class HttpFileResult : public SaveAreaFixture {};

TEST_F(HttpFileResult, BodyIsStoredAtThePathAndReportedAsTheResult)
{
    HTTP_FreeRequests();
    char path[2048];
    File_ResolveSavePath(path, sizeof path, "down/page.txt");
    HTTP_REQ_CONTEXT* request = Request("http://a/page", "body", nullptr);
    int32_t map = -1;
    // The completion is called directly, without the pump. It returns the subtype to raise, 62,
    // and passes the map back through the last argument. It gets a duplicate of the path, which
    // this test does not free; the local array stays valid for the comparison below.
    EXPECT_EQ(HTTP_OnFileResult(request, String_Duplicate(path), &map), 62);
    std::map<std::string, std::string> entries = MapTexts(map);
    EXPECT_EQ(entries.at("result"), "'" + std::string(path) + "'");
    EXPECT_EQ(entries.at("status"), "0");
    EXPECT_EQ(entries.at("url"), "'http://a/page'");
    EXPECT_EQ(ReadFile(SaveFolder() / "down" / "page.txt"), "body");
    // With no pump to clean up, the test destroys the result map itself and then frees the
    // request, which is still listed.
    DS_MapDestroyByIndex(map);
    HTTP_FreeRequests();
}

}  // namespace async_events_test
