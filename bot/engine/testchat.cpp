#include "bot/engine/testchat.h"

#include <iostream>
#include <string>

#include <QCoreApplication>

#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/systemclock.h"
#include "bot/engine/testtransport.h"
#include "bot/engine/testusers.h"
#include "bot/engine/wiring.h"

namespace mervok::engine {

namespace {

// The console options a scripted run may change with "#set NAME 0|1"; the names are the
// ConsoleOptions members.
struct SettableOption
{
    const char *name;
    bool ConsoleOptions::*member;
};
constexpr SettableOption kSettableOptions[] = {
    {"sendAutorize", &ConsoleOptions::sendAutorize},
    {"useCalls", &ConsoleOptions::useCalls},
    {"repeatLastMessage", &ConsoleOptions::repeatLastMessage},
    {"watchUser", &ConsoleOptions::watchUser},
    {"saveHistory", &ConsoleOptions::saveHistory},
    {"useAds", &ConsoleOptions::useAds},
    {"enabledEditFields", &ConsoleOptions::enabledEditFields},
    {"setRoomNull", &ConsoleOptions::setRoomNull},
    {"pluginCommands", &ConsoleOptions::pluginCommands},
    {"alwaysUsePool", &ConsoleOptions::alwaysUsePool},
    {"commandCaseSensitive", &ConsoleOptions::commandCaseSensitive},
};

} // namespace

QString TestChat::setConsoleOption(ConsoleOptions &options, const QString &name, const QString &value)
{
    for (const SettableOption &option : kSettableOptions) {
        if (name != QLatin1String(option.name))
            continue;
        if (value != u"0" && value != u"1")
            return QStringLiteral("#set ") + name + QStringLiteral(" needs 0 or 1");
        options.*option.member = value == u"1";
        return {};
    }
    return QStringLiteral("unknown console option: ") + name;
}

QString TestChat::escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                out += QStringLiteral("\\n");
                ++i;
            } else {
                out += QStringLiteral("\\r");
            }
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString TestChat::unescape(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'\\' && i + 1 < line.size()) {
            const QChar n = line.at(i + 1);
            if (n == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            if (n == u'r') {
                out += u'\r';
                ++i;
                continue;
            }
            if (n == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

int TestChat::run(const QString &dataDir, bool fakeClock, std::istream &in, std::ostream &out, std::ostream &err)
{
    FakeClock *fake = nullptr;
    std::unique_ptr<Clock> clock;
    if (fakeClock) {
        auto f = std::make_unique<FakeClock>();
        fake = f.get();
        clock = std::move(f);
    } else {
        clock = std::make_unique<SystemClock>();
    }
    Engine engine(dataDir, std::move(clock));
    TestTransport transport;
    engine.setDefaultClient(&transport);

    auto print = [&out](quint32 uin, const QString &text) {
        out << (QString::number(uin) + u'\t' + escape(text) + u'\n').toStdString();
    };
    QObject::connect(&transport, &TestTransport::textSent, &transport, print);
    QObject::connect(&engine.testUsers(), &TestUsers::textDelivered, &transport, print);
    QObject::connect(&engine.eventLog(), &EventLog::lineAdded, &transport,
                     [&err](const QString &line) { err << (line + u'\n').toStdString(); });

    wireServices(engine);
    QString why;
    if (!engine.start(&why)) {
        err << (why + u'\n').toStdString();
        return 1;
    }

    std::string raw;
    while (std::getline(in, raw)) {
        while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r'))
            raw.pop_back();
        const QString line = QString::fromStdString(raw);

        if (line.startsWith(u'#')) {
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            if (words.value(0) == u"#advance") {
                bool ok = false;
                const double seconds = words.value(1).toDouble(&ok);
                if (!fake)
                    err << "#advance needs --fake-clock\n";
                else if (!ok || seconds < 0)
                    err << "#advance needs a number of seconds\n";
                else
                    fake->advance(qint64(seconds * 1000));
            } else if (words.value(0) == u"#set") {
                QString refused = words.size() == 3
                                      ? setConsoleOption(engine.consoleOptions(), words.at(1), words.at(2))
                                      : QStringLiteral("#set needs NAME 0|1");
                QString featureRefusal;
                if (words.size() == 3 && refused.startsWith(QStringLiteral("unknown")) && engine.hooks().setScriptedOption
                    && engine.hooks().setScriptedOption(words.at(1), words.at(2), &featureRefusal))
                    refused = featureRefusal;
                if (!refused.isEmpty())
                    err << (refused + u'\n').toStdString();
            } else {
                err << ("unknown directive: " + line + u'\n').toStdString();
            }
        } else if (!line.isEmpty()) {
            const qsizetype tab = line.indexOf(u'\t');
            bool ok = false;
            const qulonglong uin = tab > 0 ? line.left(tab).toULongLong(&ok) : 0;
            if (!ok || uin > 0xFFFFFFFFull) {
                err << ("expected UIN<TAB>TEXT: " + line + u'\n').toStdString();
            } else {
                const QString text = unescape(line.mid(tab + 1));
                if (TestUsers::isTestUser(quint32(uin)))
                    engine.processTestMessage(quint32(uin), text);
                else
                    engine.processMessage(nullptr, text, QString::number(uin));
            }
        }
        QCoreApplication::processEvents();
        out << ".\n" << std::flush;
    }
    engine.shutdown();
    return 0;
}

} // namespace mervok::engine
