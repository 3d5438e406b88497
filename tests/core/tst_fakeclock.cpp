// The fake clock that tests and --fake-clock runs move by hand: timers fire in order at their due
// times, and a long move costs the timers that fire, not its length.

#include <QtTest>

#include "bot/engine/fakeclock.h"

using mervok::engine::FakeClock;

class TestFakeClock : public QObject
{
    Q_OBJECT
private slots:
    void repeatingTimerRuns_data();
    void repeatingTimerRuns();
    void timersRunInOrderOfDueTimeThenCreation();
    void aTimerMayCancelItself();
};

void TestFakeClock::repeatingTimerRuns_data()
{
    QTest::addColumn<qint64>("moveMs");
    QTest::addColumn<int>("runs");
    QTest::newRow("less than one interval") << qint64(999) << 0;
    QTest::newRow("five seconds, every tick") << qint64(5000) << 5;
    QTest::newRow("up to the catch-up bound, every tick") << qint64(FakeClock::kCatchUpRuns) * 1000
                                                          << FakeClock::kCatchUpRuns;
    // Beyond it the missed ticks are lost and the timer runs once more at its last due time.
    QTest::newRow("ten days") << qint64(10) * 86400 * 1000 << FakeClock::kCatchUpRuns + 1;
    QTest::newRow("a hundred days") << qint64(100) * 86400 * 1000 << FakeClock::kCatchUpRuns + 1;
}

void TestFakeClock::repeatingTimerRuns()
{
    QFETCH(qint64, moveMs);
    QFETCH(int, runs);
    const QDateTime start(QDate(2024, 1, 1), QTime(12, 0));
    FakeClock clock(start);
    int ran = 0;
    QDateTime lastRun;
    clock.schedule(1000, [&] { ++ran, lastRun = clock.now(); }, true);
    clock.advance(moveMs);
    QCOMPARE(ran, runs);
    QCOMPARE(clock.now(), start.addMSecs(moveMs));
    if (runs > 0)
        QCOMPARE(lastRun, start.addMSecs(moveMs / 1000 * 1000));
    // It goes on at its interval from its last run.
    clock.advance(1000);
    QCOMPARE(ran, runs + 1);
}

void TestFakeClock::timersRunInOrderOfDueTimeThenCreation()
{
    FakeClock clock;
    QStringList order;
    clock.schedule(2000, [&] { order << "b"; });
    clock.schedule(1000, [&] { order << "a"; });
    clock.schedule(2000, [&] { order << "c"; });
    clock.schedule(500, [&] { order << "r"; }, true);
    clock.advance(2000);
    QCOMPARE(order, (QStringList{"r", "a", "r", "r", "b", "c", "r"}));
    QCOMPARE(clock.pendingTimers(), 1);
}

void TestFakeClock::aTimerMayCancelItself()
{
    FakeClock clock;
    int ran = 0;
    int id = 0;
    id = clock.schedule(100, [&] {
        if (++ran == 3)
            clock.cancel(id);
    }, true);
    clock.advance(10000);
    QCOMPARE(ran, 3);
    QCOMPARE(clock.pendingTimers(), 0);
}

QTEST_GUILESS_MAIN(TestFakeClock)
#include "tst_fakeclock.moc"
