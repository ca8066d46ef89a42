// The buffer builtins through the registry: ids and their errors, files in the save area
// and the program folder, Base64, digests and zlib, and the asynchronous saves and loads
// delivered by the pump to a writer-made object's save/load event.
#include "Files/Buffer/Function_Buffer.h"

#include "Files/Base/Digest.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"
#include "support/BuiltinFixture.h"
#include "support/ObjectWorld.h"

#include <zlib.h>

#include <cstring>
#include <map>

namespace fs = std::filesystem;

namespace function_buffer_test {
// Calls the buffer functions by name, as a script does, and checks their results, error texts,
// files and events. Buffers, requests and data structures outlive a single test, so SetUp and
// TearDown clear them. SetUp also creates one object whose event hook copies the map behind
// g_AsyncLoadMapId into events; after Async_PumpEvents a test reads there what was delivered and
// in which order. raised.Take() fetches the text left by an earlier call, so it has to follow the
// call it belongs to.
class BufferBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        HTTP_FreeRequests();
        DS_FreeAll();
        Function_RegisterBuffers();
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objSaver", -1, {datafile::Event{7, 72, 1}})}));
        world.Create(0);
        // The entries are copied while the event runs, so later checks do not depend on the map
        // still being there. Only the real member of a value is kept, so a text in the map would
        // not be shown properly.
        world.onCall = [this](int, CInstance*, CInstance*) {
            std::map<std::string, double> entries;
            DS_GetMap(g_AsyncLoadMapId)->ForEach([&](DSMapEntry* e) {
                entries[ScriptValue_GetStringText(&e->key)] = e->value.real;
                return true;
            });
            events.push_back(entries);
        };
    }
    void TearDown() override
    {
        for (int id = 0; id < 64; id++) {
            // A buffer with loads outstanding refuses to be deleted. The count is cleared first,
            // or a test that stops early would leave its buffer behind and shift the ids the next
            // test expects. Ids from 64 up are not reached.
            if (IBuffer* buffer = Buffer_Get(id)) buffer->m_pendingLoads = 0;
            Buffer_Delete(id);
        }
        HTTP_FreeRequests();
        DS_FreeAll();
        BuiltinFixture::TearDown();
    }

    int Create(int size, int kind = buffer_grow, int alignment = 1)
    {
        return int(CallReal("buffer_create", {Real(size), Real(kind), Real(alignment)}));
    }
    // Takes the whole storage, not just the used part, and keeps zero bytes, so an expected text
    // with a zero in it needs an explicit length. The id must name a live buffer, since the lookup
    // is not checked.
    std::string Contents(int id)
    {
        IBuffer* buffer = Buffer_Get(id);
        return std::string(reinterpret_cast<char*>(buffer->m_data), size_t(buffer->m_size));
    }

    ObjectWorld world;
    // Holds one map for each event call, in the order of delivery.
    std::vector<std::map<std::string, double>> events;
};

TEST_F(BufferBuiltins, CreateChecksItsArgumentsAndLeavesNoSlotBehind)
{
    EXPECT_EQ(Create(-1), -1);
    EXPECT_EQ(raised.Take(), "buffer_create: Illegal size -1");
    EXPECT_EQ(Create(8, buffer_grow, 2000), -1);
    EXPECT_EQ(raised.Take(), "buffer_create: Illegal alignment size 2000");
    EXPECT_EQ(Create(8, 9), -1);
    EXPECT_EQ(raised.Take(), "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, "
                             "buffer_fast, buffer_vbuffer");
    EXPECT_EQ(Buffer_CountLive(), 0);
    EXPECT_EQ(Create(8), 0) << "the refused kind left its slot free";
    EXPECT_EQ(Create(8, buffer_fast, 600), 1);
    EXPECT_EQ(CallReal("buffer_get_type", {Real(1)}), buffer_fast);
    // 600 passes the check that 2000 fails, and its low nine bits, 88, round up to 128.
    EXPECT_EQ(CallReal("buffer_get_alignment", {Real(1)}), 128);
}

