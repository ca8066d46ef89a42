// Building the stand-in data file as scripts/play does at build time, on one core: the
// game's lists and the stand-in's description read, every object, room, code entry,
// sprite, tile set, font, sound and shader made, the file and its six audio-group files
// laid out in memory. It must stay well under a second; the pictures and the sounds,
// the generated parts, are timed on their own beside it.
#include "tools/standin/StandIn.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

standin::Description Inputs(gamelist::GameList* list)
{
    standin::Description description;
    std::string errors;
    if (!gamelist::Read(QV_GAME_LIST_DIR, list, &errors) || !standin::ReadFolder(QV_STANDIN_DIR, &description, &errors))
        std::abort();
    return description;
}

void BM_StandInWholeBuild(benchmark::State& state)
{
    for (auto _ : state) {
        gamelist::GameList list;
        const standin::Description description = Inputs(&list);
        datafile::DataFile df;
        std::string errors;
        if (!standin::Build(list, description, &df, &errors)) std::abort();
        size_t bytes = df.WriteToBytes().size();
        for (int32_t group = 1; group <= standin::kLastAudioGroup; group++)
            bytes += standin::AudioGroupFile(df, group).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_StandInWholeBuild)->Unit(benchmark::kMillisecond);

void BM_StandInPictures(benchmark::State& state)
{
    gamelist::GameList list;
    const standin::Description description = Inputs(&list);
    for (auto _ : state) {
        datafile::DataFile df;
        standin::AddArt(description.sprites, &df);
        size_t bytes = 0;
        for (const datafile::TexturePage& page : df.texturePages)
            bytes += datafile::PngImage(page.width, page.height, page.pixels).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_StandInPictures)->Unit(benchmark::kMillisecond);

void BM_StandInSounds(benchmark::State& state)
{
    gamelist::GameList list;
    const standin::Description description = Inputs(&list);
    for (auto _ : state) {
        size_t bytes = 0;
        for (int32_t sound = 0; sound <= standin::kLastSound; sound++)
            bytes += standin::Recording(standin::SoundFamily(description.sounds, sound), sound).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_StandInSounds)->Unit(benchmark::kMillisecond);

} // namespace
