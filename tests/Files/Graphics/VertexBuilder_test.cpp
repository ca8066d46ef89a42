/*
 * Drives the vertex batch against a recording device and checks what reaches it. Requests queue
 * vertices through Textured or Graphics_AllocVertices, compatible ones join into one run, and a
 * flush, whether asked for or forced by a change or an overflow, turns the run into a recorded
 * draw. Staging memory collects a run before it is copied into a ring of vertex buffers, and the
 * tests pin down when each of them grows or is reused. Draws, maps and buffers add up on the
 * shared recording, so loops that compare draw counts per case clear it after each pass.
 */
#include "Files/Debug/Console.h"
#include "Files/Graphics/VertexBuilder.h"
#include "tests/support/DsValues.h"
#include "tests/support/RenderFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vertex_builder_test {

class VertexBatch : public RenderTest {
protected:
    // Borrows the white texture from the graphics state, so the tests need not create one of their
    // own.
    CD3DTexture* Page() { return Texture_GetNative(g_GraphicsState.whiteTexture); }
    const std::vector<RecordedDraw>& Draws() { return Recording().draws; }
};

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

TEST_F(VertexBatch, TwoQuadsOfOnePageAreOneDrawOfTwelveVertices)
{
    // The last argument is the x of the first vertex. Starting the second quad at 6 makes x run
    // from 0 to 11 across the merged draw, which proves order and completeness at once.
    Textured(PR_TRIANGLELIST, Page(), 6, 0);
    Textured(PR_TRIANGLELIST, Page(), 6, 6);
    Graphics_FlushBatch();
    ASSERT_EQ(Draws().size(), 1u);
    const RecordedDraw& draw = Draws()[0];
    EXPECT_EQ(draw.kind, PR_TRIANGLELIST);
    EXPECT_EQ(draw.count, 12);
    EXPECT_EQ(draw.format, uint32_t(VERTEX_FORMAT_TEXTURED));
    EXPECT_EQ(draw.texture, Page());
    for (int32_t i = 0; i < 12; i++) EXPECT_EQ(XOf(draw, i), float(i));
    EXPECT_EQ(g_GraphicsFrameStats.drawCalls, 1);
    EXPECT_EQ(g_GraphicsFrameStats.vertices, 12);
    // Measures a single request, not the merged run of 12.
    EXPECT_EQ(g_GraphicsFrameStats.largestRequest, 6);
}

TEST_F(VertexBatch, AnyChangeBetweenTwoRequestsDrawsTheFirst)
{
    struct Change {
        const char* name;
        std::function<void()> apply;
        size_t draws; // a change that queues vertices of its own draws them too
    };
    // Settings are not put back between cases, so each change touches a state that the earlier
    // ones left alone; setting the same state twice might change nothing.
    const Change changes[] = {
        {"blend mode", [] { Graphics_SetBlendMode(1); }, 2},
        {"alpha test", [] { Graphics_SetAlphaTest(true); }, 2},
        {"sampler", [] { Graphics_SetInterpolationExt(0, true); }, 2},
        {"another texture", [] { Textured(PR_TRIANGLELIST, nullptr, 3); }, 3},
        {"another format", [] { Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR, 3); }, 3},
    };
    for (const Change& change : changes) {
        Textured(PR_TRIANGLELIST, Page(), 3);
        // For a plain state change the two requests become two draws. A change that queues its own
        // three vertices ends up between them as a third.
        change.apply();
        Textured(PR_TRIANGLELIST, Page(), 3);
        Graphics_FlushBatch();
        EXPECT_EQ(Draws().size(), change.draws) << change.name;
        Recording_Clear();
    }
}

TEST_F(VertexBatch, StripsAndFansNeverMergeButListsDo)
{
    // List primitives stand alone, so two requests can share a draw. Joining two strips or fans
    // would connect the end of one to the start of the other.
    const std::pair<int32_t, size_t> kinds[] = {{PR_POINTLIST, 1},     {PR_LINELIST, 1},      {PR_TRIANGLELIST, 1},
                                                {PR_LINESTRIP, 2},     {PR_TRIANGLESTRIP, 2}, {PR_TRIANGLEFAN, 2}};
    for (const auto& [kind, draws] : kinds) {
        Textured(kind, Page(), 4);
        Textured(kind, Page(), 4);
        Graphics_FlushBatch();
        EXPECT_EQ(Draws().size(), draws) << "kind " << kind;
        Recording_Clear();
    }
}

