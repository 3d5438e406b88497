#include "bot/app/testchat.h"

#include <functional>
#include <iostream>
#include <string>

#include <QCoreApplication>

#include "bot/engine/consoleoptions.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/fakeclock.h"
#include "bot/engine/systemclock.h"
#include "bot/engine/testtransport.h"
#include "bot/engine/testusers.h"
#include "bot/app/wiring.h"
#include "bot/mail/mailservice.h"
#include "bot/news/newsservices.h"
#include "bot/notes/notesservice.h"
#include "bot/polls/pollservice.h"
#include "bot/prices/prices.h"
#include "bot/rooms/roomservice.h"

namespace mervok::app {

using namespace engine;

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
    {"refuseDuplicateNicks", &ConsoleOptions::refuseDuplicateNicks},
    {"duplicateNicksCaseSensitive", &ConsoleOptions::duplicateNicksCaseSensitive},
    {"autoEnterRoom", &ConsoleOptions::autoEnterRoom},
    {"announceNewUser", &ConsoleOptions::announceNewUser},
    {"antiBotBan", &ConsoleOptions::antiBotBan},
    {"antiBotBlackList", &ConsoleOptions::antiBotBlackList},
    {"antiBotSendLimitText", &ConsoleOptions::antiBotSendLimitText},
    {"antiBotDeleteUser", &ConsoleOptions::antiBotDeleteUser},
};

// The room options a scripted run may change with "#set NAME VALUE"; the names are the
// RoomOptions members. False when the name is not one of them; refusal says why a value was not
// taken.
bool setRoomOption(rooms::RoomService &rooms, const QString &name, const QString &value, QString *refusal)
{
    rooms::RoomOptions &options = rooms.options();
    bool ok = false;
    const int n = value.toInt(&ok);
    struct Flag
    {
        const char *name;
        bool rooms::RoomOptions::*member;
    };
    static const Flag flags[] = {
        {"timeStartMsgOnEnter", &rooms::RoomOptions::timeStartMsgOnEnter}, {"enterByIdOnly", &rooms::RoomOptions::enterByIdOnly},
        {"queryEnterOnce", &rooms::RoomOptions::queryEnterOnce},           {"ignoreRepeatedEnter", &rooms::RoomOptions::ignoreRepeatedEnter},
        {"sendAllOnExit", &rooms::RoomOptions::sendAllOnExit},             {"sendRoomOnExit", &rooms::RoomOptions::sendRoomOnExit},
        {"countWithoutHidden", &rooms::RoomOptions::countWithoutHidden},   {"roomListTemplate", &rooms::RoomOptions::roomListTemplate},
        {"visibleRoomActions", &rooms::RoomOptions::visibleRoomActions},   {"useIgnoreMsgSymbol", &rooms::RoomOptions::useIgnoreMsgSymbol},
        {"autoKickNotify", &rooms::RoomOptions::autoKickNotify},           {"autoEnterAfterRegistration", &rooms::RoomOptions::autoEnterAfterRegistration},
    };
    for (const Flag &f : flags) {
        if (name != QLatin1String(f.name))
            continue;
        if (value != u"0" && value != u"1")
            *refusal = QStringLiteral("#set ") + name + QStringLiteral(" needs 0 or 1");
        else
            options.*f.member = value == u"1";
        rooms.updateTimers();
        return true;
    }
    struct Number
    {
        const char *name;
        int low, high;
        std::function<void(int)> set;
    };
    const Number numbers[] = {
        {"sendMode", 0, 2, [&options](int v) { options.sendMode = rooms::SendMode(v); }},
        {"spinEdit1", 1, 100000, [&options](int v) { options.spinEdit1 = v; }},
        {"displayForm", 0, 5, [&options](int v) { options.displayForm = rooms::DisplayForm(v); }},
        {"roomListForm", 0, 2, [&options](int v) { options.roomListForm = rooms::RoomListForm(v); }},
        {"userListJoin", 0, 2, [&options](int v) { options.userListJoin = rooms::UserListJoin(v); }},
        {"createRoomPrice", 0, 1000000000, [&rooms](int v) { prices::setPrice(rooms.engine(), prices::Price::CreateRoom, v); }},
        {"autoKickNotifyInterval", 1, 100000, [&options](int v) { options.autoKickNotifyInterval = v; }},
    };
    for (const Number &num : numbers) {
        if (name != QLatin1String(num.name))
            continue;
        if (!ok || n < num.low || n > num.high)
            *refusal = QStringLiteral("#set ") + name + QStringLiteral(" needs a number from ") + QString::number(num.low)
                       + QStringLiteral(" to ") + QString::number(num.high);
        else
            num.set(n);
        rooms.updateTimers();
        return true;
    }
    return false;
}

