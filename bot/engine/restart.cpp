#include "bot/engine/restart.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include "bot/engine/engine.h"
#include "bot/engine/restartscript.h"
#include "bot/store/table.h"

namespace mervok::engine {

Restart::Restart(Engine &engine)
    : m_engine(engine)
{
}

void Restart::request()
{
    m_requested = true;
    emit requestedSignal();
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void Restart::logOrShow(const QString &text)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&Restart::operatorMessage)))
        emit operatorMessage(text);
    else
        m_engine.addEventLog(text);
}

void Restart::perform()
{
    if (!m_requested)
        return;
    const bool written = m_engine.setProfileValue(store::Settings::SafeEnter, false);
    if (!written)
        logOrShow(QStringLiteral("Не удалось изменить настройки программы, бот будет запущен с предыдущими настройками."));

    const QString script = m_engine.dataPath(RestartScript::fileName());
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList{};
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (!RestartScript::write(script, QCoreApplication::applicationPid(), program, RestartScript::nextArguments(args)))
        return;
    if (m_launcher)
        m_launcher(script);
    else
        RestartScript::launch(script);
}

} // namespace mervok::engine