TEST_F(VertexBatch, AFanOfFiveIsDrawnAsNineListVertices)
{
    Textured(PR_TRIANGLEFAN, Page(), 5);
    Graphics_FlushBatch();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].kind, PR_TRIANGLELIST);
    ASSERT_EQ(Draws()[0].count, 9);
    // A fan of n vertices becomes n - 2 triangles, here 3 x 3 = 9 list vertices, each triangle
    // starting again from vertex 0.
    const float order[9] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
    for (int32_t i = 0; i < 9; i++) EXPECT_EQ(XOf(Draws()[0], i), order[i]) << i;
}

TEST_F(VertexBatch, ARunThatOverflowsGrowsTheStagingForTheWholeRunNextTime)
{
    // A user format 200 bytes wide: the first staging memory (1 MB) holds 5242 vertices.
    auto* format = new CVertexFormat();
    // Twelve elements of 16 bytes and one of 8 add up to the 200-byte stride.
    for (int i = 0; i < 12; i++) format->AddElement(VERTEX_TYPE_FLOAT4, VERTEX_USAGE_TEXCOORD, 1u << i);
    format->AddElement(VERTEX_TYPE_FLOAT2, VERTEX_USAGE_POSITION, 1u << 12);
    ASSERT_EQ(format->m_stride, 200);
    const uint32_t id = VertexFormat_AddToTable(format);

    Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, id, 3000);
    EXPECT_EQ(Graphics_GetBatch().capacity, 5242);
    // 3000 + 3000 is more than 5242, so the first request is drawn to make room. The staging then
    // grows for all 6000 vertices, 1,200,000 bytes, and not just for the 3000 that did not fit.
    Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, id, 3000);
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Graphics_GetBatch().stagingBytes, 2u << 20); // 6000 x 200 rounded up
    Graphics_FlushBatch();
    Recording_Clear();
    // Three requests need 1,800,000 bytes, which the 2 MB now available hold, so the same kind of
    // run no longer splits.
    for (int i = 0; i < 3; i++) Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, id, 3000);
    Graphics_FlushBatch();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].count, 9000);

    // Past the batch limit the run is not asked for: only the request must fit.
    const uint32_t before = Graphics_GetBatch().stagingBytes;
    Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_NORMAL, 40000);
    Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_NORMAL, 10000);
    EXPECT_EQ(Graphics_GetBatch().stagingBytes, before);
}

TEST_F(VertexBatch, RingBuffersAreAppendedWithinAFrameAndReusedOnlyInALaterOne)
{
    auto draw = [this](int32_t n) {
        Textured(PR_TRIANGLELIST, Page(), n);
        Graphics_FlushBatch();
    };
    // A ring buffer of the 24-byte format holds 24576 vertices.
    draw(6);
    draw(6);
    // 12 vertices are in use, and 12 + 24570 = 24582 exceeds 24576. The first buffer cannot be
    // rewound yet, because draws of this same frame read from it.
    draw(24570); // does not fit behind the first two: a second buffer
    // Only this step turns the first buffer into one of an earlier frame, free to be written again
    // from offset 0.
    VertexBuilder_StartFrame();
    draw(24570); // nor behind that one: the first buffer, used last frame, from its start
    const RecordingDevice& device = Recording();
    ASSERT_EQ(device.draws.size(), 4u);
    EXPECT_EQ(device.buffersCreated, 2);
    const auto* first = device.draws[0].buffer;
    EXPECT_EQ(device.draws[1].buffer, first);
    // Six vertices of 24 bytes precede it: 6 x 24 = 144.
    EXPECT_EQ(device.draws[1].offset, 144u);
    EXPECT_NE(device.draws[2].buffer, first);
    EXPECT_EQ(device.draws[2].offset, 0u);
    EXPECT_EQ(device.draws[3].buffer, first);
    EXPECT_EQ(device.draws[3].offset, 0u);
    // Only the second draw appends behind data still in use, so it alone must be mapped without
    // discard. The others start a buffer from its beginning.
    const bool discards[4] = {true, false, true, true};
    for (size_t i = 0; i < 4; i++) EXPECT_EQ(device.maps[i].discard, discards[i]) << i;
}

