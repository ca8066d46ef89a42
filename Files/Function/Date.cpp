// The date builtins: a date value counts days since 1899-12-30 00:00 UTC; the time-zone
// setting decides how it maps to and from calendar parts.
#include "Files/Function/Date.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace {

// False maps date parts through the local zone, true through UTC. The stored date values never
// change with it, only their reading as calendar parts and back. The increments ignore it.
bool g_utc = false;
// Null means the system's clock. Date_WallClockSeconds tests it on each call, so a replacement
// takes effect at once.
int64_t (*g_wallClock)() = nullptr;

constexpr double kSecondsPerDay = 86400;
// Day number of the Unix epoch, so 25569.5 is noon UTC on 1970-01-01. Subtracting it before
// scaling turns a date value into Unix time.
constexpr double kUnixEpochDay = 25569; // 1970-01-01

// Half a second into its second, so that truncation gives the second back.
double FromSeconds(int64_t seconds) { return (double(seconds) + 0.5) / kSecondsPerDay + kUnixEpochDay; }

// False for a value whose seconds do not fit 64 bits.
bool ToSeconds(double date, int64_t* seconds)
{
    // Truncation drops the half second that FromSeconds adds. Second 10 is stored as 10.5 / 86400
    // days past the epoch, and even if rounding brings it back as 10.4999, it still gives 10.
    // Without the half, 9.9999 would become 9.
    const double s = std::trunc((date - kUnixEpochDay) * kSecondsPerDay);
    // The bounds sit just inside the int64_t range, about 9.22e18, because casting a double
    // outside it is undefined. The test is written as a negation so that NaN, which fails both
    // comparisons, is refused too.
    if (!(s >= -9.2e18 && s <= 9.2e18)) return false;
    *seconds = int64_t(s);
    return true;
}

// The C library's conversions, limited to 1970 and later as the date builtins promise.
bool SecondsToParts(int64_t seconds, bool utc, std::tm* parts)
{
    // Tested before the conversion because the C library itself would accept negative times.
    if (seconds < 0) return false;
    const std::time_t t = std::time_t(seconds);
    // The _r forms fill the caller's struct instead of a shared static one. They return null when
    // the year does not fit the tm field, which callers see as false.
    return utc ? gmtime_r(&t, parts) != nullptr : localtime_r(&t, parts) != nullptr;
}

bool DateToParts(double date, bool utc, std::tm* parts)
{
    int64_t seconds;
    return ToSeconds(date, &seconds) && SecondsToParts(seconds, utc, parts);
}

// -1 for a time before 1970 or one that cannot be represented.
int64_t PartsToSeconds(std::tm* parts, bool utc)
{
    // Both calls also normalise fields outside their usual range, which Create and Increment rely
    // on: 32 January becomes 1 February.
    const std::time_t t = utc ? timegm(parts) : mktime(parts);
    return t < 0 ? -1 : int64_t(t);
}

// Every fourth year, except centuries not divisible by 400: 2000 is a leap year, 2100 is not.
bool IsLeap(int32_t year) { return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0); }

int32_t DaysInMonth(int32_t year, int32_t month)
{
    // Entry 0 pads the table so that months index it from 1.
    static const int32_t kLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero days for an impossible month keeps the index inside the table.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : kLengths[month];
}

int64_t SecondsIntoYear(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    if (year < 0) return 0;
    // The day is taken as given and may be one past the month's end, since YearSeconds passes the
    // day plus its offset.
    int64_t days = day;
    for (int32_t m = 1; m < month; m++) days += DaysInMonth(year, m);
    // Day 1 is the start of the year, so one day is taken off at the end. 1 February at midnight
    // has days = 1 + 31 = 32, giving 32 * 86400 - 86400 = 2678400 seconds. The 64-bit casts keep
    // the products from overflowing.
    return second + 60 * int64_t(minute) + 3600 * int64_t(hour) + 86400 * days - 86400;
}

// Seconds into the year of the date's parts; dayOffset 1 counts days from 1.
bool YearSeconds(double date, int32_t dayOffset, int64_t* seconds)
{
    std::tm p{};
    // On failure the output is left unset, so callers must test the return value before reading
    // it.
    if (!DateToParts(date, g_utc, &p)) return false;
    *seconds = SecondsIntoYear(p.tm_year + 1900, p.tm_mon + 1, p.tm_mday + dayOffset, p.tm_hour, p.tm_min, p.tm_sec);
    return true;
}

