#include "bot/engine/lifecycle.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaMethod>

#include "bot/engine/clock.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/restartscript.h"
#include "bot/engine/settingsfile.h"
#include "bot/engine/smileys.h"
#include "bot/engine/soundplayer.h"
#include "bot/icq/icqclient.h"
#include "bot/store/database.h"
#include "bot/store/packfolder.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

namespace mervok::engine {

namespace {
const QString S = QStringLiteral("Settings");
}

Lifecycle::Lifecycle(Engine &engine)
    : m_engine(engine)
    , m_listFiles(engine.dataDir())
    , m_records(engine.clock())
    , m_sounds(new SoundPlayer(engine.dataDir(), this))
{
    connect(&engine, &Engine::chatLine, this, [this](const QString &line) { m_chatView.append(line); });

    Statistics &stats = engine.statistics();
    connect(&stats, &Statistics::chartPoint, this, [this](Statistics::Series series) {
        const Counters &c = m_engine.statistics().counters();
        if (series == Statistics::Series::IncomingMessages)
            m_records.update(Records::IncomingMessages, c.incomingMessages);
        else if (series == Statistics::Series::OutgoingMessages)
            m_records.update(Records::OutgoingMessages, c.outgoingMessages);
    });
    connect(&stats, &Statistics::countersChanged, this,
            [this] { m_records.update(Records::NewUsers, m_engine.statistics().counters().newUsers); });

    engine.eventLog().setDataDir(engine.dataDir());
    engine.eventLog().setPacker([this] { packFolder(QStringLiteral("Logs")); });
    if (!engine.hooks().playSound)
        engine.hooks().playSound = [this](const QString &file) { playSound(file); };
}

Lifecycle::~Lifecycle()
{
    stopTimers();
}

Lifecycle &Lifecycle::of(Engine &engine)
{
    if (Lifecycle *existing = engine.service<Lifecycle>())
        return *existing;
    return *engine.addService(std::make_unique<Lifecycle>(engine));
}

QString Lifecycle::settingsPath() const
{
    return m_engine.dataPath(QStringLiteral("Settings.ini"));
}

void Lifecycle::loadSettingsFile()
{
    m_settings.reset();
    m_settings.load(settingsPath());
    SettingsFile::apply(m_settings, m_engine.fileOptions());
    SettingsFile::applyEventLog(m_settings, m_engine.eventLog());
    SettingsFile::applyRecords(m_settings, m_records);
}

bool Lifecycle::saveSettingsFile()
{
    emit aboutToSaveSettings();
    SettingsFile::collect(m_engine.fileOptions(), m_settings);
    const bool ok = m_settings.save(settingsPath());
    if (ok)
        emit settingsSaved();
    return ok;
}

bool Lifecycle::saveAll(QString *errorClass, QString *errorText)
{
    auto fail = [&](const QString &what, const QString &why) {
        if (errorClass)
            *errorClass = what;
        if (errorText)
            *errorText = why;
        return false;
    };
    const QString commandsName = QStringLiteral("Commands");
    // Rows are written as they change; what is left to check is that the table is there.
    if (!m_engine.isOpen(store::TableId::Commands))
        return fail(commandsName, QStringLiteral("Таблица не открыта"));
    if (!saveSettingsFile())
        return fail(QStringLiteral("Settings.ini"), QStringLiteral("Не удалось записать файл ") + settingsPath());
    if (!m_listFiles.saveListFiles())
        return fail(m_listFiles.failedFile(), QStringLiteral("Не удалось записать файл ") + m_listFiles.failedFile());
    return true;
}

void Lifecycle::settingsChanged()
{
    SettingsFile::apply(m_settings, m_engine.fileOptions());
    SettingsFile::applyEventLog(m_settings, m_engine.eventLog());
    SettingsFile::applyRecords(m_settings, m_records);
    if (m_timersOn) {
        scheduleAutoSave();
        scheduleLogTimer();
    }
}

void Lifecycle::reportProgress(int percent, const QString &stage)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&Lifecycle::progress)))
        emit progress(percent, stage);
    else
        m_engine.addEventLog(stage + QStringLiteral(" (") + QString::number(percent) + QStringLiteral("%)"));
}

void Lifecycle::cancel(int &timer)
{
    if (timer)
        m_engine.clock().cancel(timer);
    timer = 0;
}

void Lifecycle::scheduleAutoSave()
{
    const bool on = m_settings.boolValue(S, "AutoSaveSettings");
    const int minutes = qMax(1, m_settings.intValue(S, "AutoSaveSettingsInterval"));
    if (on && m_autoSaveTimer && minutes == m_autoSaveMinutes)
        return;
    cancel(m_autoSaveTimer);
    if (!on)
        return;
    m_autoSaveMinutes = minutes;
    // Only Settings.ini: the database and the list files are written at shutdown.
    m_autoSaveTimer = m_engine.clock().schedule(qint64(minutes) * 60000, [this] {
        if (saveSettingsFile())
            m_engine.addEventLog(QStringLiteral("Автосохранение настроек"));
    }, true);
}

