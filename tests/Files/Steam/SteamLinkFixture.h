// The Steam link's tests' fixture: the fake Steam installed, a listener object whose
// Steam asynchronous event records async_load's entries, the program folder beside a fake
// executable, and helpers that start the link and pump it.
#pragma once

#include "Files/Buffer/Buffer.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Runner/Runner.h"
#include "Files/Steam/Function_Steam.h"
#include "Files/Steam/Steam.h"
#include "Files/Support/DataStructures.h"
#include "Host/Steam/Fake/FakeSteam.h"
#include "support/BuiltinFixture.h"
#include "support/FakeClock.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace steam_link_test {

// An entry's value as text: texts quoted, int64 values with an "i", reals as numbers.
inline std::string ValueText(const ScriptValue& value)
{
    switch (ScriptValue_Kind(&value)) {
    case VALUE_STRING: return "'" + std::string(ScriptValue_GetStringText(&value)) + "'";
    case VALUE_INT64: return std::to_string(value.i64) + "i";
    case VALUE_REAL: {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value.real);
        return text;
    }
    default: return "?";
    }
}

// What the listener saw in one Steam event: async_load's entries.
using Seen = std::map<std::string, std::string>;

class SteamLinkTest : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        HTTP_FreeRequests();
        Steam_Reset();
        Host::Steam_SetBackEnd(&fake);
        Host::System_SetClockBackEnd(&clock);
        Platform_SetExecutablePath((root / "prog" / "quorvane").c_str());
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objListener", -1, {datafile::Event{7, 69, 1}})}));
        world.Create(0);
        world.onCall = [this](int, CInstance*, CInstance*) {
            Seen entries;
            if (CDS_Map* map = DS_GetMap(g_AsyncLoadMapId)) {
                map->ForEach([&](DSMapEntry* entry) {
                    entries[ScriptValue_GetStringText(&entry->key)] = ValueText(entry->value);
                    return true;
                });
            }
            seen.push_back(entries);
            if (during) during(g_AsyncLoadMapId);
        };
    }
    void TearDown() override
    {
        Steam_Shutdown();
        Steam_Reset();
        Host::Steam_SetBackEnd(nullptr);
        Host::System_SetClockBackEnd(nullptr);
        Platform_SetExecutablePath(nullptr);
        g_GameHeader.steamAppId = 0;
        HTTP_FreeRequests();
        DS_FreeAll();
        BuiltinFixture::TearDown();
    }

    // Start-up as registration runs it, with the header's app id.
    void Start(int32_t appId = 480)
    {
        g_GameHeader.steamAppId = uint32_t(appId);
        Function_RegisterSteam();
    }
    // Started, with the stats arrived.
    void StartReady()
    {
        Start();
        Step();
        ASSERT_EQ(CallReal("steam_stats_ready"), 1);
        console.text.clear();
        fake.calls.clear();
    }
    // The link's part of a step: its pump, then the event pump.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++) {
            Steam_Process();
            Async_PumpEvents();
        }
    }
    static std::string Of(const Seen& event, const std::string& key)
    {
        auto found = event.find(key);
        return found == event.end() ? "<none>" : found->second;
    }
    // Where each of the lines stands in the log, in order; -1 for a missing one.
    std::vector<size_t> Order(const std::vector<std::string>& lines) const
    {
        std::vector<size_t> at;
        size_t from = 0;
        for (const std::string& line : lines) {
            size_t found = console.text.find(line, from);
            at.push_back(found);
            if (found != std::string::npos) from = found + line.size();
        }
        return at;
    }
    // How often a text was logged.
    int Count(const std::string& part) const
    {
        int count = 0;
        for (size_t at = console.text.find(part); at != std::string::npos; at = console.text.find(part, at + 1)) count++;
        return count;
    }
    bool InOrder(const std::vector<std::string>& lines) const
    {
        for (size_t at : Order(lines))
            if (at == std::string::npos) return false;
        return true;
    }
    std::string AppIdFile() const
    {
        std::ifstream in(root / "prog" / "steam_appid.txt", std::ios::binary);
        if (!in) return "<none>";
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Host::FakeSteam fake;
    FakeClock clock;
    ObjectWorld world;
    std::vector<Seen> seen;
    // Runs inside each Steam event with async_load's map, while it exists.
    std::function<void(int32_t map)> during;
};

} // namespace steam_link_test
