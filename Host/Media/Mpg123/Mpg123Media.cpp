// The MP3 player behind the media commands: a file opened under its alias is decoded
// whole and handed to the mixer as one buffer on a source of its own (no panning), in
// the context current when it opened. Play (with repeat), pause, resume, stop, seek to
// the start, the volume and the mode are that source's; close frees both. The commands
// are those of the MP3 player and the few a script adds; anything else is refused with an
// error, and commands for "cdaudio" go to the null back end.
//
// The mixer is the runtime's own: this back end reaches it through its programming
// interface alone, as any other player of it does.
#include "Host/Media/Mpg123/Mpg123Media.h"

#include "Files/Sound/DURavoRO/AL.h"
#include "Host/Media/Mpg123/Mp3Decoder.h"
#include "Host/Media/Null/NullMedia.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace Host {

namespace {

enum : uint32_t {
    kNotOpen = 0x100,
    kAliasTaken,
    kUnsupported,
    kUnreadable,
    kTooLarge,
    kNoAudio,
    kDamaged,
    kTooLong,
    kBadFormat,
    kNoOutput,
};

struct ErrorText {
    uint32_t code;
    const char* text;
};
constexpr ErrorText kErrors[] = {
    {kNotOpen, "the device is not open"},
    {kAliasTaken, "the alias is already in use"},
    {kUnsupported, "the command is not supported by the MP3 player"},
    {kUnreadable, "the file cannot be read"},
    {kTooLarge, "the file is larger than 64 MB"},
    {kNoAudio, "the file holds no MP3 audio"},
    {kDamaged, "the MP3 data is damaged"},
    {kTooLong, "the music is longer than the player holds (256 MB decoded)"},
    {kBadFormat, "the MP3's sample rate or channels cannot be played"},
    {kNoOutput, "no audio output is open"},
};

bool Is(const std::string& word, const char* keyword) { return strcasecmp(word.c_str(), keyword) == 0; }

// The words of a command; a quoted word keeps its spaces and loses its quotes. An
// unclosed quote gives no words.
std::vector<std::string> Words(const char* command)
{
    std::vector<std::string> words;
    const char* at = command;
    for (;;) {
        while (*at == ' ' || *at == '\t') at++;
        if (!*at) return words;
        if (*at == '"') {
            const char* end = std::strchr(at + 1, '"');
            if (!end) return {};
            words.emplace_back(at + 1, end);
            at = end + 1;
        } else {
            const char* end = at + std::strcspn(at, " \t");
            words.emplace_back(at, end);
            at = end;
        }
    }
}

// The whole file, at most MP3_MAX_FILE_BYTES; 0 or an error code.
uint32_t ReadFile(const std::string& path, std::vector<uint8_t>* out)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return kUnreadable;
    struct stat info {};
    uint32_t result = 0;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        result = kUnreadable;
    } else if (uint64_t(info.st_size) > MP3_MAX_FILE_BYTES) {
        result = kTooLarge;
    } else {
        out->resize(size_t(info.st_size));
        if (!out->empty() && std::fread(out->data(), 1, out->size(), file) != out->size()) result = kUnreadable;
    }
    std::fclose(file);
    return result;
}

uint32_t DecodeError(Mp3Error error)
{
    switch (error) {
    case Mp3Error::None: return 0;
    case Mp3Error::NoAudio: return kNoAudio;
    case Mp3Error::TooLong: return kTooLong;
    case Mp3Error::BadFormat: return kBadFormat;
    case Mp3Error::Damaged: break;
    }
    return kDamaged;
}

// An open file: its samples, and the mixer buffer and source over them.
struct OpenFile {
    std::string alias;
    Mp3Sound sound;
    CALContext* context = nullptr;
    uint32_t buffer = 0;
    uint32_t source = 0;

    ~OpenFile()
    {
        // A context that is gone took its source and buffer with it.
        if (!Live()) return;
        alSourceStop(source);
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
    }
    bool Live() const { return context && alcGetCurrentContext() == context; }
    int32_t State() const
    {
        int32_t state = AL_STOPPED;
        if (Live()) alGetSourceStates(1, &source, &state);
        return state;
    }
};

class Mpg123Media final : public IMedia {
public:
    uint32_t SendString(const char* command, char* reply, uint32_t replySize) override
    {
        if (reply && replySize) reply[0] = '\0';
        const std::vector<std::string> words = Words(command ? command : "");
        if (words.size() < 2) return NullMedia_Get()->SendString(command, reply, replySize);
        if (Is(words[0], "open")) return IsFile(words) ? Open(words) : NullMedia_Get()->SendString(command, reply, replySize);
        OpenFile* file = Find(words[1]);
        if (!file) return Is(words[1], "cdaudio") ? NullMedia_Get()->SendString(command, reply, replySize) : kNotOpen;
        return Command(*file, words, reply, replySize);
    }

