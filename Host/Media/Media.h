// Host media control: the one call the runtime drives MP3 music and CD audio through,
// a command text in and a reply text out, with the texts of its error codes. Back ends:
// Mpg123 (MP3 files decoded by libmpg123 and played through the mixer) in front of Null
// (no CD drive: every disc is absent).
#pragma once

#include <cstdint>

namespace Host {

class IMedia {
public:
    virtual ~IMedia() = default;
    IMedia(const IMedia&) = delete;
    IMedia& operator=(const IMedia&) = delete;

    // Carries out a command text; 0 when it succeeded, else an error code. The reply,
    // when asked for, is written zero-ended within `replySize` bytes.
    virtual uint32_t SendString(const char* command, char* reply, uint32_t replySize) = 0;
    // The text of an error code, zero-ended within `size` bytes; false for an unknown code.
    virtual bool GetErrorString(uint32_t code, char* text, uint32_t size) = 0;

protected:
    IMedia() = default;
};

IMedia* Media_Get();
// Test seam: the back end every call goes to (null restores the real one).
void Media_SetBackEnd(IMedia* media);

} // namespace Host