bool ValidDate(int32_t year, int32_t month, int32_t day)
{
    // The month is checked before the day, whose limit depends on it. 29 February passes in 2024
    // and fails in 2023.
    return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool ValidTime(int32_t hour, int32_t minute, int32_t second)
{
    // Second 60 is refused, so leap seconds do not count as valid.
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// A field moved by a count that leaves the int range cannot be converted.
bool AddToField(int* field, int64_t amount)
{
    // Added in 64 bits, since the sum of two large ints could overflow before the range test. A
    // refused move leaves the field as it was.
    const int64_t moved = *field + amount;
    if (moved < INT32_MIN || moved > INT32_MAX) return false;
    *field = int(moved);
    return true;
}

// Parts outside their usual range are carried over rather than refused: month 13 becomes January
// of the next year and day 0 the last day of the month before. Scripts that want strict checking
// have the date_valid builtins.
double Create(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    std::tm parts{};
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value asks mktime to work out whether daylight saving applies. The zero from the
    // initialiser would state that it does not, shifting summer times by the saving.
    parts.tm_isdst = -1;
    // tm counts years from 1900 and months from 0. The subtraction is done in 64 bits so that a
    // year near INT32_MIN cannot wrap.
    const bool fits = AddToField(&parts.tm_year, int64_t(year) - 1900) && AddToField(&parts.tm_mon, int64_t(month) - 1);
    const int64_t seconds = fits ? PartsToSeconds(&parts, g_utc) : -1;
    // Reached by a year that does not fit as well as by a time before the epoch. In a local zone
    // ahead of UTC, midnight on 1 January 1970 is already before it.
    if (seconds < 0) Error_Raise("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    return FromSeconds(seconds);
}

// The user's default locale for the text builtins, made once; formatting with it leaves
// the process locale alone while other threads run.
locale_t UserLocale()
{
    static locale_t locale = [] {
        // newlocale returns null when the requested locale cannot be made, and the "C" locale
        // takes its place. The object is kept for the life of the process.
        locale_t made = newlocale(LC_ALL_MASK, "", locale_t(0));
        return made ? made : newlocale(LC_ALL_MASK, "C", locale_t(0));
    }();
    return locale;
}

// NaN is neither above nor equal to zero, so it gives -1.
int32_t Sign(double difference) { return difference > 0 ? 1 : (difference == 0 ? 0 : -1); }

// The sign is kept: 1.25 gives 0.25 and -1.25 gives -0.25.
double Fraction(double date)
{
    double whole;
    return std::modf(date, &whole);
}

// The instance and count parameters stay unnamed because no date builtin uses them. Each reads its
// arguments by fixed index, so the count in kDateBuiltins must cover the highest index read.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)

BUILTIN(date_current_datetime) { ScriptValue_SetReal(result, FromSeconds(Date_WallClockSeconds())); }

BUILTIN(date_create_datetime)
{
    ScriptValue_SetReal(result, Create(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                       Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}

BUILTIN(date_create_date)
{
    ScriptValue_SetReal(result, Create(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), 0, 0, 0));
}

// A time alone is the fraction of a day it makes; it has no date to convert.
BUILTIN(date_create_time)
{
    // Worked out in doubles, so large hour counts do not overflow, and nothing is range checked.
    // 12, 0, 0 gives 43200 / 86400 = 0.5, and 36 hours gives 1.5.
    const double seconds =
        3600.0 * Arg_GetInt32(args, 0) + 60.0 * Arg_GetInt32(args, 1) + double(Arg_GetInt32(args, 2));
    ScriptValue_SetReal(result, seconds / kSecondsPerDay);
}

BUILTIN(date_valid_datetime)
{
    // The time arguments are read only once the date has passed.
    const bool valid = ValidDate(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)) &&
                       ValidTime(Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5));
    ScriptValue_SetReal(result, valid ? 1 : 0);
}

BUILTIN(date_valid_date)
{
    ScriptValue_SetReal(result, ValidDate(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)) ? 1 : 0);
}

BUILTIN(date_valid_time)
{
    ScriptValue_SetReal(result, ValidTime(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)) ? 1 : 0);
}

// The increments always work in UTC parts, whatever the setting.
template <int std::tm::*field, int scale>
void Increment(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    // An added count lands in one field and timegm carries it onward. 31 January 2023 plus one
    // month becomes 31 February, which normalises to 3 March. In UTC an added day is always 86400
    // seconds, with no daylight saving to shift the hour.
    std::tm parts{};
    if (!DateToParts(Arg_GetReal(args, 0), true, &parts)) return ScriptValue_SetReal(result, -1);
    const bool fits = AddToField(&(parts.*field), int64_t(Arg_GetInt32(args, 1)) * scale);
    ScriptValue_SetReal(result, FromSeconds(fits ? PartsToSeconds(&parts, true) : -1));
}

// The offset undoes tm's own bases, 1900 for the year and 1 for the month. It is not applied to
// the -1 that marks a date with no parts.
template <int std::tm::*field, int offset>
void Part(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    std::tm parts{};
    ScriptValue_SetReal(result, DateToParts(Arg_GetReal(args, 0), g_utc, &parts) ? parts.*field + offset : -1);
}