TEST_F(BufferBuiltins, IdsThatNameNoBuffer)
{
    int id = Create(4);
    Call("buffer_delete", {Real(id)});
    EXPECT_EQ(CallReal("buffer_get_type", {Real(id)}), -1);
    EXPECT_EQ(CallReal("buffer_get_alignment", {Str("x")}), -1);
    TestValue exists = Call("buffer_exists", {RowOf({0})});
    EXPECT_EQ(exists.kind, uint32_t(VALUE_BOOL));
    EXPECT_EQ(exists.real, 0);
    // The queries for type, alignment and existence raise nothing for a bad id. buffer_get_size
    // gives -1 as well, but raises an error with it.
    EXPECT_EQ(raised.Take(), "");
    EXPECT_EQ(CallReal("buffer_get_size", {Real(id)}), -1);
    EXPECT_EQ(raised.Take(), "Illegal Buffer Index 0");
    EXPECT_EQ(CallReal("buffer_write", {Real(7), Real(buffer_u8), Real(1)}), -1);
    EXPECT_EQ(raised.Take(), "Illegal Buffer Index 7");
    Call("buffer_delete", {Real(55)});
    // Deleting an id that was not in use is silent.
    EXPECT_EQ(raised.Take(), "");

    int live = Create(4);
    // The new buffer has taken the freed id 0 again, and the text "0" is accepted as that number.
    EXPECT_EQ(Call("buffer_exists", {Str("0")}).real, 1);
    CallReal("buffer_copy", {Real(live), Real(0), Real(1), Real(live), Real(0)});
    EXPECT_EQ(raised.Take(), "Source and Destination buffers can't be the same");
    CallReal("buffer_copy", {Real(live), Real(0), Real(1), Real(9), Real(0)});
    EXPECT_EQ(raised.Take(), "Illegal Destination Buffer Index 9");
}

TEST_F(BufferBuiltins, ReadingOutsideIsAnErrorAndPeekingGivesUndefined)
{
    int id = Create(4, buffer_fixed);
    EXPECT_EQ(CallReal("buffer_write", {Real(id), Real(buffer_u16), Real(513)}), 0);
    Call("buffer_seek", {Real(id), Real(buffer_seek_start), Real(3)});
    // One byte remains at position 3, too few for a u16. The script gets 0 and an error here, not
    // the -3 that the buffer's own Read leaves. A peek at the same place gives undefined.
    EXPECT_EQ(CallReal("buffer_read", {Real(id), Real(buffer_u16)}), 0);
    EXPECT_EQ(raised.Take(), "Attempting to read from outside the buffer, returning 0");
    EXPECT_EQ(Call("buffer_peek", {Real(id), Real(3), Real(buffer_u16)}).kind, uint32_t(VALUE_UNDEFINED));
    // 513 is 2 * 256 + 1, so both bytes of the u16 have to be right.
    EXPECT_EQ(Call("buffer_peek", {Real(id), Real(0), Real(buffer_u16)}).i32, 513);
    EXPECT_EQ(CallReal("buffer_sizeof", {Real(buffer_f64)}), 8);
    // A text has no fixed length, so its size is given as 0.
    EXPECT_EQ(CallReal("buffer_sizeof", {Real(buffer_text)}), 0);
    TestValue address = Call("buffer_get_address", {Real(id)});
    EXPECT_EQ(address.kind, uint32_t(VALUE_PTR));
    // The pointer is to the buffer's own storage, not to a copy.
    EXPECT_EQ(address.ptr, Buffer_Get(id)->m_data);
}

TEST_F(BufferBuiltins, SavingAndLoadingFiles)
{
    int id = Create(100, buffer_fixed);
    CallReal("buffer_save", {Real(id), Str("empty.bin")});
    EXPECT_EQ(ReadFile(SaveFolder() / "empty.bin"), "") << "nothing written, nothing saved";
    Call("buffer_write", {Real(id), Real(buffer_text), Str("hello")});
    EXPECT_EQ(CallReal("buffer_save", {Real(id), Str("five.bin")}), 0);
    // The file gets the five used bytes, not the hundred the buffer holds.
    EXPECT_EQ(ReadFile(SaveFolder() / "five.bin"), "hello");
    Call("buffer_save_ext", {Real(id), Str("sub/part.bin"), Real(1), Real(3)});
    // Offset 1 and length 3 cut "ell" out of "hello", and the folder sub comes into being with the
    // save.
    EXPECT_EQ(ReadFile(SaveFolder() / "sub" / "part.bin"), "ell");
    EXPECT_EQ(console.text.find("Failed to save file"), std::string::npos);
    // A write that fails keeps the old file and is reported; the result stays 0.
    Host::Files_InjectRenameFailures(1);
    EXPECT_EQ(CallReal("buffer_save", {Real(id), Str("empty.bin")}), 0);
    EXPECT_EQ(ReadFile(SaveFolder() / "empty.bin"), "");
    EXPECT_NE(console.text.find("ERROR!!! :: Failed to save file: empty.bin\n"), std::string::npos);

    int loaded = int(CallReal("buffer_load", {Str("five.bin")}));
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(Contents(loaded), "hello");
    // A loaded file becomes a grow buffer, whatever kind it was saved from; this one came from a
    // fixed buffer.
    EXPECT_EQ(CallReal("buffer_get_type", {Real(loaded)}), buffer_grow);
    WriteFile(root / "prog" / "shipped.bin", "");
    int empty = int(CallReal("buffer_load", {Str("shipped.bin")}));
    EXPECT_EQ(CallReal("buffer_get_size", {Real(empty)}), 0) << "an empty file from the program folder";
    EXPECT_EQ(CallReal("buffer_load", {Str("missing.bin")}), -1);
    EXPECT_NE(console.text.find("ERROR!!! :: Failed to open file: missing.bin for buffer_load()\n"), std::string::npos);

    int target = Create(4, buffer_wrap);
    Call("buffer_load_partial", {Real(target), Str("five.bin"), Real(1), Real(3), Real(3)});
    // Three bytes from file offset 1 are e, l, l. Laid down from byte 3 of a four-byte ring, they
    // go to 3, 0 and 1, and byte 2 keeps its zero.
    EXPECT_EQ(Contents(target), std::string("ll\0e", 4));
    EXPECT_EQ(Buffer_Get(target)->LoadFromFile("https://host/five.bin", 0, -1, 0), 0);
}