// The options of mail, notes and polls a scripted run may change with "#set NAME VALUE". False
// when the name is not one of them; refusal says why a value was not taken.
bool setServiceOption(const Features &features, const QString &name, const QString &value, QString *refusal)
{
    const struct
    {
        const char *name;
        bool *option;
    } flags[] = {
        {"mailOn", features.mail ? &features.mail->options().mailOn : nullptr},
        {"unreadNoticeOnEnter", features.mail ? &features.mail->options().unreadNoticeOnEnter : nullptr},
        {"replyMenu", features.mail ? &features.mail->options().replyMenu : nullptr},
        {"simplePollAnswer", features.polls ? &features.polls->options().simpleAnswer : nullptr},
        {"sendPollResults", features.polls ? &features.polls->options().sendResults : nullptr},
        {"savePollAfterVote", features.polls ? &features.polls->options().saveAfterVote : nullptr},
    };
    for (const auto &f : flags) {
        if (name != QLatin1String(f.name) || !f.option)
            continue;
        if (value != u"0" && value != u"1")
            *refusal = QStringLiteral("#set ") + name + QStringLiteral(" needs 0 or 1");
        else
            *f.option = value == u"1";
        return true;
    }
    const struct
    {
        const char *name;
        int *option;
    } numbers[] = {
        {"maxNotes", features.notes ? &features.notes->options().maxNotes : nullptr},
        {"maxNoteLength", features.notes ? &features.notes->options().maxLength : nullptr},
    };
    for (const auto &n : numbers) {
        if (name != QLatin1String(n.name) || !n.option)
            continue;
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok || v < 1 || v > 100000)
            *refusal = QStringLiteral("#set ") + name + QStringLiteral(" needs a number from 1 to 100000");
        else
            *n.option = v;
        return true;
    }
    return false;
}

} // namespace

std::optional<quint32> TestChat::parseUin(const QString &text)
{
    // Whole positive numbers of at most ten digits and nothing else: no sign, no blanks, no
    // characters after the digits.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qulonglong uin = text.toULongLong();
    if (uin == 0 || uin > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(uin);
}

std::optional<qint64> TestChat::parseAdvanceSeconds(const QString &text)
{
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qint64 seconds = text.toLongLong();
    if (seconds > kMaxAdvanceSeconds)
        return std::nullopt;
    return seconds;
}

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
    transport.setKeepSent(false); // printed as it goes
    engine.setDefaultClient(&transport);

    auto print = [&out](quint32 uin, const QString &text) {
        out << (QString::number(uin) + u'\t' + escape(text) + u'\n').toStdString();
    };
    QObject::connect(&transport, &TestTransport::textSent, &transport, print);
    QObject::connect(&engine.testUsers(), &TestUsers::textDelivered, &transport, print);
    QObject::connect(&engine.eventLog(), &EventLog::lineAdded, &transport,
                     [&err](const QString &line) { err << (line + u'\n').toStdString(); });

    const Features features = wireFeatures(engine);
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
                const std::optional<qint64> seconds = words.size() == 2 ? parseAdvanceSeconds(words.at(1)) : std::nullopt;
                if (!fake)
                    err << "#advance needs --fake-clock\n";
                else if (!seconds)
                    err << "#advance needs a whole number of seconds from 0 to " << kMaxAdvanceSeconds << "\n";
                else
                    fake->advance(*seconds * 1000);
            } else if (words.value(0) == u"#set") {
                QString refused = words.size() == 3
                                      ? setConsoleOption(engine.consoleOptions(), words.at(1), words.at(2))
                                      : QStringLiteral("#set needs NAME 0|1");
                QString featureRefusal;
                if (words.size() == 3 && refused.startsWith(QStringLiteral("unknown")) && features.rooms
                    && setRoomOption(*features.rooms, words.at(1), words.at(2), &featureRefusal))
                    refused = featureRefusal;
                else if (words.size() == 3 && refused.startsWith(QStringLiteral("unknown"))
                         && setServiceOption(features, words.at(1), words.at(2), &featureRefusal))
                    refused = featureRefusal;
                else if (words.size() == 3 && refused.startsWith(QStringLiteral("unknown"))
                         && news::setNewsOption(features.news, words.at(1), words.at(2), &featureRefusal))
                    refused = featureRefusal;
                if (!refused.isEmpty())
                    err << (refused + u'\n').toStdString();
            } else {
                err << ("unknown directive: " + line + u'\n').toStdString();
            }
        } else if (!line.isEmpty()) {
            const qsizetype tab = line.indexOf(u'\t');
            const std::optional<quint32> uin = tab > 0 ? parseUin(line.left(tab)) : std::nullopt;
            if (!uin) {
                err << ("expected UIN<TAB>TEXT with a UIN of 1 to 10 digits: " + escape(line) + u'\n').toStdString();
            } else {
                const QString text = unescape(line.mid(tab + 1));
                if (TestUsers::isTestUser(*uin))
                    engine.processTestMessage(*uin, text);
                else
                    engine.processMessage(nullptr, text, QString::number(*uin));
            }
        }
        QCoreApplication::processEvents();
        out << ".\n" << std::flush;
    }
    engine.shutdown();
    return 0;
}

} // namespace mervok::app
