// The time stop in the well: the strip between the two margins is frozen, the margins
// and time fields are not, and a frozen instance's alarms hold through the real alarm
// pass until the stop ends.
#include "game/GameFixture.h"

namespace time_stop_test {

using namespace game;

constexpr double kBox16 = 15; // a 16 x 16 sprite with its origin in the middle

class TimeStopTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        GoToRoom(rmMain);
        ASSERT_EQ(RealOf(room_width), 480);
        // The player would set the time stop by where it stands; here the test sets it.
        WITH(objPlayer_n) instance_destroy();
        subject_ = instance_create(240, 400, itemNotif);
        of.sprite_index(subject_) = kBox16;
        of.notifAmount(subject_) = 1;
    }

    // The script as the subject runs it: an item notice, whose alarms 0 and 1 have events,
    // so that the alarm pass counts them.
    Value On(const kit::Script& script, std::initializer_list<Value> args = {})
    {
        CInstance* saved = kit::g_Self;
        kit::g_Self = Instance_FindById(subject_.Int());
        Value result = args.size() ? script(*args.begin()) : script();
        kit::g_Self = saved;
        return result;
    }

    Value subject_;
};

TEST_F(TimeStopTest, TheStripIsFrozenAndTheMarginsAreFree)
{
    const struct {
        double x;
        double bound;
    } cases[] = {{160, 0}, {159.5, 1}, {320, 0}, {320.5, 1}, {240, 0}, {0, 1}, {480, 1}};
    global.pTimeStop = 1;
    for (const auto& c : cases) {
        of.x(subject_) = c.x;
        EXPECT_EQ(RealOf(On(TimeStopBound)), c.bound) << c.x;
        EXPECT_EQ(RealOf(On(checkTimeStopArea)), c.bound) << c.x;
    }
    global.pTimeStop = 0;
    of.x(subject_) = 240;
    EXPECT_EQ(RealOf(On(TimeStopBound)), 1);
}

TEST_F(TimeStopTest, ATimeFieldKeepsTimeRunningInTheStrip)
{
    const Value field = instance_create(240, 400, goalTimeField);
    of.sprite_index(field) = kBox16;
    global.pTimeStop = 1;
    EXPECT_EQ(RealOf(On(TimeStopBound)), 1);
    of.x(field) = 280;
    EXPECT_EQ(RealOf(On(TimeStopBound)), 0) << "no longer overlapping";
}

TEST_F(TimeStopTest, AlarmsHoldWhileFrozenAndRunAfter)
{
    CInstance* subject = Instance_FindById(subject_.Int());
    ASSERT_NE(subject, nullptr);
    global.pTimeStop = 1;
    of.i(subject_) = 42;
    subject->SetAlarm(0, 3);
    subject->SetAlarm(1, 3);
    // The alarm pass runs in the step, before the Step events that call alarmStop.
    for (int32_t step = 0; step < 10; step++) {
        ASSERT_TRUE(harness->Step(1));
        On(alarmStop, {0});
        EXPECT_EQ(subject->GetAlarm(0), 3) << step;
    }
    EXPECT_EQ(subject->GetAlarm(1), -1) << "above n the alarms still count";
    EXPECT_EQ(RealOf(of.i(subject_)), 1);

    global.pTimeStop = 0;
    ASSERT_TRUE(harness->Step(1));
    On(alarmStop, {0});
    EXPECT_EQ(RealOf(of.i(subject_)), 1) << "a free instance keeps its counter";
    EXPECT_EQ(subject->GetAlarm(0), 2);
    ASSERT_TRUE(harness->Step(3));
    EXPECT_FALSE(bool(instance_exists(subject_))) << "alarm 0 ran out: the notice's own end";
}

TEST_F(TimeStopTest, AlarmStopLeavesStoppedAlarmsAndThoseAboveItsLimit)
{
    CInstance* subject = Instance_FindById(subject_.Int());
    global.pTimeStop = 1;
    subject->SetAlarm(0, 0);
    subject->SetAlarm(1, -1);
    for (int32_t n = 2; n <= 11; n++) subject->SetAlarm(n, 5);
    On(alarmStop, {10});
    EXPECT_EQ(subject->GetAlarm(0), 0);
    EXPECT_EQ(subject->GetAlarm(1), -1);
    for (int32_t n = 2; n <= 10; n++) EXPECT_EQ(subject->GetAlarm(n), 6) << n;
    EXPECT_EQ(subject->GetAlarm(11), 5);
    EXPECT_EQ(RealOf(of.i(subject_)), 11);
}

} // namespace