TEST_F(BufferBuiltins, Base64AndDigests)
{
    int id = Create(8, buffer_fixed);
    Call("buffer_write", {Real(id), Real(buffer_text), Str("abc")});
    // Only three of the eight bytes were written. A size of -1 stops at the used size, or the text
    // would go on with encoded zeros.
    EXPECT_EQ(CallText("buffer_base64_encode", {Real(id), Real(0), Real(-1)}), "YWJj");
    EXPECT_EQ(CallText("buffer_md5", {Real(id), Real(0), Real(3)}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CallText("buffer_sha1", {Real(id), Real(0), Real(3)}), "a9993e364706816aba3e25717850c26c9cd0d89d");
    int decoded = int(CallReal("buffer_base64_decode", {Str("aGVsbG8=")}));
    EXPECT_EQ(Contents(decoded), "hello");
    // A text that decodes to nothing gives -1, not the id of an empty buffer.
    EXPECT_EQ(CallReal("buffer_base64_decode", {Str("")}), -1);
    EXPECT_EQ(CallReal("buffer_base64_decode", {Str("!!")}), -1);

    // A wrap buffer hashes round its end.
    int ring = Create(3, buffer_wrap);
    Call("buffer_write", {Real(ring), Real(buffer_text), Str("abc")});
    // Four bytes from offset 2 of a three-byte ring are c, a, b, c, so the digest of that plain
    // text is the reference.
    EXPECT_EQ(CallText("buffer_md5", {Real(ring), Real(2), Real(4)}), MD5_StringUtf8("cabc"));
}

TEST_F(BufferBuiltins, CompressionRoundTripsAndDamageGivesMinusOne)
{
    int id = Create(64, buffer_fixed);
    EXPECT_EQ(CallReal("buffer_compress", {Real(id), Real(0), Real(-1)}), -1) << "nothing written";
    // Sixteen values of four bytes fill all 64, so the used size equals the size and the unpacked
    // contents can be compared with the whole buffer.
    for (int i = 0; i < 16; i++) Call("buffer_write", {Real(id), Real(buffer_u32), Real(i * 3)});
    int packed = int(CallReal("buffer_compress", {Real(id), Real(0), Real(-1)}));
    ASSERT_GE(packed, 0);
    EXPECT_EQ(CallReal("buffer_get_type", {Real(packed)}), buffer_fixed);
    int unpacked = int(CallReal("buffer_decompress", {Real(packed)}));
    ASSERT_GE(unpacked, 0);
    EXPECT_EQ(Contents(unpacked), Contents(id));

    int junk = Create(8, buffer_fixed);
    Call("buffer_write", {Real(junk), Real(buffer_f64), Real(1.5)});
    EXPECT_EQ(CallReal("buffer_decompress", {Real(junk)}), -1);
    // In zlib -3 is Z_DATA_ERROR. The f64 1.5 begins with zero bytes in storage, which do not make
    // a valid zlib header.
    EXPECT_NE(console.text.find("inflate failed with error:-3 "), std::string::npos);
    Call("buffer_seek", {Real(junk), Real(buffer_seek_start), Real(0)});
    Buffer_Get(junk)->WriteBlock(Buffer_Get(packed)->m_data, 1, 6); // a stream cut short
    // The f64 had raised the used size to 8. Setting it to 6 keeps the two bytes left over from
    // that value out of the stream.
    Buffer_Get(junk)->m_usedSize = 6;
    EXPECT_EQ(CallReal("buffer_decompress", {Real(junk)}), -1);
    EXPECT_EQ(CallReal("buffer_decompress", {Real(40)}), -1);
    EXPECT_TRUE(TakeReport("Error in buffer_compress(): Illegal Buffer Index"));
}

// Surfaces' pixels themselves are checked on the real device (tests/gpu).
TEST_F(BufferBuiltins, AMissingSurfaceIsAnError)
{
    int id = Create(19, buffer_fixed);
    Call("buffer_get_surface", {Real(id), Real(4), Real(0), Real(0), Real(0)});
    EXPECT_EQ(raised.Take(), "surface does not exist 4");
    Call("buffer_set_surface", {Real(id), Real(4), Real(0), Real(0), Real(0)});
    EXPECT_EQ(raised.Take(), "surface does not exist 4");
    // Both calls stop before they touch the buffer, which still holds the zeros it was created
    // with.
    EXPECT_EQ(Contents(id), std::string(19, '\0'));
}

TEST_F(BufferBuiltins, SaveWithoutAGroupLandsInDefaultAndLoadsBack)
{
    int id = Create(8, buffer_fixed);
    Call("buffer_write", {Real(id), Real(buffer_text), Str("saved!")});
    // Outside a group a save becomes a request of its own and returns its id at once; the file is
    // checked only after the pump.
    int save = int(CallReal("buffer_save_async", {Real(id), Str("slot.dat"), Real(0), Real(6)}));
    int target = Create(2);
    int early = int(CallReal("buffer_load_async", {Real(target), Str("slot.dat"), Real(1), Real(-1)}));
    EXPECT_EQ(raised.Take(), "") << "the save had started already: no mixing";
    EXPECT_EQ(early, save + 1);
    Call("buffer_delete", {Real(target)});
    // The load that is still waiting counts as one user of the target, so the buffer must stay
    // until its event has been delivered.
    EXPECT_EQ(raised.Take(), "Cannot delete buffer, it's in use by 1 others");
    EXPECT_NE(Buffer_Get(target), nullptr);

    // The newest request is served first: the load looked before the save wrote.
    Async_PumpEvents();
    EXPECT_EQ(ReadFile(SaveFolder() / "default" / "slot.dat"), "saved!");
    ASSERT_EQ(events.size(), 2u);
    // A load that found no file reports status 0 with error still 0, so a handler has to go by
    // status to notice it.
    EXPECT_EQ(events[0], (std::map<std::string, double>{{"id", early}, {"status", 0}, {"error", 0}}));
    EXPECT_EQ(events[1], (std::map<std::string, double>{{"id", save}, {"status", 1}, {"error", 0}}));
    int load = int(CallReal("buffer_load_async", {Real(target), Str("slot.dat"), Real(1), Real(-1)}));
    Async_PumpEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], (std::map<std::string, double>{{"id", load}, {"status", 1}, {"error", 0}}));
    // The six bytes go in at offset 1, so the two-byte grow buffer becomes 1 + 6 = 7 long and byte
    // 0 keeps its zero.
    EXPECT_EQ(Contents(target), std::string("\0saved!", 7));
    Call("buffer_delete", {Real(target)});
    EXPECT_EQ(Buffer_Get(target), nullptr) << "delivered: deletable";

    // A range that leaves the buffer is clipped to it.
    CallReal("buffer_save_async", {Real(id), Str("clip.dat"), Real(5), Real(100)});
    Async_PumpEvents();
    // Offset 5 of an eight-byte buffer leaves three bytes: the exclamation mark and two zeros that
    // were never written. A range given outright therefore reaches past the used size, up to the
    // storage's end.
    EXPECT_EQ(ReadFile(SaveFolder() / "default" / "clip.dat"), std::string("!\0\0", 3));
}

