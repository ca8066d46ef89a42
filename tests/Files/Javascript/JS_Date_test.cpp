// Date: construction from components, texts and the wall clock, parse, UTC, toISOString
// and the unimplemented methods; the day arithmetic against the C library's.
#include "Files/Javascript/JS_Date.h"

#include "Files/Function/Date.h"
#include "support/JSCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Checks Date by calling it the way a script would, through its constructor and methods, and then
// compares the underlying day arithmetic with the C library. Most cases build a date or a time
// value with the fixture's helpers and compare either milliseconds since 1970 or the ISO text. The
// wall clock is shared state: a test may replace it with this fixed one, and the fixture's
// TearDown removes it again. The last test needs no runtime and calls the parse and format
// functions directly.
int64_t FixedClock() { return 1700000000; }

class JSDateTest : public JSCallsTest {
protected:
    // Runs even when a test stops at a failed ASSERT, so a fixed clock cannot leak into later
    // tests.
    void TearDown() override
    {
        Date_SetWallClock(nullptr);
        JSCallsTest::TearDown();
    }
    // The first argument is the object on which the method is looked up, the last one the this it
    // runs with; here both are the date.
    static std::string ISO(const TestValue& date) { return Text(Call(date, "toISOString", date)); }
    // The number of parts matters as much as their values, because it becomes the argument count
    // and a part left out takes its default.
    static std::string Made(std::vector<double> parts)
    {
        std::vector<TestValue> args;
        for (double v : parts) args.push_back(Real(v));
        return ISO(Construct("Date", args));
    }
    static double UTC(std::vector<double> parts)
    {
        std::vector<TestValue> args;
        for (double v : parts) args.push_back(Real(v));
        return CallOn("Date", "UTC", args).real;
    }
    static double Parse(const char* text) { return CallOn("Date", "parse", {Str(text)}).real; }
};

TEST_F(JSDateTest, ComponentsGiveTheirUtcText)
{
    struct Case {
        std::vector<double> parts;
        const char* iso;
    };
    // Months count from 0 and carry into the year: month 12 of 2020 is January 2021, and month -1
    // is December 2019. Year 99 means 1999, and a missing day is 1.
    for (const Case& c : {
             Case{{2020, 0, 1}, "2020-01-01T00:00:00.000Z"},
             Case{{99, 0}, "1999-01-01T00:00:00.000Z"},
             Case{{2020, 12, 1}, "2021-01-01T00:00:00.000Z"},
             Case{{2020, 1, 29}, "2020-02-29T00:00:00.000Z"},
             Case{{2020, 2, 1}, "2020-03-01T00:00:00.000Z"},
             Case{{2019, 10, 1}, "2019-11-01T00:00:00.000Z"},
             Case{{2020, -1, 1}, "2019-12-01T00:00:00.000Z"},
             Case{{2020, 2, 4, 5, 6, 7, 89}, "2020-03-04T05:06:07.089Z"},
         })
        EXPECT_EQ(Made(c.parts), c.iso);
    EXPECT_EQ(Thrown(), "");
    // With no arguments the date is 1 January 1900, which lies 25567 days before 1970: 25567 *
    // 86400000 = 2208988800000.
    EXPECT_EQ(UTC({}), -2208988800000.0);
    EXPECT_EQ(ISO(Construct("Date", {Str("2020-03-04T05:06:07.089Z")})), "2020-03-04T05:06:07.089Z");
    // A single number is a time in milliseconds, not a year, so 0 is the start of 1970.
    EXPECT_EQ(ISO(Construct("Date", {Real(0)})), "1970-01-01T00:00:00.000Z");
    // Far out of range, the fields are whatever the arithmetic gives, and it ends.
    Construct("Date", {Real(1e300)});
    // Nothing is compared for the huge number or for NaN; the calls only have to return.
    ISO(Construct("Date", {Real(1e300)}));
    ISO(Construct("Date", {Real(std::nan(""))}));
}

