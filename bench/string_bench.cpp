// String cores on texts like the game's: a menu line with Japanese text, a language
// file paragraph, and number formatting for the heads-up display.
#include "Files/Base/Utf8.h"
#include "Files/Function/StringCore.h"
#include "Platform/MemoryManager.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {
// About 60 code points, a third of them three-byte.
const char* const kMenuLine = "Records: \xE8\xA8\x98\xE9\x8C\xB2 - Best depth 128m, gems 4096, "
                              "\xE3\x82\xB9\xE3\x82\xBF\xE3\x82\xA4\xE3\x83\xAB Boulder #2";

// The text is built on the first call and kept for the process, so the reference stays valid and
// both paragraph benchmarks read the same bytes: 40 repeats of 49 bytes, 1,960 in all.
const std::string& Paragraph()
{
    static const std::string text = [] {
        std::string s;
        for (int i = 0; i < 40; i++) s += "The well goes deeper.#Gems glow \xE2\x98\x85 in the dark. ";
        return s;
    }();
    return text;
}

void BM_Utf8Length(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(Utf8_Length(kMenuLine));
}
BENCHMARK(BM_Utf8Length);

void BM_StringCopyMiddle(benchmark::State& state)
{
    // Position 30 lies past the two three-byte characters, so there a character's byte offset is
    // four more than its index.
    for (auto _ : state) benchmark::DoNotOptimize(String_CopyRange(kMenuLine, 30, 12));
}
BENCHMARK(BM_StringCopyMiddle);

void BM_StringPos(benchmark::State& state)
{
    // The match comes late: 47 code points, or 59 bytes, precede it, six of them three-byte
    // characters.
    for (auto _ : state) benchmark::DoNotOptimize(Utf8_Find("Boulder", kMenuLine));
}
BENCHMARK(BM_StringPos);

void BM_StringReplaceAllParagraph(benchmark::State& state)
{
    const std::string& text = Paragraph();
    for (auto _ : state) {
        int32_t length;
        // With all 40 matches replaced, each four bytes longer, the result grows from 1,960 bytes
        // to 2,120.
        char* out = String_Replace(text.c_str(), "Gems", "Crystals", true, &length);
        benchmark::DoNotOptimize(out);
        // The caller owns the returned buffer. Freeing it inside the loop counts towards the time,
        // but without it memory would grow with every iteration.
        Memory_Free(out);
    }
    // The rate counts bytes of input, not of the longer output.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_StringReplaceAllParagraph);

void BM_StringHashToNewlineParagraph(benchmark::State& state)
{
    const std::string& text = Paragraph();
    for (auto _ : state) {
        int32_t length;
        char* out = String_HashToNewline(text.c_str(), &length);
        benchmark::DoNotOptimize(out);
        Memory_Free(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_StringHashToNewlineParagraph);

void BM_StringUpperMenuLine(benchmark::State& state)
{
    for (auto _ : state) {
        int32_t length;
        char* out = String_Upper(kMenuLine, &length);
        benchmark::DoNotOptimize(out);
        Memory_Free(out);
    }
}
BENCHMARK(BM_StringUpperMenuLine);

void BM_StringFormatScore(benchmark::State& state)
{
    double score = 0;
    for (auto _ : state) {
        int32_t length;
        // The score rises before each call, so no two calls format the same number: 17.25, then
        // 34.5, reaching six integer digits at the 5,798th call (100015.5).
        char* out = String_Format(score += 17.25, 8, 2, &length);
        benchmark::DoNotOptimize(out);
        Memory_Free(out);
    }
}
BENCHMARK(BM_StringFormatScore);
} // namespace