TEST_F(BufferBuiltins, GroupsCollectOneDirection)
{
    int id = Create(4, buffer_fixed);
    Call("buffer_async_group_begin", {Str("bad name")});
    EXPECT_EQ(raised.Take(), "Group name should not contain whitespace or slash characters.");
    Call("buffer_async_group_end");
    EXPECT_EQ(raised.Take(), "no matching buffer_group_begin");
    Call("buffer_async_group_begin", {Str("slots")});
    Call("buffer_async_group_begin", {Str("again")});
    EXPECT_EQ(raised.Take(), "only one buffer group at a time");
    // The refused second begin left "slots" open, so this end does find a group, though an empty
    // one. It closes the group even as it fails, which is why the next begin raises nothing.
    EXPECT_EQ(CallReal("buffer_async_group_end"), -1);
    EXPECT_EQ(raised.Take(), "no content in group to save");

    Call("buffer_async_group_begin", {Str("slots")});
    EXPECT_EQ(CallReal("buffer_load_async", {Real(id), Str("a"), Real(0), Real(-1)}), -1) << "waits for the end";
    // The load came first and set the group's direction, so here the save is the one refused; in
    // the group further down it is the other way round.
    CallReal("buffer_save_async", {Real(id), Str("b"), Real(0), Real(-1)});
    EXPECT_EQ(raised.Take(), "mixing async save and loads in the same group");
    Call("buffer_async_group_end");
    Async_PumpEvents();
    // The load's file does not exist, yet its buffer is released once the pump has run.
    EXPECT_EQ(Buffer_Get(id)->m_pendingLoads, 0);

    Call("buffer_async_group_begin", {Str("slots")});
    CallReal("buffer_save_async", {Real(id), Str("one"), Real(0), Real(-1)});
    CallReal("buffer_save_async", {Real(id), Str("two"), Real(0), Real(-1)});
    CallReal("buffer_load_async", {Real(id), Str("a"), Real(0), Real(-1)});
    EXPECT_EQ(raised.Take(), "mixing async save and loads in the same group");
    // The refused load does not spoil the group. Both saves stay in it and go out under the single
    // request id that the end returns.
    int request = int(CallReal("buffer_async_group_end"));
    EXPECT_GE(request, 0);
    Async_PumpEvents();
    EXPECT_TRUE(fs::exists(SaveFolder() / "slots" / "one"));
    EXPECT_TRUE(fs::exists(SaveFolder() / "slots" / "two"));
}

