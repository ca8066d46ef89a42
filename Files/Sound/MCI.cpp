// MP3 music and CD audio: each operation is a fixed sequence of media command texts.
// The MP3 player opens its file under the alias MediaFile<n> and logs every failed
// command with the host's error text; the CD operations open the drive by name on
// demand, never look at the outcome of a command and read only the replies named.
#include "Files/Sound/MCI.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Sound/Sound_Hardware.h"
#include "Host/Media/Media.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr size_t kTextSize = 1024;
constexpr uint32_t kCdReplySize = 20;

int32_t g_alias = 0;
char g_errorText[kTextSize];
char g_cdReply[kCdReplySize];

// Formats a command; false when it would not fit its buffer.
bool Format(char (&out)[kTextSize], const char* format, ...) __attribute__((format(printf, 2, 3)));
bool Format(char (&out)[kTextSize], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(out, sizeof out, format, args);
    va_end(args);
    return n >= 0 && size_t(n) < sizeof out;
}

uint32_t Send(const char* command, char* reply = nullptr, uint32_t replySize = 0)
{
    return Host::Media_Get()->SendString(command, reply, replySize);
}

const char* ErrorText(uint32_t code)
{
    g_errorText[0] = '\0';
    Host::Media_Get()->GetErrorString(code, g_errorText, sizeof g_errorText);
    return g_errorText;
}

// The mode of the open file, empty when the query fails.
void Mode(char (&reply)[kTextSize])
{
    char command[kTextSize];
    reply[0] = '\0';
    Format(command, "status MediaFile%d mode", g_alias);
    if (uint32_t error = Send(command, reply, sizeof reply)) {
        reply[0] = '\0';
        DebugConsole->Output("error getting mp3 status - %s\n", ErrorText(error));
    }
}

// A music file name that stays a plain name inside the quoted command text.
bool PlainName(const char* name)
{
    return name && *name && !std::strpbrk(name, "\"/\\") && !std::strstr(name, "..");
}

// A script's "open" names its file as the player's do, inside the program folder: the
// name is replaced by its path there, and refused (false) when it would lead outside.
// The drive, "cdaudio", is no file.
bool ConfineOpenedFile(std::string* command)
{
    const size_t verb = command->find_first_not_of(" \t");
    if (verb == std::string::npos || strncasecmp(command->c_str() + verb, "open", 4) != 0) return true;
    const size_t at = command->find_first_not_of(" \t", verb + 4);
    if (at == verb + 4 || at == std::string::npos) return true;
    const bool quoted = (*command)[at] == '"';
    const size_t end = quoted ? command->find('"', at + 1) : command->find_first_of(" \t", at);
    if (quoted && end == std::string::npos) return false;
    const std::string name = command->substr(at + quoted, (end == std::string::npos ? command->size() : end) - at - quoted);
    if (!quoted && strcasecmp(name.c_str(), "cdaudio") == 0) return true;
    char path[kTextSize] = "";
    File_ResolveBundlePath(path, sizeof path, name.c_str());
    if (!path[0] || std::strchr(path, '"')) return false;
    const std::string rest = end == std::string::npos ? "" : command->substr(end + quoted);
    *command = command->substr(0, at) + "\"" + path + "\"" + rest;
    return true;
}

// ---- CD ----

void Cd(const char* command) { Send(command, g_cdReply, kCdReplySize); }

// The decimal number the text begins with (an optional sign, then digits); 0 without digits.
int32_t LeadingNumber(const char* text)
{
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') text++;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++) {
        value = value * 10 + (*text - '0');
        if (value > INT32_MAX) value = INT32_MAX + int64_t(negative);
    }
    return int32_t(negative ? -value : value);
}

// The number in the two characters of a TMSF reply field; 0 when the reply is too short.
int32_t Field(int index)
{
    const size_t at = size_t(index) * 3;
    if (std::strlen(g_cdReply) < at + 2) return 0;
    char field[3] = {g_cdReply[at], g_cdReply[at + 1], '\0'};
    return LeadingNumber(field);
}

