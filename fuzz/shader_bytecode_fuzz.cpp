// Shader bytecode as the GL ES device takes it: a stage byte (bit 0 set for a vertex
// shader), then a DXBC container, walked and, where the walk passes it, translated to
// GLSL ES. The container's checksum is made to hold first, so that damage anywhere in it
// reaches the walk and the translators rather than stopping at their checksum test.
#include "Files/Base/Md5.h"
#include "Host/Gpu/Gles/GlesBytecode.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20)) return 0;
    const bool vertex = data[0] & 1;
    std::vector<uint8_t> container(data + 1, data + size);
    if (container.size() >= 20) {
        uint32_t checksum[4];
        MD5_DxbcChecksum(container.data(), uint32_t(container.size()), checksum);
        std::memcpy(&container[4], checksum, sizeof checksum);
    }
    Host::GlesTranslation translation;
    std::string why;
    Host::GlesBytecode_Translate(container.data(), container.size(), vertex, &translation, &why);
    return 0;
}
