// The date builtins in UTC, one local case under a fixed time zone, and the values
// before 1970, near 1970 and past the 64-bit seconds.
#include "Files/Function/Date.h"

#include "Files/Code/Function.h"

#include "support/BuiltinCalls.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace date_test {

// Runs the date builtins by name from a registry that holds only what SetUp registers. The zone
// setting is process-wide, so SetUp selects UTC and TearDown returns to local time; a test that
// needs local time switches by itself.
class DateBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        Function_FreeAll();
        Function_RegisterDate();
        Date_SetUTC(true);
    }
    void TearDown() override
    {
        Date_SetUTC(false);
        Function_FreeAll();
    }

    // Uses EXPECT because ASSERT works only in functions returning void. After a wrong kind the
    // call still returns the real field, so a second failure may follow from the first.
    double Number(const char* name, std::vector<TestValue> args)
    {
        TestValue result = CallBuiltin(name, std::move(args));
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_REAL) << name;
        return result.real;
    }
    // Goes through the builtin itself, so tests that compare two results of Date depend on the
    // literal day numbers checked elsewhere.
    double Date(int y, int m, int d, int h = 0, int n = 0, int s = 0)
    {
        return Number("date_create_datetime", {Real(y), Real(m), Real(d), Real(h), Real(n), Real(s)});
    }
    double Get(const char* name, double date) { return Number(name, {Real(date)}); }
    std::string Text(const char* name, double date)
    {
        TestValue result = CallBuiltin(name, {Real(date)});
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_STRING);
        return ScriptValue_GetStringText(&result);
    }

    // Captures raised errors for the length of a test. Take gives the message, or an empty text if
    // nothing was raised.
    RaisedErrors raised;
};

TEST_F(DateBuiltins, CreatesAndTakesApartInUTC)
{
    const double newYear = Date(2020, 1, 1);
    // Day 43831 plus half a second (0.5 / 86400 = 0.000005787). The half second keeps rounding in
    // the double from dropping a value into the previous second when it is taken apart.
    EXPECT_DOUBLE_EQ(newYear, 43831.000005787035);
    struct Part {
        const char* name;
        double expected;
    };
    for (const Part& p : {Part{"date_get_year", 2020}, {"date_get_month", 1}, {"date_get_day", 1},
                          {"date_get_day_of_year", 1}, {"date_get_week", 0}, {"date_get_hour_of_year", 0},
                          {"date_get_weekday", 3}, {"date_days_in_year", 366}, {"date_leap_year", 1},
                          {"date_days_in_month", 31}})
        EXPECT_EQ(Get(p.name, newYear), p.expected) << p.name;

    const double later = Date(2020, 3, 1, 13, 45, 30);
    EXPECT_EQ(Get("date_get_hour", later), 13);
    EXPECT_EQ(Get("date_get_minute", later), 45);
    EXPECT_EQ(Get("date_get_second", later), 30);
    EXPECT_EQ(Get("date_get_hour_of_year", later), (31 + 29) * 24 + 13);
    EXPECT_EQ(Get("date_get_second_of_year", later), ((31 + 29) * 24 + 13) * 3600 + 45 * 60 + 30);
    // The week is the one-based day of the year divided by 7: 6 / 7 = 0, 7 / 7 = 1 and 366 / 7 =
    // 52. It has nothing to do with weekdays.
    EXPECT_EQ(Get("date_get_week", Date(2020, 1, 6)), 0);
    EXPECT_EQ(Get("date_get_week", Date(2020, 1, 7)), 1);
    EXPECT_EQ(Get("date_get_week", Date(2020, 12, 31)), 52) << "day 366";
    EXPECT_EQ(Text("date_datetime_string", later).empty(), false);
    // Day 25569 is 1 January 1970, so 25000 falls in 1968 and cannot be taken apart.
    EXPECT_EQ(Text("date_time_string", 25000), "invalid time");
}

TEST_F(DateBuiltins, IncrementsNormaliseAndCreationNormalises)
{
    // Only the month number is raised: 31 February 2021 runs three days past the 28th and becomes
    // 3 March.
    const double march3 = Number("date_inc_month", {Real(Date(2021, 1, 31)), Real(1)});
    EXPECT_DOUBLE_EQ(march3, Date(2021, 3, 3));
    EXPECT_DOUBLE_EQ(Number("date_inc_week", {Real(Date(2021, 1, 1)), Real(2)}), Date(2021, 1, 15));
    EXPECT_DOUBLE_EQ(Number("date_inc_hour", {Real(Date(2021, 1, 1, 23)), Real(2)}), Date(2021, 1, 2, 1));
    EXPECT_EQ(Number("date_inc_day", {Real(25000), Real(1)}), -1) << "1968 has no parts";

    EXPECT_DOUBLE_EQ(Number("date_create_date", {Real(2021), Real(2), Real(29)}), Date(2021, 3, 1));
    // The validity check refuses the same date that creation just rolled over to 1 March.
    EXPECT_EQ(Number("date_valid_date", {Real(2021), Real(2), Real(29)}), 0);
    EXPECT_EQ(Number("date_valid_date", {Real(2020), Real(2), Real(29)}), 1);
    EXPECT_EQ(Number("date_valid_date", {Real(1969), Real(12), Real(31)}), 0);
    EXPECT_EQ(Number("date_valid_time", {Real(24), Real(0), Real(0)}), 0);
    EXPECT_EQ(Number("date_valid_datetime", {Real(2020), Real(1), Real(1), Real(23), Real(59), Real(59)}), 1);
}