TEST_F(VertexBatch, TheRingKeepsNoNodeForABufferTheDeviceCannotMake)
{
    Recording().buffersFail = true;
    // Repeated many times so that a node kept for each failed attempt would show up in the count.
    for (int32_t i = 0; i < 50; i++) {
        Textured(PR_TRIANGLELIST, Page(), 6);
        Graphics_FlushBatch();
    }
    // Starts at -1 so that the 0 below must have been written by the call.
    int32_t nodes = -1;
    uint64_t bytes = 0;
    VertexBuilder_GetRingSize(&nodes, &bytes);
    EXPECT_EQ(nodes, 0);
    EXPECT_TRUE(Draws().empty());

    // Once buffers can be made again, the next flush draws.
    Recording().buffersFail = false;
    Textured(PR_TRIANGLELIST, Page(), 6);
    Graphics_FlushBatch();
    EXPECT_EQ(Draws().size(), 1u);
    VertexBuilder_GetRingSize(&nodes, &bytes);
    EXPECT_EQ(nodes, 1);
}

TEST_F(VertexBatch, AFrameThatDrawsALotRewritesItsOwnNodesPastTheRingBudget)
{
    // Each flush fills a whole node, and none can wait for a later frame.
    for (int32_t i = 0; i < 100; i++) {
        // 24570 of 24576 vertices leave room for 6, so no two of these draws share a node. The
        // frame is never advanced, so no node becomes free the ordinary way.
        Textured(PR_TRIANGLELIST, Page(), 24570);
        Graphics_FlushBatch();
    }
    int32_t nodes = 0;
    uint64_t bytes = 0;
    VertexBuilder_GetRingSize(&nodes, &bytes);
    // The ring stops growing at 64 nodes; the other 36 draws have to rewrite existing ones.
    EXPECT_EQ(nodes, 64);
    EXPECT_EQ(bytes, 64u * Graphics_GetMinVertexBufferBytes());
    ASSERT_EQ(Draws().size(), 100u);
    // A rewritten node is mapped with discard, so the draws made from it keep theirs.
    for (size_t i = 64; i < 100; i++) {
        EXPECT_TRUE(Recording().maps[i].discard) << i;
        // Nodes are rewritten in the order they were first used: draw 64 takes the node of draw 0,
        // and draw 99 that of draw 35.
        EXPECT_EQ(Draws()[i].buffer, Draws()[i - 64].buffer) << i;
    }
}

TEST_F(VertexBatch, ADeletedUserFormatIsLoggedOncePerBatchAndDrawnWithStrideOne)
{
    auto* format = new CVertexFormat();
    format->AddElement(VERTEX_TYPE_FLOAT3, VERTEX_USAGE_POSITION, 1);
    const uint32_t id = VertexFormat_AddToTable(format);
    VertexFormat_Delete(id);
    EXPECT_EQ(VertexFormat_Find(id), nullptr);

    CapturedConsole console(DebugConsole);
    Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, id, 3);
    // The second request joins the batch opened by the first, so the format is not looked up and
    // logged again.
    Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, id, 3);
    char line[64];
    std::snprintf(line, sizeof line, "Invalid vertex format: 0x%x\n", id);
    EXPECT_EQ(Count(console.text, line), 1u);
    // A stride of 1 and not 0 keeps a division by it defined, such as the one that turns staging
    // bytes into a vertex capacity.
    EXPECT_EQ(Graphics_GetBatch().stride, 1);
}

TEST_F(VertexBatch, FlushingNothingStillHandsOverTheDirtyStates)
{
    // Makes one render state dirty without queuing any vertices.
    Graphics_SetCulling(true);
    Graphics_FlushBatch();
    EXPECT_TRUE(Draws().empty());
    const std::vector<std::pair<int32_t, uint32_t>> states = {{RS_CULLMODE, 2}};
    // The whole list is compared, so the flush must send the changed state and no other.
    EXPECT_EQ(Recording().renderStates, states);
}

TEST_F(VertexBatch, AUserVertexBufferIsDrawnAfterThePendingBatch)
{
    CDynamicVertexBuffer buffer;
    ASSERT_TRUE(buffer.Create(VERTEX_FORMAT_COLOUR, 8, 0));
    // Eight vertices of 16 bytes each.
    EXPECT_EQ(buffer.m_size, 128u);
    Textured(PR_TRIANGLELIST, Page(), 3);
    // The three queued vertices are not flushed by the test; this call has to draw them first to
    // keep the drawing order.
    Graphics_DrawVertexBuffer(PR_LINELIST, 4, 32, VERTEX_FORMAT_COLOUR, nullptr, &buffer);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].count, 3);
    // Drawn straight from the caller's buffer, not copied through the ring. The offset of 32 skips
    // its first two vertices.
    EXPECT_EQ(Draws()[1].buffer, &buffer);
    EXPECT_EQ(Draws()[1].offset, 32u);
    EXPECT_EQ(Draws()[1].texture, nullptr);
    // The recorded draw refers to this buffer by address, so the release comes after the checks.
    buffer.Release();
}

} // namespace
