// Date: the constructor with now, UTC and parse, and Date.prototype, whose only working
// method is toISOString. Time values are milliseconds since 1970 in UTC; no time zone is
// applied anywhere.
#include "Files/Javascript/JS_Date.h"

#include "Files/Base/Utf8.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Function/Date.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <string_view>

ZBObjectBase* g_JSDatePrototype = nullptr;

namespace {
// Every exponent and mantissa bit set, the sign clear.
const double kNaN = std::bit_cast<double>(uint64_t(0x7FFFFFFFFFFFFFFF));
constexpr double kMsPerDay = 8.64e7;

bool IsLeap(double year)
{
    return std::fmod(year, 4) == 0 && (std::fmod(year, 100) != 0 || std::fmod(year, 400) == 0);
}

// The days of the year before the month (0 to 11).
double DaysBefore(int month, bool leap)
{
    constexpr double kCommonYear[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return kCommonYear[month] + (leap && month > 1 ? 1 : 0);
}

double DayFromYear(double year)
{
    return 365 * (year - 1970) + std::floor((year - 1969) / 4) - std::floor((year - 1901) / 100) +
           std::floor((year - 1601) / 400);
}

// The calendar year, month (from 0) and day (from 1) of a time value.
void DateFields(double t, double* year, double* month, double* day)
{
    const double days = std::floor(t / kMsPerDay);
    // The estimate is off by a year at most; far out, where a year is below a double's
    // step, it stays as it is.
    double y = std::floor(days / 365.2425) + 1970;
    for (int i = 0; i < 4 && DayFromYear(y) > days; i++) y -= 1;
    for (int i = 0; i < 4 && DayFromYear(y + 1) <= days; i++) y += 1;
    const double d = days - DayFromYear(y);
    const bool leap = IsLeap(y);
    int m = 0;
    while (m < 11 && d >= DaysBefore(m + 1, leap)) m++;
    *year = y;
    *month = m;
    *day = d - DaysBefore(m, leap) + 1;
}

double MakeTime(double hours, double minutes, double seconds, double ms)
{
    if (!std::isfinite(hours) || !std::isfinite(minutes) || !std::isfinite(seconds) || !std::isfinite(ms)) return kNaN;
    return std::floor(hours) * 3600000 + std::floor(minutes) * 60000 + std::floor(seconds) * 1000 + std::floor(ms);
}

double MakeDay(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return kNaN;
    const double m = std::floor(month);
    const double ym = std::floor(year) + std::floor(m / 12);
    double mn = std::fmod(m, 12);
    if (mn < 0) mn += 12;
    return DayFromYear(ym) + DaysBefore(int(mn), IsLeap(ym)) + std::floor(date) - 1;
}

double MakeDate(double day, double time)
{
    if (!std::isfinite(day) || !std::isfinite(time)) return kNaN;
    return day * kMsPerDay + time;
}

double TimeClip(double t)
{
    if (!std::isfinite(t) || std::fabs(t) > 8.64e15) return kNaN;
    return std::floor(t);
}

// The time of the components year, month, then date (1), hours, minutes, seconds and
// milliseconds (0), each given or missing; years 0 to 99 are 1900 to 1999.
double ComponentTime(int32_t argc, const ScriptValue* args, double missingYear, double missingMonth)
{
    double parts[7] = {missingYear, missingMonth, 1, 0, 0, 0, 0};
    for (int32_t i = 0; i < argc && i < 7; i++) parts[i] = Arg_GetReal(args, i);
    if (parts[0] >= 0 && parts[0] <= 99) parts[0] += 1900;
    return TimeClip(MakeDate(MakeDay(parts[0], parts[1], parts[2]), MakeTime(parts[3], parts[4], parts[5], parts[6])));
}

double NowTime() { return double(Date_WallClockSeconds()) * 1000; }

// The fixed-width fields of an ISO text, read code point by code point.
class FieldReader {
public:
    explicit FieldReader(const char* text) : m_at(text) {}
    bool Digits(int count, double* field)
    {
        double value = 0;
        for (int i = 0; i < count; i++) {
            const uint32_t c = Utf8_GetChar(&m_at);
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        *field = value;
        return true;
    }
    bool Char(uint32_t expected) { return Next() == expected; }
    uint32_t Next() { return Utf8_GetChar(&m_at); }
    // The next code point, left unread.
    uint32_t Peek() const
    {
        const char* at = m_at;
        return Utf8_GetChar(&at);
    }

private:
    const char* m_at;
};

// The offset part: a sign, hours and optionally ":" and minutes, digits that fail
// counting as 0; anything else is no offset.
double ReadOffset(FieldReader& reader)
{
    const uint32_t sign = reader.Next();
    if (sign != '+' && sign != '-') return 0;
    double hours = 0, minutes = 0;
    if (!reader.Digits(2, &hours)) hours = 0;
    else if (reader.Char(':') && !reader.Digits(2, &minutes)) minutes = 0;
    const double offset = MakeTime(hours, minutes, 0, 0);
    return sign == '-' ? -offset : offset;
}

double TimeFromFields(const double fields[7], double offset)
{
    return MakeDate(MakeDay(fields[0], fields[1] - 1, fields[2]),
                    MakeTime(fields[3], fields[4], fields[5], fields[6])) -
           offset;
}

void CreateDateObject(ScriptValue* out, double time)
{
    JS_NewPlainObject(out);
    ZBObjectBase* date = out->obj;
    date->m_className = "Date";
    date->m_prototype = g_JSDatePrototype;
    if (g_JSDatePrototype) GC_WriteBarrier(date, g_JSDatePrototype);
    date->AddRealProperty("[[PrimitiveValue]]", time, 0);
}

void Date_Construct(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    double time;
    if (argc == 0) time = NowTime();
    else if (argc == 1 && ScriptValue_Kind(&args[0]) == VALUE_STRING) time = JS_DateParse(Arg_GetString(args, 0));
    else if (argc == 1) time = Arg_GetReal(args, 0);
    else time = ComponentTime(argc, args, 0, 0);
    if (JS_Unwinding()) time = 0;
    ScriptValue date;
    CreateDateObject(&date, time);
    JS_SetResult(result, date);
}

// Date(...) without new: the object's text, which its unimplemented toString refuses.
void Date_CallAsFunction(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)
{
    ScriptValue date = JS_Value(VALUE_UNDEFINED), text = JS_Value(VALUE_UNSET);
    Date_Construct(&date, self, other, argc, args);
    if (JS_ToString(&text, &date) == 0) JS_SetResult(result, text);
    else ScriptValue_Release(&text);
    ScriptValue_Release(&date);
}

void Date_now(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    JS_SetResult(result, JS_RealValue(NowTime()));
}

void Date_UTC(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    JS_SetResult(result, JS_RealValue(ComponentTime(argc, args, 0, 0)));
}

void Date_parse(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    JS_SetResult(result, JS_RealValue(JS_DateParse(argc > 0 ? Arg_GetString(args, 0) : "")));
}

void Date_toISOString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = JS_ThisObject(self);
    ScriptValue primitive = JS_Value(VALUE_UNSET);
    if (object) JS_GetPropertyFromClass(object, &primitive, "[[PrimitiveValue]]");
    if (ScriptValue_Kind(&primitive) == VALUE_UNSET) return JS_ThrowRangeError("NoMessage");
    const double t = ScriptValue_ToReal(&primitive);
    ScriptValue_Release(&primitive);
    char text[1024];
    JS_FormatISOTime(text, sizeof text, t);
    ScriptValue_AssignString(result, text);
}

// Date.prototype's methods in their order; all but toISOString are not implemented.
constexpr const char* kMethodNames[] = {
    "toString",          "toDateString",       "toTimeString",       "toLocaleString",     "toLocaleDateString",
    "toLocaleTimeString", "valueOf",           "getTime",            "getFullYear",        "getUTCFullYear",
    "getMonth",          "getUTCMonth",        "getDate",            "getUTCDate",         "getDay",
    "getUTCDay",         "getHours",           "getUTCHours",        "getMinutes",         "getUTCMinutes",
    "getSeconds",        "getUTCSeconds",      "getMilliseconds",    "getUTCMilliseconds", "getTimezoneOffset",
    "setTime",           "setMilliseconds",    "setUTCMilliseconds", "setSeconds",         "setUTCSeconds",
    "setMinutes",        "setUTCMinutes",      "setHours",           "setUTCHours",        "setDate",
    "setUTCDate",        "setMonth",           "setUTCMonth",        "setFullYear",        "setUTCFullYear",
    "toUTCString",       "toISOString",        "toJSON",
};

constexpr JS_MethodEntry kConstructorMethods[] = {
    {"now", Date_now, 0, 0},
    {"UTC", Date_UTC, 7, 0},
    {"parse", Date_parse, 0, 0},
};
} // namespace

void JS_FormatISOTime(char* out, size_t size, double t)
{
    double year, month, day;
    DateFields(t, &year, &month, &day);
    std::snprintf(out, size, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", Real_TruncInt32(year), Real_TruncInt32(month + 1),
                  Real_TruncInt32(day), Real_TruncInt32(std::fmod(std::floor(t / 3600000), 24)),
                  Real_TruncInt32(std::fmod(std::floor(t / 60000), 60)),
                  Real_TruncInt32(std::fmod(std::floor(t / 1000), 60)), Real_TruncInt32(std::fmod(t, 1000)));
}

double JS_DateParse(const char* text)
{
    // year, month (from 1), day, hours, minutes, seconds, milliseconds
    double fields[7] = {1970, 1, 1, 0, 0, 0, 0};
    FieldReader reader(text ? text : "");
    if (!reader.Digits(4, &fields[0]) || !reader.Char('-') || !reader.Digits(2, &fields[1]) || !reader.Char('-'))
        return TimeFromFields(fields, 0);
    if (!reader.Digits(2, &fields[2]) || !reader.Char('T') || !reader.Digits(2, &fields[3]) || !reader.Char(':') ||
        !reader.Digits(2, &fields[4]))
        return TimeFromFields(fields, 0);
    if (reader.Peek() == ':') {
        reader.Next();
        if (!reader.Digits(2, &fields[5]) || !reader.Char('.') || !reader.Digits(3, &fields[6]))
            return TimeFromFields(fields, 0);
    }
    return TimeFromFields(fields, ReadOffset(reader));
}

void JS_InitDateClass()
{
    ZBObjectBase* prototype = JS_NewClassObject("Date");
    g_JSDatePrototype = prototype;
    for (const char* name : kMethodNames)
        JS_AddMethod(prototype, name, std::string_view(name) == "toISOString" ? Date_toISOString : Global_Unimplemented,
                     0, JS_METHOD_ATTRIBUTES);
    ScriptValue constructor;
    CScriptRef* function = JS_NewConstructor(&constructor, Date_CallAsFunction, 7, prototype, JS_METHOD_ATTRIBUTES);
    function->m_construct = Date_Construct;
    JS_AddMethods(function, kConstructorMethods);
    prototype->AddValueProperty("constructor", &constructor, 0);
    if (g_pGlobal) g_pGlobal->AddValueProperty("Date", &constructor, 0);
    ContextStack_Pop();
}
