// The debugger link's bounded message queue.
#include "Files/Debug/DebugLink.h"

#include <cstdarg>
#include <cstdio>
#include <deque>

bool Debug_Quiet = false;

namespace {
std::deque<DebugMessage> g_messages;
}

void Debug_AddMessage(int32_t category, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (g_messages.size() >= DEBUG_MESSAGE_LIMIT) g_messages.pop_front();
    g_messages.push_back({category, text});
}

std::vector<DebugMessage> Debug_TakeMessages()
{
    std::vector<DebugMessage> taken(g_messages.begin(), g_messages.end());
    g_messages.clear();
    return taken;
}
