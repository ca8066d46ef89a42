// The game harness: one run of the real runtime started on a data file (the stand-in,
// or a test's own) with a compiled table (the game's, or a test's own), in temporary
// program and save folders, on a fake clock, stepped frame by frame through the
// program entry. Between frames a test injects input through the headless window and
// reads globals, instance variables and instance lists by name. One harness per process
// at a time: the runtime's state is process-wide.
#pragma once

#include "Files/Code/CodeLink.h"
#include "support/FakeClock.h"
#include "support/ScriptValues.h"
#include "Win32/Entry.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class GameHarness {
public:
    struct Options {
        std::string dataFile;                   // copied into the program folder as data.win,
                                             // with the audiogroup<n>.dat files beside it
        CompiledCodeProvider provider = nullptr; // the compiled table; null: none
        std::vector<std::string> arguments;      // after "-game <data.win>"
        // Files shipped beside the data file, by name and contents (a save.ini that the
        // first start reads).
        std::vector<std::pair<std::string, std::string>> files;
    };

    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts the run: false when start-up failed (the exit code says why).
    bool Start();
    // Steps up to `frames` frames; false when the run ended before.
    bool Step(int frames = 1);
    // From frame `fromFrame` of the run on (counted from 1 as QUORVANE_PACE_FROM counts; 0:
    // from the next), the clock moves `microseconds` before each frame, as a paced display's
    // frames come, so that delta_time is about a frame's length; unpaced (0, the start's) it
    // is the few reads of the clock a frame makes. The program entry's pacing.
    void PaceFrames(int64_t microseconds, int64_t fromFrame = 0) { Entry_PaceFrames(&clock_, microseconds, fromFrame); }
    // Ends the run (the destructor does it too); the exit code.
    int32_t End();

    // Input as a user makes it, delivered by the next frame's message pump.
    void KeyDown(uint8_t vk);
    void KeyUp(uint8_t vk);
    // The system's locale ("ja_JP.UTF-8"), which os_get_language answers from, until End.
    void SetSystemLocale(const std::string& locale);
    // The os_type and os_device the runtime reports, until End (the desktop's 0 and -1).
    void SetReportedSystem(double osType, double osDevice);

    // Reads by name: undefined when the name or the instance is unknown.
    TestValue Global(const std::string& name) const;
    TestValue InstanceVariable(int32_t id, const std::string& name) const;
    // The ids of the active instances of the object (its own, not its children's).
    std::vector<int32_t> Instances(const std::string& objectName) const;
    int32_t Room() const;

    // The builtins the compiled table names that the runtime has not registered.
    std::vector<std::string> UnregisteredBuiltins() const;
    // The last presented frame as RGBA rows (top row first); empty before the graphics
    // device has started.
    std::vector<uint8_t> Screenshot(int* width, int* height) const;

    const std::filesystem::path& ProgramFolder() const { return program_; }
    const std::filesystem::path& SaveRoot() const { return saveRoot_; }
    FakeClock& Clock() { return clock_; }

private:
    Options options_;
    FakeClock clock_{1, true};
    std::filesystem::path root_, program_, saveRoot_;
    std::string oldXdg_, oldLocale_;
    bool hadXdg_ = false;
    bool localeSet_ = false, hadLocale_ = false;
    bool started_ = false;
    bool ended_ = false;
};