// Seconds into the year divided by `unit`; dayOffset as YearSeconds.
template <int32_t dayOffset, int64_t unit, int32_t weeks, int32_t failure>
void YearPart(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    int64_t seconds;
    if (!YearSeconds(Arg_GetReal(args, 0), dayOffset, &seconds)) return ScriptValue_SetReal(result, failure);
    // With dayOffset 1 the first of January starts at 86400 seconds, so dividing by 86400 gives
    // day 1; with offset 0, hours, minutes and seconds count from 0. Weeks divide the day number
    // by 7 again: 1 to 6 January give 0 and 7 January gives 1.
    const int64_t value = seconds / unit;
    ScriptValue_SetReal(result, double(weeks ? value / 7 : value));
}

// Days in the unit (year, month, week) or units in a day (day and shorter).
struct SpanUnit {
    double factor;
    bool unitsOfDays;
};
// The values index kSpanUnits, so both lists must keep the same order.
enum SpanKind { SPAN_YEAR, SPAN_MONTH, SPAN_WEEK, SPAN_DAY, SPAN_HOUR, SPAN_MINUTE, SPAN_SECOND };
constexpr SpanUnit kSpanUnits[] = {{365.25, true}, {30.4375, true}, {7.0, true},     {1.0, false},
                                   {24.0, false},  {1440.0, false}, {86400.0, false}};

template <SpanKind kind>
void Span(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    constexpr SpanUnit unit = kSpanUnits[kind];
    // The absolute difference makes the order of the arguments irrelevant. Fractions are kept:
    // 10.5 days are 1.5 weeks or 252 hours.
    const double days = std::fabs(Arg_GetReal(args, 0) - Arg_GetReal(args, 1));
    ScriptValue_SetReal(result, unit.unitsOfDays ? days / unit.factor : days * unit.factor);
}

BUILTIN(date_compare_datetime) { ScriptValue_SetReal(result, Sign(Arg_GetReal(args, 0) - Arg_GetReal(args, 1))); }

BUILTIN(date_compare_date)
{
    // Whole day numbers change at midnight UTC, whatever the time-zone setting, because the date
    // value is never broken into parts.
    const int32_t a = Real_TruncInt32(Arg_GetReal(args, 0)), b = Real_TruncInt32(Arg_GetReal(args, 1));
    ScriptValue_SetReal(result, a == b ? 0 : (a > b ? 1 : -1));
}

BUILTIN(date_compare_time)
{
    ScriptValue_SetReal(result, Sign(Fraction(Arg_GetReal(args, 0)) - Fraction(Arg_GetReal(args, 1))));
}

BUILTIN(date_date_of) { ScriptValue_SetReal(result, Real_TruncInt32(Arg_GetReal(args, 0))); }

// The fraction counts from midnight UTC, not local midnight: 45000.75 gives 0.75.
BUILTIN(date_time_of) { ScriptValue_SetReal(result, Fraction(Arg_GetReal(args, 0))); }

template <char conversion>
void Text(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    std::tm parts{};
    if (!DateToParts(Arg_GetReal(args, 0), g_utc, &parts)) return ScriptValue_AssignString(result, "invalid time");
    const char format[3] = {'%', conversion, 0};
    char text[1024];
    // strftime_l returns 0 when the text does not fit, and the buffer's contents are then
    // unspecified, so it is made an empty string.
    if (strftime_l(text, sizeof text, format, &parts, UserLocale()) == 0) text[0] = 0;
    ScriptValue_AssignString(result, text);
}

BUILTIN(date_days_in_month)
{
    std::tm p{};
    const bool ok = DateToParts(Arg_GetReal(args, 0), g_utc, &p);
    ScriptValue_SetReal(result, ok ? DaysInMonth(p.tm_year + 1900, p.tm_mon + 1) : 0);
}

BUILTIN(date_days_in_year)
{
    std::tm p{};
    const bool ok = DateToParts(Arg_GetReal(args, 0), g_utc, &p);
    // A date without parts answers 365, where date_days_in_month answers 0.
    ScriptValue_SetReal(result, ok && IsLeap(p.tm_year + 1900) ? 366 : 365);
}

BUILTIN(date_leap_year)
{
    std::tm p{};
    const bool ok = DateToParts(Arg_GetReal(args, 0), g_utc, &p);
    ScriptValue_SetReal(result, ok && IsLeap(p.tm_year + 1900) ? 1 : 0);
}

BUILTIN(date_is_today)
{
    std::tm p{};
    const bool ok = DateToParts(Arg_GetReal(args, 0), g_utc, &p);
    const std::tm now = Date_CurrentTm();
    // Both sides are broken down under the same setting, so the day changes at local or UTC
    // midnight accordingly. The year and the day of the year settle the match.
    const bool today = ok && p.tm_year == now.tm_year && p.tm_mon == now.tm_mon && p.tm_yday == now.tm_yday;
    ScriptValue_SetReal(result, today ? 1 : 0);
}

