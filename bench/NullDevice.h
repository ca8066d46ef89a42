// The null graphics device in place of the process's own for the length of a benchmark
// that measures work beside the drawing: whatever device an earlier benchmark opened, or
// QUORVANE_GPU asked for, the frames it times draw nothing.
#pragma once

#include "Host/Gpu/Gpu.h"
#include "Host/Gpu/Null/NullGpu.h"

#include <string>

class NullDevice {
public:
    NullDevice()
    {
        static std::string whyNot;
        static Host::IGpu* device = Host::NullGpu_Open(nullptr, &whyNot);
        Host::Gpu_SetBackEnd(device);
    }
    ~NullDevice() { Host::Gpu_SetBackEnd(nullptr); }
    NullDevice(const NullDevice&) = delete;
    NullDevice& operator=(const NullDevice&) = delete;
};
