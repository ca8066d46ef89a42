// The fuzz targets built into the test run's replay program, by name.
#pragma once
#include <cstddef>
#include <cstdint>

struct FuzzTarget {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

extern const FuzzTarget g_FuzzTargets[];
extern const size_t g_FuzzTargetCount;
