// Asset lookup in tables as large as the stand-in game's (735 sprites, 346 objects, 600
// scripts, 18 rooms): asset_get_index of a sprite name (the hashed first table) against
// Sprite_Find alone, in turns within one run, which it should stay within 2x of; and of a
// room name (BM_AssetIndexRoom), found only after every linear table.
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"
#include "bench/SameRun.h"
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

// One asset_get_index call of `name`, its result kept.
class AssetIndexCall {
public:
    explicit AssetIndexCall(const char* name)
    {
        Function_Find("asset_get_index", &index_);
        ScriptValue_InitString(&argument_, name);
        result_.kind = VALUE_UNDEFINED;
    }
    ~AssetIndexCall() { ScriptValue_Release(&argument_); }
    AssetIndexCall(const AssetIndexCall&) = delete;
    AssetIndexCall& operator=(const AssetIndexCall&) = delete;

    void operator()()
    {
        ScriptValue* args[] = {&argument_};
        Function_CallByIndex(nullptr, nullptr, &result_, 1, index_, args);
        benchmark::DoNotOptimize(result_.real);
    }

private:
    int32_t index_ = -1;
    ScriptValue argument_{};
    ScriptValue result_{};
};

// The builtin and Sprite_Find in turns within one run (SameRun.h), many calls a turn.
void BM_AssetIndexSpriteAgainstSpriteFind(benchmark::State& state)
{
    if (Game().empty()) return state.SkipWithError("the game did not load");
    constexpr int kRounds = 21, kCalls = 20000;
    AssetIndexCall call("spr700");
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds,
            [&] {
                for (int n = 0; n < kCalls; n++) call();
            },
            [] {
                for (int n = 0; n < kCalls; n++) benchmark::DoNotOptimize(Sprite_Find("spr700"));
            });
        state.SetIterationTime(fastest.first * 1e-9 / kCalls);
    }
    SameRun_Count(state, fastest, "asset_get_index_ns", "sprite_find_ns", 1.0 / kCalls);
}
BENCHMARK(BM_AssetIndexSpriteAgainstSpriteFind)->Iterations(1)->UseManualTime();

void BM_AssetIndexRoom(benchmark::State& state)
{
    if (Game().empty()) return state.SkipWithError("the game did not load");
    AssetIndexCall call("rm17");
    for (auto _ : state) call();
}
BENCHMARK(BM_AssetIndexRoom);

} // namespace