bool ReplyIs(const char* text) { return std::strcmp(g_cdReply, text) == 0; }

// The number a query answers in milliseconds, 0 without a disc; the drive is left in
// the TMSF format that the play and track operations use.
int32_t MillisecondsQuery(const char* timeFormat, const char* query)
{
    Cd(timeFormat);
    int32_t value = 0;
    if (CD_IsPresent()) {
        Cd(query);
        value = LeadingNumber(g_cdReply);
    }
    Cd("set cdaudio time format tmsf wait");
    return value;
}

} // namespace

// ---- MP3 ----

void MP3_Init() {}

void MP3_Update() {}

void MP3_Play(const char* name, bool loop)
{
    char path[kTextSize] = "";
    if (PlainName(name)) File_ResolveBundlePath(path, sizeof path, name);
    char command[kTextSize];
    if (!path[0] || std::strchr(path, '"') ||
        !Format(command, "open \"%s\" type mpegvideo alias MediaFile%d", path, g_alias + 1)) {
        DebugConsole->Output("error opening mp3 file %s - %s\n", name ? name : "", "the file name is refused");
        return;
    }
    g_alias++;
    if (uint32_t error = Send(command)) DebugConsole->Output("error opening mp3 file %s - %s\n", path, ErrorText(error));
    Format(command, "set MediaFile%d time format milliseconds", g_alias);
    if (uint32_t error = Send(command))
        DebugConsole->Output("error opening set file time format for %s - %s\n", path, ErrorText(error));
    Format(command, "set MediaFile%d seek exactly on", g_alias);
    if (uint32_t error = Send(command))
        DebugConsole->Output("error opening set file seek exactly for %s - %s\n", path, ErrorText(error));
    Format(command, loop ? "play MediaFile%d repeat" : "play MediaFile%d", g_alias);
    if (uint32_t error = Send(command)) DebugConsole->Output("error playing file for %s - %s\n", path, ErrorText(error));
    MP3_SetVolume(Sound_GetMusicVolume());
}

void MP3_SetVolume(float volume)
{
    if (g_alias == 0) return;
    const int32_t value = int32_t(volume * 1000.0f);
    char command[kTextSize];
    Format(command, "setaudio MediaFile%d volume to %d", g_alias, value);
    if (uint32_t error = Send(command))
        DebugConsole->Output("error setting mp3 volume to %g(%d) - %s\n", double(volume), value, ErrorText(error));
}

bool MP3_IsPlaying()
{
    char reply[kTextSize];
    Mode(reply);
    return strcasecmp(reply, "playing") == 0;
}

bool MP3_IsActive()
{
    char reply[kTextSize];
    Mode(reply);
    return strcasecmp(reply, "playing") == 0 || strcasecmp(reply, "paused") == 0;
}

void MP3_Stop()
{
    if (g_alias == 0) return;
    char command[kTextSize];
    // A file that ended by itself is closed as well: left open, it would keep its music
    // in memory and its alias, which the play after the next stop opens again.
    if (MP3_IsActive()) {
        Format(command, "seek MediaFile%d to start", g_alias);
        if (uint32_t error = Send(command)) DebugConsole->Output("error stopping mp3 file seeking - %s\n", ErrorText(error));
        Format(command, "stop MediaFile%d", g_alias);
        if (uint32_t error = Send(command)) DebugConsole->Output("error stopping mp3 - %s\n", ErrorText(error));
    }
    Format(command, "close MediaFile%d", g_alias);
    if (uint32_t error = Send(command)) DebugConsole->Output("error closing mp3 - %s\n", ErrorText(error));
    g_alias = 0;
}

void MP3_Quit() { MP3_Stop(); }

// ---- CD ----

void CD_Init()
{
    Cd("close cdaudio");
    Cd("open cdaudio");
}

bool CD_IsPresent()
{
    Cd("open cdaudio");
    Cd("status cdaudio media present");
    return ReplyIs("true");
}