void Lifecycle::scheduleLogTimer()
{
    const EventLog::AutoPack &pack = m_engine.eventLog().autoPack();
    const bool on = pack.enabled && !pack.byCount;
    if (on && m_logTimer && pack.minutes == m_logMinutes)
        return;
    cancel(m_logTimer);
    if (!on)
        return;
    m_logMinutes = pack.minutes;
    m_logTimer = m_engine.clock().schedule(qint64(pack.minutes) * 60000,
                                           [this] { m_engine.eventLog().savePeriodically(); }, true);
}

void Lifecycle::startTimers()
{
    m_timersOn = true;
    scheduleAutoSave();
    scheduleLogTimer();
    if (!m_uptimeTimer) {
        m_uptimeTimer = m_engine.clock().schedule(1000, [this] {
            if (!anyAccountOnline())
                return;
            Statistics &stats = m_engine.statistics();
            stats.tickUptime();
            m_records.update(Records::Uptime, stats.counters().uptimeSeconds);
        }, true);
    }
    setChart(m_chartOn, m_chartInterval, m_chartSeries);
}

void Lifecycle::stopTimers()
{
    m_timersOn = false;
    cancel(m_autoSaveTimer);
    cancel(m_logTimer);
    cancel(m_uptimeTimer);
    cancel(m_chartTimer);
}

bool Lifecycle::anyAccountOnline() const
{
    if (m_onlineCheck)
        return m_onlineCheck();
    const icq::IcqClient *client = m_engine.defaultClient();
    return client && client->loggedIn();
}

void Lifecycle::setChart(bool on, int intervalMs, Statistics::Series series)
{
    m_chartOn = on;
    m_chartInterval = qMax(100, intervalMs);
    m_chartSeries = series;
    cancel(m_chartTimer);
    if (!on || !m_timersOn)
        return;
    m_chartTimer = m_engine.clock().schedule(m_chartInterval, [this] {
        Statistics &stats = m_engine.statistics();
        const Counters &c = stats.counters();
        qint64 value = 0;
        switch (m_chartSeries) {
        case Statistics::Series::IncomingMessages: value = c.chatLinesIn; break;
        case Statistics::Series::OutgoingMessages: value = c.chatLinesOut; break;
        case Statistics::Series::UsersOnline: value = m_engine.onlineList().size(); break;
        }
        stats.addChartPoint(m_chartSeries, value);
    }, true);
}

bool Lifecycle::saveChatView()
{
    if (m_chatView.isEmpty())
        return true;
    const QString path =
        m_engine.dataPath(QStringLiteral("Dialogs/") + m_engine.clock().dateText() + QStringLiteral(".txt"));
    QStringList lines = store::readTextLines(path);
    lines += m_chatView;
    return store::writeTextLinesAtomic(path, lines);
}

void Lifecycle::resetStatistics()
{
    m_engine.statistics().reset();
}

int Lifecycle::broadcast(const QString &text, int room)
{
    const QString adminNick = m_engine.profileText(store::Settings::AdminNick);
    const QString line = adminNick + m_engine.profileText(store::Settings::SymbolInMsg) + u' ' + text;
    QList<quint32> targets;
    if (room > 0) {
        const QVariantList inRoom =
            m_engine.rows(store::TableId::Users).list(store::Users::UIN, store::Condition::equals(store::Users::Room, room));
        for (const QVariant &v : inRoom) {
            const quint32 u = v.toUInt();
            if (u && !targets.contains(u))
                targets.append(u);
        }
    } else {
        targets = m_engine.onlineList();
    }
    for (quint32 uin : targets) {
        // To many users: through the accounts' paced chat lanes.
        m_engine.delivery().sendChatLine(uin, line);
        m_engine.statistics().addChatLineOut();
    }
    if (!text.isEmpty() && anyAccountOnline()) {
        emit m_engine.chatLine(QStringLiteral("<b>") + adminNick + QStringLiteral("</b>")
                               + m_engine.profileText(store::Settings::SymbolInMsg) + u' ' + Smileys::convert(text));
    }
    m_engine.statistics().redraw();
    return int(targets.size());
}

bool Lifecycle::packFolder(const QString &folder)
{
    QString why;
    const store::PackFolder::Result result = store::PackFolder::pack(m_engine.dataDir(), folder, &why);
    if (result == store::PackFolder::Result::Packed || result == store::PackFolder::Result::NoFolder)
        return result == store::PackFolder::Result::Packed;
    m_engine.addEventLog(QStringLiteral("Не удалось упаковать папку ") + folder + QStringLiteral(": ") + why);
    return false;
}

bool Lifecycle::playSound(const QString &name)
{
    return m_sounds->play(name);
}

void Lifecycle::requestRestart()
{
    m_restartRequested = true;
    emit restartRequestedSignal();
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void Lifecycle::logOrShow(const QString &text)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&Lifecycle::operatorMessage)))
        emit operatorMessage(text);
    else
        m_engine.addEventLog(text);
}

void Lifecycle::performRestart()
{
    if (!m_restartRequested)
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
