#pragma once
// Runs the real program in test chat mode: the input goes to its standard input in one piece, the
// answers come back as the lines of its standard output (each still in the chat's escaped form).
// The test's event loop runs while the program works, so in-process loopback servers can answer it.

#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

namespace mervok::tests {

struct TestChatRun
{
    int exitCode = -1; // -1: did not start, did not end in time, or crashed
    QStringList out;
    QString err;
};

// Options come after the data folder; the default runs on the fake clock.
inline TestChatRun runTestChat(const QString &dataDir, const QByteArray &input,
                               const QStringList &extra = {QStringLiteral("--fake-clock")},
                               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(qEnvironmentVariable("MERVOK_BIN_DIR") + QStringLiteral("/mervok"));
    p.setArguments(QStringList{QStringLiteral("--test-chat"), QStringLiteral("--data-dir"), dataDir} + extra);
    TestChatRun r;
    QSignalSpy finished(&p, &QProcess::finished);
    p.start();
    if (!p.waitForStarted(10000)) {
        QTest::qFail(qPrintable("the program did not start: " + p.errorString()), __FILE__, __LINE__);
        return r;
    }
    p.write(input);
    p.closeWriteChannel();
    if (!finished.wait(60000)) {
        QTest::qFail("the program did not end within 60 s", __FILE__, __LINE__);
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace mervok::tests
