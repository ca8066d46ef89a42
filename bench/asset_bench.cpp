// Asset lookup in tables as large as the stand-in game's (735 sprites, 346 objects, 600
// scripts, 18 rooms): asset_get_index of a sprite name (BM_AssetIndexSprite, the hashed
// first table) against Sprite_Find alone (BM_SpriteFind), which it should stay within 2x
// of; and of a room name (BM_AssetIndexRoom), found only after every linear table.
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"
#include "tools/datafile/DataFile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t>& Game()
{
    static std::vector<uint8_t> bytes;
    if (!bytes.empty()) return bytes;
    datafile::DataFile df = datafile::DataFile::Minimal();
    for (int32_t i = 0; i < 735; i++) {
        datafile::Sprite sprite;
        sprite.name = "spr" + std::to_string(i);
        df.sprites.push_back(sprite);
    }
    for (int32_t i = 1; i < 346; i++) {
        datafile::Object object;
        object.name = "obj" + std::to_string(i);
        df.objects.push_back(object);
    }
    for (int32_t i = 1; i < 600; i++) df.scripts.push_back(datafile::Script{"scr" + std::to_string(i), 0, std::nullopt});
    for (int32_t i = 0; i < 18; i++) {
        datafile::Room room;
        room.name = "rm" + std::to_string(i);
        df.rooms.push_back(room);
    }
    df.chunkOrder.insert(df.chunkOrder.end() - 1, "SPRT");
    df.chunkOrder.insert(df.chunkOrder.end() - 1, "ROOM");
    bytes = df.WriteToBytes();
    Function_Add("show_debug_message", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 1);
    if (!GameFile_PreScan(bytes.data(), uint32_t(bytes.size())) ||
        !GameFile_ProcessChunks(bytes.data(), uint32_t(bytes.size())))
        bytes.clear();
    return bytes;
}

void AssetIndex(benchmark::State& state, const char* name)
{
    if (Game().empty()) return state.SkipWithError("the game did not load");
    int32_t index = -1;
    Function_Find("asset_get_index", &index);
    ScriptValue argument{};
    ScriptValue_InitString(&argument, name);
    ScriptValue* args[] = {&argument};
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    for (auto _ : state) {
        Function_CallByIndex(nullptr, nullptr, &result, 1, index, args);
        benchmark::DoNotOptimize(result.real);
    }
    ScriptValue_Release(&argument);
}

void BM_AssetIndexSprite(benchmark::State& state) { AssetIndex(state, "spr700"); }
BENCHMARK(BM_AssetIndexSprite);

void BM_SpriteFind(benchmark::State& state)
{
    if (Game().empty()) return state.SkipWithError("the game did not load");
    for (auto _ : state) benchmark::DoNotOptimize(Sprite_Find("spr700"));
}
BENCHMARK(BM_SpriteFind);

void BM_AssetIndexRoom(benchmark::State& state) { AssetIndex(state, "rm17"); }
BENCHMARK(BM_AssetIndexRoom);

} // namespace