TEST_F(DateBuiltins, SpansAndComparisons)
{
    // A month counts as 365.25 / 12 = 30.4375 days, whatever the calendar says.
    EXPECT_EQ(Number("date_month_span", {Real(1000), Real(1030.4375)}), 1);
    EXPECT_EQ(Number("date_day_span", {Real(1030), Real(1000)}), 30);
    EXPECT_EQ(Number("date_hour_span", {Real(1000), Real(1000.5)}), 12);
    EXPECT_EQ(Number("date_year_span", {Real(0), Real(365.25)}), 1);
    // Only whole days are compared here, and only the fractions in the next check, so the same
    // pair gives 0 and then 1.
    EXPECT_EQ(Number("date_compare_date", {Real(43831.9), Real(43831.1)}), 0);
    EXPECT_EQ(Number("date_compare_time", {Real(43831.9), Real(43831.1)}), 1);
    EXPECT_EQ(Number("date_compare_datetime", {Real(1), Real(2)}), -1);
    // Every ordered comparison with NaN is false, so -1 must be the answer left when neither equal
    // nor greater holds.
    EXPECT_EQ(Number("date_compare_datetime", {Real(NAN), Real(2)}), -1);
    // Cuts toward zero, where floor would give -4. The time part keeps the sign, so the two still
    // add up to -3.75.
    EXPECT_EQ(Number("date_date_of", {Real(-3.75)}), -3);
    EXPECT_EQ(Number("date_time_of", {Real(-3.75)}), -0.75);
}

TEST_F(DateBuiltins, ValuesOutsideTheConvertibleRangeGiveDefaults)
{
    struct Reader {
        const char* name;
        double fallback;
    };
    for (double date : {25000.0, 1e300, -1e300, double(NAN)})
        for (const Reader& r : {Reader{"date_get_year", -1}, {"date_get_week", -1}, {"date_get_day_of_year", 0},
                                {"date_days_in_year", 365}, {"date_days_in_month", 0}, {"date_is_today", 0}})
            EXPECT_EQ(Get(r.name, date), r.fallback) << r.name << " " << date;

    // Within 8.64 s of 1970-01-01 a value reads as the date it is.
    EXPECT_EQ(Get("date_get_year", 25569.00005), 1970);
    // 0.00005 of a day is 4.32 seconds, cut to 4.
    EXPECT_EQ(Get("date_get_second", 25569.00005), 4);

    // Creation before 1970 raises, and the captured failure gives the value of second -1.
    EXPECT_DOUBLE_EQ(Date(1969, 12, 31), 25568.99999421296);
    // The value above is second -1 plus the usual half second: 25569 - 0.5 / 86400.
    EXPECT_EQ(raised.Take(), "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    EXPECT_DOUBLE_EQ(Date(INT32_MIN, 1, 1), 25568.99999421296) << "a year outside the field";
    EXPECT_NE(raised.Take(), "");
}

TEST_F(DateBuiltins, TimeAloneIsAFractionOfDayZero)
{
    EXPECT_DOUBLE_EQ(Number("date_create_time", {Real(18), Real(0), Real(0)}), 0.75);
    // No half second is added to a time alone, and day zero raises no error although it lies
    // before 1970.
    EXPECT_DOUBLE_EQ(Number("date_create_time", {Real(0), Real(0), Real(1)}), 1.0 / 86400);
    EXPECT_EQ(raised.Take(), "");
}

TEST_F(DateBuiltins, TimeZoneSettingAndLocalParts)
{
    EXPECT_EQ(Number("date_set_timezone", {Real(5)}), 0);
    // A nonzero setting reads back as 1, not as the 5 passed in.
    EXPECT_EQ(Number("date_get_timezone", {}), 1);
    Number("date_set_timezone", {Real(0)});
    EXPECT_EQ(Number("date_get_timezone", {}), 0);

    // Two hours east of UTC, no daylight saving: local midnight is 22:00 UTC the day before.
    const char* saved = std::getenv("TZ");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string previous = saved ? saved : "";
    // POSIX counts the offset westward, so -2 means two hours east.
    setenv("TZ", "EET-2", 1);
    tzset();
    const double local = Date(2020, 1, 1);
    EXPECT_EQ(Get("date_get_hour", local), 0);
    // The stored value stays the same; the setting only changes how it is taken apart.
    Date_SetUTC(true);
    EXPECT_EQ(Get("date_get_hour", local), 22);
    EXPECT_EQ(Get("date_get_day", local), 31);
    if (saved) setenv("TZ", previous.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(DateBuiltins, CurrentTimeIsNowInEitherZone)
{
    // std::time drops the fraction of a second, so this bound cannot lie after the builtin's own
    // reading.
    const double before = double(std::time(nullptr)) / 86400 + 25569;
    const double now = Number("date_current_time", {});
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 5.0 / 86400);
    EXPECT_EQ(Get("date_is_today", now), 1);
}

}  // namespace date_test
