// Secure map files and buffers: the key block and Base64 layout, nested lists through a
// round trip, and what another machine, altered data and a misplaced buffer give.
#include "Files/Base/Base64.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/Function_Buffer.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_Json.h"
#include "Files/IO/PlatformDevice.h"
#include "Files/Support/DataStructures.h"
#include "support/BuiltinFixture.h"

#include <fstream>

namespace function_data_structures_secure_test {
class SecureMaps : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        DS_FreeAll();
        Function_RegisterDS();
        Function_RegisterBuffers();
        Json_RegisterFunctions();
        SetMachine("machine-one");
    }
    void TearDown() override
    {
        Platform_SetMachineIdFile(nullptr);
        for (int id = 0; id < 8; id++) Buffer_Delete(id);
        DS_FreeAll();
        BuiltinFixture::TearDown();
    }

    void SetMachine(const char* id)
    {
        machineFile = root / "machine-id";
        std::ofstream(machineFile) << id << "\n";
        Platform_SetMachineIdFile(machineFile.c_str());
    }

    // A map {"title": "run", "items": [3, "gem"]} with the list added as a list.
    double MapWithList()
    {
        double map = CallReal("ds_map_create");
        double list = CallReal("ds_list_create");
        Call("ds_list_add", {Real(list), Real(3), Str("gem")});
        Call("ds_map_add", {Real(map), Str("title"), Str("run")});
        Call("ds_map_add_list", {Real(map), Str("items"), Real(list)});
        return map;
    }

    std::filesystem::path machineFile;
};

TEST_F(SecureMaps, FilesHoldTheKeyBlockThenTheJsonInBase64)
{
    double map = MapWithList();
    EXPECT_EQ(CallReal("ds_map_secure_save", {Real(map), Str("secure.dat")}), 0);
    std::string data = ReadFile(SaveFolder() / "secure.dat");
    ASSERT_GT(data.size(), 80u);
    EXPECT_EQ(data.substr(0, 80).find_first_not_of("0123456789abcdef"), std::string::npos);
    std::string encoded = data.substr(80);
    EXPECT_EQ(encoded.size() % 4, 0u) << "nothing follows the Base64 text";
    std::string json = CallText("json_encode", {Real(map)});
    EXPECT_EQ(Base64_DecodeText(encoded), json);
    EXPECT_EQ(Base64_DecodedLength(encoded.c_str()), int32_t(json.size() + 1)) << "the text's zero is encoded too";

    double loaded = CallReal("ds_map_secure_load", {Str("secure.dat")});
    ASSERT_GE(loaded, 0);
    EXPECT_NE(loaded, map);
    EXPECT_EQ(CallText("json_encode", {Real(loaded)}), json);
    CDS_Map* copy = DS_GetMap(int32_t(loaded));
    TestValue key = Str("items");
    const ScriptValue& items = copy->Find(&key)->value;
    EXPECT_TRUE(items.kind & VALUE_MARK_LIST) << "the nested list comes back as a list";
    EXPECT_NE(items.real, CallReal("ds_map_find_value", {Real(map), Str("items")}));
    EXPECT_EQ(CallReal("ds_list_size", {Real(items.real)}), 2);
}

TEST_F(SecureMaps, OnlyTheSameMachineAndIntactDataLoad)
{
    double map = MapWithList();
    CallReal("ds_map_secure_save", {Real(map), Str("secure.dat")});
    std::string data = ReadFile(SaveFolder() / "secure.dat");

    SetMachine("machine-two");
    EXPECT_EQ(CallReal("ds_map_secure_load", {Str("secure.dat")}), -1);
    SetMachine("machine-one");
    EXPECT_GE(CallReal("ds_map_secure_load", {Str("secure.dat")}), 0);

    std::string altered = data;
    altered[5] = altered[5] == 'a' ? 'b' : 'a';
    WriteFile(SaveFolder() / "secure.dat", altered);
    EXPECT_EQ(CallReal("ds_map_secure_load", {Str("secure.dat")}), -1);
    WriteFile(SaveFolder() / "secure.dat", data.substr(0, 100));
    EXPECT_EQ(CallReal("ds_map_secure_load", {Str("secure.dat")}), -1) << "cut inside the JSON";
    WriteFile(SaveFolder() / "secure.dat", data.substr(0, 60));
    EXPECT_EQ(CallReal("ds_map_secure_load", {Str("secure.dat")}), -1);
    WriteFile(root / "prog" / "shipped.dat", data);
    EXPECT_EQ(CallReal("ds_map_secure_load", {Str("shipped.dat")}), -1) << "never from the program folder";
    EXPECT_EQ(CallReal("ds_map_secure_load", {Str("missing.dat")}), -1);
}

TEST_F(SecureMaps, ADestroyedMapSavesAsAnEmptyOne)
{
    double map = CallReal("ds_map_create");
    Call("ds_map_destroy", {Real(map)});
    CallReal("ds_map_secure_save", {Real(map), Str("empty.dat")});
    double loaded = CallReal("ds_map_secure_load", {Str("empty.dat")});
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(CallReal("ds_map_size", {Real(loaded)}), 0);
    EXPECT_EQ(CallReal("ds_map_secure_save", {Real(loaded), Str("/etc/refused.dat")}), 0);
    EXPECT_FALSE(std::filesystem::exists("/etc/refused.dat"));
    EXPECT_NE(console.text.find("ERROR!!! :: Failed to save file: /etc/refused.dat\n"), std::string::npos);
}

TEST_F(SecureMaps, BuffersAreReadFromTheirPosition)
{
    double map = MapWithList();
    double buffer = CallReal("buffer_create", {Real(16), Real(buffer_grow), Real(1)});
    EXPECT_EQ(CallReal("ds_map_secure_save_buffer", {Real(map), Real(buffer)}), 0);
    EXPECT_EQ(CallReal("ds_map_secure_load_buffer", {Real(buffer)}), -1) << "the position is after the data";
    Call("buffer_seek", {Real(buffer), Real(buffer_seek_start), Real(0)});
    double loaded = CallReal("ds_map_secure_load_buffer", {Real(buffer)});
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(CallText("json_encode", {Real(loaded)}), CallText("json_encode", {Real(map)}));
    EXPECT_EQ(CallReal("ds_map_secure_load_buffer", {Real(42)}), -1);
    EXPECT_EQ(raised.Take(), "");
    EXPECT_EQ(CallReal("ds_map_secure_save_buffer", {Real(map), Real(42)}), -1);
    EXPECT_EQ(raised.Take(), "Illegal Buffer Index 42");
}

}  // namespace function_data_structures_secure_test
