// One profiled frame around a piece of work: the words of the profiler's frame data, as
// the debugger link reads them (the frame count, three timings, the node count, then five
// words a node: its key, calls, time and links).
#pragma once

#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Profiler.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

template <typename Work> std::vector<int32_t> ProfiledFrameWords(size_t count, Work work)
{
    FakeClock clock{10};
    FakeClockScope scope{clock};
    const std::string path = (std::filesystem::temp_directory_path() / "qv_profiled_frame.txt").string();
    Profiler_Start(path.c_str(), 0);
    Profiler_StartFrame();
    EXPECT_TRUE(g_ProfilingActive);
    work();
    Profiler_EndFrame();
    Buffer_Standard data(int32_t(count * 4), buffer_grow, 1);
    Profiler_WriteFrameData(&data);
    std::vector<int32_t> words(count);
    std::memcpy(words.data(), data.m_data, std::min<size_t>(count * 4, size_t(data.m_size)));
    Profiler_Stop();
    std::filesystem::remove(path);
    return words;
}
