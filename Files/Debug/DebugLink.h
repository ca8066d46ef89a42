// The debugger link's message queue: event messages wait here for a debugger. The link
// itself is never connected in this program, so the queue is bounded and the oldest
// messages make way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DebugMessage {
    int32_t category;
    std::string text;
};

constexpr size_t DEBUG_MESSAGE_LIMIT = 4096;

// While set, no debugger messages are queued.
extern bool Debug_Quiet;

void Debug_AddMessage(int32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The pending messages, oldest first; the queue is emptied.
std::vector<DebugMessage> Debug_TakeMessages();
