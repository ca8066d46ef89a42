// A media back end the test scripts: it keeps every command text in order, answers
// from a table of replies (empty for the rest) and fails the commands it is told to.
// Installed while alive.
#pragma once

#include "Host/Media/Media.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

class ScriptedMedia final : public Host::IMedia {
public:
    static constexpr uint32_t kFailure = 263;

    ScriptedMedia() { Host::Media_SetBackEnd(this); }
    ~ScriptedMedia() override { Host::Media_SetBackEnd(nullptr); }

    uint32_t SendString(const char* command, char* reply, uint32_t replySize) override
    {
        commands.emplace_back(command);
        auto found = replies.find(command);
        if (reply && replySize) std::snprintf(reply, replySize, "%s", found != replies.end() ? found->second.c_str() : "");
        return failing.count(command) ? kFailure : 0;
    }
    bool GetErrorString(uint32_t code, char* text, uint32_t size) override
    {
        std::snprintf(text, size, "media error %u", code);
        return true;
    }

    // A ten-track disc playing track 4 at 1:15.
    void InsertDisc()
    {
        replies["status cdaudio media present"] = "true";
        replies["status cdaudio number of tracks"] = "10";
        replies["status cdaudio mode"] = "playing";
        replies["status cdaudio position"] = "04:01:15:20";
    }
    // Every file the player may have open answers that it plays, so that a stop closes it.
    void AllPlaying()
    {
        for (int n = 0; n <= 3; n++) replies["status MediaFile" + std::to_string(n) + " mode"] = "playing";
    }
    // The commands since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(commands);
        return taken;
    }

    std::vector<std::string> commands;
    std::map<std::string, std::string> replies;
    std::set<std::string> failing;
};