void CD_OpenDoor()
{
    Cd("open cdaudio");
    Cd("set cdaudio door open");
}

void CD_CloseDoor()
{
    Cd("open cdaudio");
    Cd("set cdaudio door closed");
}

int32_t CD_GetTrackCount()
{
    Cd("open cdaudio");
    if (!CD_IsPresent()) return 0;
    Cd("status cdaudio number of tracks");
    return LeadingNumber(g_cdReply);
}

int32_t CD_GetLength()
{
    Cd("open cdaudio");
    return MillisecondsQuery("set cdaudio time format ms wait", "status cdaudio length wait");
}

int32_t CD_GetPosition()
{
    Cd("open cdaudio");
    return MillisecondsQuery("set cdaudio time format milliseconds wait", "status cdaudio position");
}

int32_t CD_GetTrack()
{
    Cd("open cdaudio");
    Cd("set cdaudio time format tmsf wait");
    if (!CD_IsPresent()) return 0;
    Cd("status cdaudio position");
    return Field(0);
}

int32_t CD_GetTrackPosition()
{
    Cd("open cdaudio");
    Cd("set cdaudio time format tmsf wait");
    if (!CD_IsPresent()) return 0;
    Cd("status cdaudio position");
    return (Field(1) * 60 + Field(2)) * 1000;
}

int32_t CD_GetTrackLength(int32_t track)
{
    Cd("open cdaudio");
    if (track < 1 || track > CD_GetTrackCount()) return 0;
    char query[kTextSize];
    Format(query, "status cdaudio length track %d", track);
    return MillisecondsQuery("set cdaudio time format milliseconds wait", query);
}

bool CD_IsPlaying()
{
    Cd("open cdaudio");
    if (!CD_IsPresent()) return false;
    Cd("status cdaudio mode");
    return ReplyIs("playing");
}

bool CD_IsPaused()
{
    Cd("open cdaudio");
    if (!CD_IsPresent()) return false;
    Cd("status cdaudio mode");
    return ReplyIs("paused") || ReplyIs("stopped");
}

void CD_Pause()
{
    if (CD_IsPresent()) Cd("pause cdaudio");
}

void CD_Resume()
{
    if (CD_IsPresent()) Cd("play cdaudio");
}

void CD_Stop()
{
    if (CD_IsPresent()) Cd("stop cdaudio");
}

void CD_Play(int32_t first, int32_t last)
{
    if (!CD_IsPresent()) return;
    Cd("set cdaudio time format tmsf wait");
    if (last < first) return;
    if (first < 1) first = 1;
    char command[kTextSize];
    // "to" names the track after the last one played.
    if (last < CD_GetTrackCount()) Format(command, "play cdaudio from %d to %d", first, last + 1);
    else Format(command, "play cdaudio from %d", first);
    Cd(command);
}

void CD_SetPosition(int32_t milliseconds)
{
    if (!CD_IsPresent()) return;
    Cd("set cdaudio time format milliseconds wait");
    char command[kTextSize];
    Format(command, CD_IsPlaying() ? "play cdaudio from %d" : "seek cdaudio to %d", milliseconds);
    Cd(command);
    Cd("set cdaudio time format tmsf");
}

void CD_SetTrackPosition(int32_t milliseconds)
{
    if (!CD_IsPresent() || CD_GetTrack() <= 0) return;
    char position[kTextSize];
    Format(position, "%d:%d:%d", CD_GetTrack(), milliseconds / 60000, milliseconds % 60000 / 1000);
    Cd("set cdaudio time format tmsf wait");
    char command[kTextSize];
    Format(command, CD_IsPlaying() ? "play cdaudio from %s" : "seek cdaudio to %s", position);
    Cd(command);
    Cd("set cdaudio time format tmsf");
}

std::string MCI_Command(const char* command)
{
    char reply[256] = {};
    std::string sent = command ? command : "";
    if (ConfineOpenedFile(&sent)) Send(sent.c_str(), reply, sizeof reply);
    return reply;
}
