// The time-zone setting and the current time in parts.
#include "Files/Function/Date.h"

namespace {
bool g_utc = false;
} // namespace

bool Date_IsUTC() { return g_utc; }
void Date_SetUTC(bool utc) { g_utc = utc; }

std::tm Date_CurrentTm()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (g_utc) gmtime_r(&now, &parts);
    else localtime_r(&now, &parts);
    return parts;
}