BUILTIN(date_set_timezone)
{
    g_utc = Arg_GetInt32(args, 0) != 0;
    ScriptValue_SetReal(result, 0);
}

BUILTIN(date_get_timezone) { ScriptValue_SetReal(result, g_utc ? 1 : 0); }

#undef BUILTIN

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

using std::tm;

// Several names share one function: the three current-time names all return the full date and
// time. The template arguments carry what differs, such as tm's base for Part or the day offset,
// unit, weeks flag and failure result for YearPart.
const Registration kDateBuiltins[] = {
    {"date_current_datetime", F_date_current_datetime, 0},
    {"date_current_date", F_date_current_datetime, 0},
    {"date_current_time", F_date_current_datetime, 0},
    {"date_create_datetime", F_date_create_datetime, 6},
    {"date_create_date", F_date_create_date, 3},
    {"date_create_time", F_date_create_time, 3},
    {"date_valid_datetime", F_date_valid_datetime, 6},
    {"date_valid_date", F_date_valid_date, 3},
    {"date_valid_time", F_date_valid_time, 3},
    {"date_inc_year", Increment<&tm::tm_year, 1>, 2},
    {"date_inc_month", Increment<&tm::tm_mon, 1>, 2},
    {"date_inc_week", Increment<&tm::tm_mday, 7>, 2},
    {"date_inc_day", Increment<&tm::tm_mday, 1>, 2},
    {"date_inc_hour", Increment<&tm::tm_hour, 1>, 2},
    {"date_inc_minute", Increment<&tm::tm_min, 1>, 2},
    {"date_inc_second", Increment<&tm::tm_sec, 1>, 2},
    {"date_get_year", Part<&tm::tm_year, 1900>, 1},
    {"date_get_month", Part<&tm::tm_mon, 1>, 1},
    {"date_get_week", YearPart<1, 86400, 1, -1>, 1},
    {"date_get_day", Part<&tm::tm_mday, 0>, 1},
    {"date_get_hour", Part<&tm::tm_hour, 0>, 1},
    {"date_get_minute", Part<&tm::tm_min, 0>, 1},
    {"date_get_second", Part<&tm::tm_sec, 0>, 1},
    {"date_get_weekday", Part<&tm::tm_wday, 0>, 1},
    {"date_get_day_of_year", YearPart<1, 86400, 0, 0>, 1},
    {"date_get_hour_of_year", YearPart<0, 3600, 0, 0>, 1},
    {"date_get_minute_of_year", YearPart<0, 60, 0, 0>, 1},
    {"date_get_second_of_year", YearPart<0, 1, 0, 0>, 1},
    {"date_year_span", Span<SPAN_YEAR>, 2},
    {"date_month_span", Span<SPAN_MONTH>, 2},
    {"date_week_span", Span<SPAN_WEEK>, 2},
    {"date_day_span", Span<SPAN_DAY>, 2},
    {"date_hour_span", Span<SPAN_HOUR>, 2},
    {"date_minute_span", Span<SPAN_MINUTE>, 2},
    {"date_second_span", Span<SPAN_SECOND>, 2},
    {"date_compare_datetime", F_date_compare_datetime, 2},
    {"date_compare_date", F_date_compare_date, 2},
    {"date_compare_time", F_date_compare_time, 2},
    {"date_date_of", F_date_date_of, 1},
    {"date_time_of", F_date_time_of, 1},
    {"date_datetime_string", Text<'c'>, 1},
    {"date_date_string", Text<'x'>, 1},
    {"date_time_string", Text<'X'>, 1},
    {"date_days_in_month", F_date_days_in_month, 1},
    {"date_days_in_year", F_date_days_in_year, 1},
    {"date_leap_year", F_date_leap_year, 1},
    {"date_is_today", F_date_is_today, 1},
    {"date_set_timezone", F_date_set_timezone, 1},
    {"date_get_timezone", F_date_get_timezone, 0},
};

} // namespace

int64_t Date_WallClockSeconds() { return g_wallClock ? g_wallClock() : int64_t(std::time(nullptr)); }
void Date_SetWallClock(int64_t (*clock)()) { g_wallClock = clock; }

bool Date_IsUTC() { return g_utc; }
void Date_SetUTC(bool utc) { g_utc = utc; }

std::tm Date_CurrentTm()
{
    const std::time_t now = std::time_t(Date_WallClockSeconds());
    std::tm parts{};
    if (g_utc) gmtime_r(&now, &parts);
    else localtime_r(&now, &parts);
    return parts;
}

void Function_RegisterDate()
{
    for (const Registration& r : kDateBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
