// Null media back end: a drive that holds no disc and a player that never plays. Queries
// of a disc's presence and of a device's mode answer as such; every other command fails
// with one error whose text says why.
#include "Host/Media/Null/NullMedia.h"

#include <cstdio>
#include <cstring>

namespace Host {

namespace {
constexpr uint32_t kNoDevice = 1;

bool EndsWith(const char* text, const char* end)
{
    const size_t n = std::strlen(text), m = std::strlen(end);
    return n >= m && std::strcmp(text + n - m, end) == 0;
}

class NullMedia final : public IMedia {
public:
    uint32_t SendString(const char* command, char* reply, uint32_t replySize) override
    {
        const char* answer = nullptr;
        if (command && std::strncmp(command, "status ", 7) == 0) {
            if (EndsWith(command, " media present")) answer = "false";
            else if (EndsWith(command, " mode")) answer = "not ready";
        }
        if (reply && replySize) std::snprintf(reply, replySize, "%s", answer ? answer : "");
        return answer ? 0 : kNoDevice;
    }

    bool GetErrorString(uint32_t code, char* text, uint32_t size) override
    {
        if (code != kNoDevice) return false;
        if (text && size) std::snprintf(text, size, "no media player or CD drive on this system");
        return true;
    }
};
} // namespace

IMedia* NullMedia_Get()
{
    static NullMedia media;
    return &media;
}

} // namespace Host