TEST_F(BufferBuiltins, LoadGroupsDoNotMixTheProgramFolderAndTheSaveArea)
{
    WriteFile(root / "prog" / "shipped.dat", "ship");
    WriteFile(SaveFolder() / "saved.dat", "save");
    int a = Create(1), b = Create(1);
    Call("buffer_async_group_begin", {Str("g")});
    CallReal("buffer_load_async", {Real(a), Str("shipped.dat"), Real(0), Real(-1)});
    CallReal("buffer_load_async", {Real(b), Str("saved.dat"), Real(0), Real(-1)});
    // Neither load is refused when it is added; the mixture is noticed only when the group ends.
    // Of the two files one lies in the program folder, which gives the counts on the console.
    EXPECT_EQ(CallReal("buffer_async_group_end"), -1);
    EXPECT_EQ(raised.Take(), "Do not mix buffer loads from bundle and savedata in one group.");
    EXPECT_NE(console.text.find("LOAD: numFiles 2, numBundleFiles 1\n"), std::string::npos);
    EXPECT_EQ(Buffer_Get(a)->m_pendingLoads, 0) << "the refused loads hold their buffers no longer";

    // The refused group is closed, so its name can be used again, and with the program folder
    // alone the load goes through.
    Call("buffer_async_group_begin", {Str("g")});
    CallReal("buffer_load_async", {Real(a), Str("shipped.dat"), Real(0), Real(-1)});
    EXPECT_GE(CallReal("buffer_async_group_end"), 0);
    Async_PumpEvents();
    // The buffer was made with one byte and has grown to the four of the file.
    EXPECT_EQ(Contents(a), "ship");
}

TEST_F(BufferBuiltins, TemporaryLocationsStayInsideTheSaveArea)
{
    EXPECT_EQ(CallReal("buffer_async_group_option", {Str("temprloc"), Str("/etc")}), 0);
    // The 0 means the folder was not taken, and a path below it is still not open for writing.
    EXPECT_FALSE(File_IsAllowedPath(AllowedPathList::Write, "/etc/passwd"));
    std::string inside = (SaveFolder() / "cloud").string();
    Call("buffer_async_group_option", {Str("temprloc"), Str(inside.c_str())});
    // A folder below the save area is taken, and paths inside it then count as allowed for
    // writing.
    EXPECT_TRUE(File_IsUnderAllowedFolder(AllowedPathList::Write, (inside + "/x").c_str()));
    // A known option gives 1, while the unknown one after it is reported on the console.
    EXPECT_EQ(CallReal("buffer_async_group_option", {Str("subtitle"), Str("Saving")}), 1);
    Call("buffer_async_group_option", {Str("colour"), Real(1)});
    EXPECT_NE(console.text.find("unknown option colour passed to F_BUFFER_Async_Group_Option\n"), std::string::npos);
}

}  // namespace function_buffer_test
