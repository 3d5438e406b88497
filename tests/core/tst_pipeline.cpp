#include <QtTest>

#include "enginefixture.h"

using namespace mervok::engine;

class TestPipeline : public QObject
{
    Q_OBJECT
private slots:
    void unregisteredSenderIsToldToRegister();
};

void TestPipeline::unregisteredSenderIsToldToRegister()
{
    EngineFixture f;
    f.setProfile("sNeedReg", "Зарегистрируйтесь: %reg%");
    f.engine->processMessage(nullptr, "привет", "5000");
    const auto sent = f.take();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().first, 5000u);
    QCOMPARE(sent.first().second, QString("Зарегистрируйтесь: !рег"));
}

QTEST_GUILESS_MAIN(TestPipeline)
#include "tst_pipeline.moc"