TEST_F(JSDateTest, ParseReadsFieldsAsFarAsTheyMatch)
{
    const double full = UTC({2020, 2, 4, 5, 6, 7, 89});
    EXPECT_EQ(Parse("2020-03-04T05:06:07.089Z"), full);
    // An offset is subtracted to reach UTC: at +01:00 the local clock is an hour ahead, so the
    // time is 3600000 ms earlier. At -01:30 it is 90 minutes, or 5400000 ms, later.
    EXPECT_EQ(Parse("2020-03-04T05:06:07.089+01:00"), full - 3600000);
    EXPECT_EQ(Parse("2020-03-04T05:06:07.089-01:30"), full + 5400000);
    // Without the colon only the hours of the offset are read, so the 30 minutes are ignored.
    EXPECT_EQ(Parse("2020-03-04T05:06:07.089-0130"), full + 3600000);
    EXPECT_EQ(Parse("2020-03"), UTC({2020, 2, 1}));
    EXPECT_EQ(Parse("2020-03-04T05:06"), UTC({2020, 2, 4, 5, 6}));
    // Seconds without milliseconds end the reading before any offset.
    EXPECT_EQ(Parse("2020-03-04T05:06:07+01:00"), UTC({2020, 2, 4, 5, 6, 7}));
    // A text with no readable field gives 0 and not NaN, so it cannot be told from the start of
    // 1970.
    EXPECT_EQ(Parse("hello"), 0);
    EXPECT_EQ(Parse(""), 0);
}

TEST_F(JSDateTest, NowReadsTheWallClockInWholeSeconds)
{
    Date_SetWallClock(FixedClock);
    // The clock counts seconds and Date milliseconds: 1700000000 * 1000, with the last three
    // digits zero.
    EXPECT_EQ(CallOn("Date", "now").real, 1700000000000.0);
    EXPECT_EQ(ISO(Construct("Date")), "2023-11-14T22:13:20.000Z");
    // The date builtins read the same clock.
    Date_SetUTC(true);
    // tm_year counts from 1900, so 2023 is stored as 123.
    EXPECT_EQ(Date_CurrentTm().tm_year, 2023 - 1900);
    Date_SetUTC(false);
}

TEST_F(JSDateTest, UnimplementedMethodsAndForeignObjectsThrow)
{
    const TestValue date = Construct("Date");
    Call(date, "getTime", date);
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    const TestValue constructor = Lookup("Date");
    TestValue result;
    // Calls the constructor as a plain function, without new, which is refused like an
    // unimplemented method.
    JS_CallIfFunctionObject(constructor.obj, &result, &constructor, 0, nullptr);
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
    const TestValue plain = PlainObject();
    // The method comes from the date but runs on a plain object, which holds no time to format.
    Call(date, "toISOString", plain);
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    EXPECT_EQ(Get(Get(date, "toJSON"), "length").real, 0);
    EXPECT_EQ(Get(constructor, "length").real, 7);
    EXPECT_EQ(Get(Get(constructor, "UTC"), "length").real, 7);
}

// Every day of the years 1600 to 2400: parsing its text gives the C library's time, and
// that time's text is the day's.
TEST(JSDateArithmetic, EveryDayMatchesTimegm)
{
    std::tm day{};
    day.tm_year = 1600 - 1900;
    day.tm_mday = 1;
    // The condition refills day from t on each round, so the body always sees the fields of the
    // current day. A step of 86400 seconds is exactly one day because timegm and gmtime_r work in
    // UTC. The range takes in century years without a leap day, such as 1700 and 1900, and the
    // leap years 1600, 2000 and 2400.
    for (std::time_t t = timegm(&day); gmtime_r(&t, &day)->tm_year < 2401 - 1900; t += 86400) {
        char text[64], iso[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00.000Z", day.tm_year + 1900, day.tm_mon + 1,
                      day.tm_mday);
        // ASSERT stops at the first wrong day; an error in the arithmetic could otherwise report
        // some 292000 of them.
        ASSERT_EQ(JS_DateParse(text), double(t) * 1000) << text;
        JS_FormatISOTime(iso, sizeof iso, double(t) * 1000);
        ASSERT_STREQ(iso, text);
    }
}

} // namespace