    bool GetErrorString(uint32_t code, char* text, uint32_t size) override
    {
        for (const ErrorText& error : kErrors) {
            if (error.code != code) continue;
            if (text && size) std::snprintf(text, size, "%s", error.text);
            return true;
        }
        return NullMedia_Get()->GetErrorString(code, text, size);
    }

private:
    // "open <file> [type mpegvideo] [alias <name>] [wait]": a file, not a device name.
    static bool IsFile(const std::vector<std::string>& words)
    {
        for (size_t i = 2; i + 1 < words.size(); i++)
            if (Is(words[i], "type")) return Is(words[i + 1], "mpegvideo");
        return !Is(words[1], "cdaudio");
    }

    OpenFile* Find(const std::string& alias)
    {
        for (const std::unique_ptr<OpenFile>& file : m_files)
            if (strcasecmp(file->alias.c_str(), alias.c_str()) == 0) return file.get();
        return nullptr;
    }

    uint32_t Open(const std::vector<std::string>& words)
    {
        auto file = std::make_unique<OpenFile>();
        file->alias = words[1];
        for (size_t i = 2; i < words.size(); i++) {
            if ((Is(words[i], "type") || Is(words[i], "alias")) && i + 1 < words.size()) {
                if (Is(words[i], "alias")) file->alias = words[i + 1];
                i++;
            } else if (!Is(words[i], "wait") && !Is(words[i], "shareable")) {
                return kUnsupported;
            }
        }
        if (Find(file->alias)) return kAliasTaken;
        std::vector<uint8_t> bytes;
        if (uint32_t error = ReadFile(words[1], &bytes)) return error;
        if (uint32_t error = DecodeError(Mp3_Decode(bytes.data(), bytes.size(), &file->sound))) return error;

        file->context = alcGetCurrentContext();
        if (!file->context) return kNoOutput;
        const Mp3Sound& sound = file->sound;
        file->buffer = alCreateBufferFromPcm(sound.samples.data(), int32_t(sound.samples.size() * sizeof(int16_t)),
                                             sound.channels, 16, float(sound.rate));
        alGenSources(1, &file->source);
        // The record frees whichever of the two was made.
        if (!file->buffer || !file->source) return kNoOutput;
        // A source the mixer hands out again keeps what its last player left in it.
        alSourceStop(file->source);
        alSourcei(file->source, AL_BUFFER, int32_t(file->buffer));
        alSourcei(file->source, AL_SOURCE_UNPANNED, 1);
        alSourcef(file->source, AL_GAIN, 1.0f);
        alSourcef(file->source, AL_PITCH, 1.0f);
        m_files.push_back(std::move(file));
        return 0;
    }

    uint32_t Command(OpenFile& file, const std::vector<std::string>& words, char* reply, uint32_t replySize)
    {
        const std::string& verb = words[0];
        const size_t count = words.size();
        if (Is(verb, "close") && count == 2) {
            m_files.erase(std::find_if(m_files.begin(), m_files.end(), [&](auto& open) { return open.get() == &file; }));
            return 0;
        }
        if (Is(verb, "status") && count == 3 && Is(words[2], "mode")) {
            const int32_t state = file.State();
            const char* mode = state == AL_PLAYING ? "playing" : state == AL_PAUSED ? "paused" : "stopped";
            if (reply && replySize) std::snprintf(reply, replySize, "%s", mode);
            return 0;
        }
        if (Is(verb, "set") && count == 5 && Is(words[2], "time") && Is(words[3], "format") &&
            (Is(words[4], "milliseconds") || Is(words[4], "ms")))
            return 0;
        if (Is(verb, "set") && count == 5 && Is(words[2], "seek") && Is(words[3], "exactly") &&
            (Is(words[4], "on") || Is(words[4], "off")))
            return 0;
        if (!file.Live()) return kNoOutput;
        if (Is(verb, "play") && count <= 3 && (count == 2 || Is(words[2], "repeat"))) {
            alSourcei(file.source, AL_LOOPING, count == 3 ? 1 : 0);
            // A playing file plays on; a paused one resumes where it was.
            if (file.State() != AL_PLAYING) alSourcePlay(file.source);
            return 0;
        }
        if (Is(verb, "pause") && count == 2) {
            if (file.State() == AL_PLAYING) alSourcePause(file.source);
            return 0;
        }
        if (Is(verb, "resume") && count == 2) {
            if (file.State() == AL_PAUSED) alSourcePlay(file.source);
            return 0;
        }
        // A stopped source starts again from the beginning.
        if ((Is(verb, "stop") && count == 2) || (Is(verb, "seek") && count == 4 && Is(words[2], "to") && Is(words[3], "start"))) {
            alSourceStop(file.source);
            return 0;
        }
        if (Is(verb, "setaudio") && count == 5 && Is(words[2], "volume") && Is(words[3], "to")) {
            char* end = nullptr;
            const long volume = std::strtol(words[4].c_str(), &end, 10);
            if (end == words[4].c_str() || *end) return kUnsupported;
            alSourcef(file.source, AL_GAIN, float(std::clamp(volume, 0L, 1000L)) / 1000.0f);
            return 0;
        }
        return kUnsupported;
    }

    std::vector<std::unique_ptr<OpenFile>> m_files;
};

} // namespace

IMedia* Mpg123Media_Get()
{
    // Lives as long as the process: music may be open at its end.
    static Mpg123Media* media = new Mpg123Media();
    return media;
}

} // namespace Host
