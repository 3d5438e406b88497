// The questions features answer: one answer per single-answer question, refused loudly when a
// second feature tries to replace it; several answers combined for the lists.

#include <QtTest>

#include <QProcess>

#include "bot/engine/hooks.h"

using namespace mervok::engine;

class TestHooks : public QObject
{
    Q_OBJECT
private slots:
    void secondAnswerStopsTheProgram();
    void answerCanBeResetAndSetAgain();
    void listsCombineTheirAnswers();
};

// Two features answering one question is a wiring fault: the program stops and names both, instead
// of one silently replacing the other.
void TestHooks::secondAnswerStopsTheProgram()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MERVOK_HOOKS_SECOND_ANSWER", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList{});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QByteArray err = child.readAllStandardError();
    QVERIFY2(err.contains("pickAdvert") && err.contains("adverts") && err.contains("quiz"), err.constData());
}

void TestHooks::answerCanBeResetAndSetAgain()
{
    Hooks hooks;
    QVERIFY(!hooks.pickAdvert);
    hooks.pickAdvert.set("adverts", [] { return QStringLiteral("первая"); });
    QCOMPARE(hooks.pickAdvert.owner(), QStringLiteral("adverts"));
    hooks.pickAdvert.reset();
    QVERIFY(!hooks.pickAdvert);
    hooks.pickAdvert.set("other adverts", [] { return QStringLiteral("вторая"); });
    QCOMPARE(hooks.pickAdvert(), QStringLiteral("вторая"));
}

void TestHooks::listsCombineTheirAnswers()
{
    Hooks hooks;
    QVERIFY(!hooks.isBlackListed(7));
    QVERIFY(!hooks.temporaryBan(7));
    hooks.isBlackListed.add("black list", [](quint32 uin) { return uin == 5; });
    hooks.isBlackListed.add("moderation", [](quint32 uin) { return uin == 7; });
    QVERIFY(hooks.isBlackListed(5));
    QVERIFY(hooks.isBlackListed(7));
    QVERIFY(!hooks.isBlackListed(9));
    hooks.isBlackListed.remove("moderation");
    QVERIFY(!hooks.isBlackListed(7));

    hooks.temporaryBan.add("bans", [](quint32 uin) {
        return uin == 5 ? std::optional(TemporaryBan{QStringLiteral("ещё 5 минут")}) : std::nullopt;
    });
    hooks.temporaryBan.add("anti-flood", [](quint32) { return std::optional(TemporaryBan{QStringLiteral("флуд")}); });
    QCOMPARE(hooks.temporaryBan(5)->text, QStringLiteral("ещё 5 минут"));
    QCOMPARE(hooks.temporaryBan(6)->text, QStringLiteral("флуд"));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("MERVOK_HOOKS_SECOND_ANSWER")) {
        Hooks hooks;
        hooks.pickAdvert.set("adverts", [] { return QString(); });
        hooks.pickAdvert.set("quiz", [] { return QString(); });
        return 0; // not reached
    }
    QCoreApplication app(argc, argv);
    TestHooks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hooks.moc"
