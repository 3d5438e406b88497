#include "tests/support/oscar/serverconsole.h"

#include "tests/support/oscar/oscarserver.h"

namespace mervok::icq::testing {

ServerConsole::ServerConsole(OscarServer *server, QTextStream *out, QObject *parent)
    : QObject(parent), m_server(server), m_out(out)
{
    connect(server, &OscarServer::loggedIn, this, [this](quint32 uin) { print(QStringLiteral("LOGIN %1").arg(uin)); });
    connect(server, &OscarServer::loginRejected, this,
            [this](quint32 uin) { print(QStringLiteral("REJECTED %1").arg(uin)); });
    connect(server, &OscarServer::messageRouted, this, [this](quint32 from, quint32 to, const QString &text, bool stored) {
        print(QStringLiteral("%1 %2 %3 %4").arg(stored ? "STORED" : "MESSAGE").arg(from).arg(to).arg(escape(text)));
    });
    connect(server, &OscarServer::authRequested, this, [this](quint32 from, quint32 to, const QString &reason) {
        print(QStringLiteral("AUTHREQUEST %1 %2 %3").arg(from).arg(to).arg(escape(reason)));
    });
    connect(server, &OscarServer::statusChanged, this, [this](quint32 uin, quint32 status) {
        print(QStringLiteral("STATUS %1 %2").arg(uin).arg(status, 8, 16, QChar(u'0')));
    });
    connect(server, &OscarServer::sessionClosed, this, [this](quint32 uin) { print(QStringLiteral("CLOSED %1").arg(uin)); });
}

void ServerConsole::print(const QString &line)
{
    *m_out << line << '\n';
    m_out->flush();
}

QString ServerConsole::escape(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString ServerConsole::unescape(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar n = text[++i];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool ServerConsole::execute(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return true;
    const QStringList words = trimmed.split(u' ', Qt::SkipEmptyParts);
    const QString cmd = words[0].toLower();
    auto uinAt = [&](int i) { return i < words.size() ? words[i].toUInt() : 0u; };
    auto textFrom = [&](int n) {
        // The text is everything after the n-th word, spaces kept.
        qsizetype pos = 0;
        for (int i = 0; i < n; ++i) {
            pos = trimmed.indexOf(words[i], pos) + words[i].size();
        }
        return unescape(trimmed.mid(pos + 1));
    };
    if (cmd == u"quit")
        return false;
    if (cmd == u"account" && words.size() >= 3) {
        m_server->addAccount(uinAt(1), words[2], words.size() > 3 && words[3] == u"auth");
    } else if ((cmd == u"reject" || cmd == u"accept") && words.size() >= 2) {
        m_server->setRejectLogin(uinAt(1), cmd == u"reject");
    } else if (cmd == u"drop" && words.size() >= 2) {
        m_server->dropConnections(words[1] == u"all" ? 0 : uinAt(1));
    } else if (cmd == u"stall" && words.size() >= 2) {
        m_server->setStalled(words[1] == u"on");
    } else if (cmd == u"md5" && words.size() >= 2) {
        m_server->setMd5Login(words[1] == u"ignore"        ? OscarServer::Md5Login::Ignore
                              : words[1] == u"unsupported" ? OscarServer::Md5Login::NotSupported
                                                           : OscarServer::Md5Login::Answer);
    } else if (cmd == u"down") {
        m_server->goDown();
    } else if (cmd == u"up") {
        if (!m_server->comeUp()) {
            print(QStringLiteral("ERROR cannot listen on port %1 again").arg(m_server->port()));
            return true;
        }
    } else if (cmd == u"halfframe" && words.size() >= 2) {
        m_server->sendHalfFrame(uinAt(1));
    } else if (cmd == u"garbage" && words.size() >= 2) {
        m_server->sendGarbage(uinAt(1));
    } else if (cmd == u"message" && words.size() >= 3) {
        m_server->injectMessage(uinAt(1), uinAt(2), textFrom(3));
    } else if (cmd == u"authrequest" && words.size() >= 3) {
        m_server->injectAuthRequest(uinAt(1), uinAt(2), textFrom(3));
    } else if (cmd == u"addedyou" && words.size() >= 3) {
        m_server->injectAddedYou(uinAt(1), uinAt(2));
    } else if (cmd == u"online" && words.size() >= 2) {
        print(QStringLiteral("ONLINE %1 %2").arg(uinAt(1)).arg(m_server->isOnline(uinAt(1)) ? "yes" : "no"));
        return true;
    } else if (cmd == u"status" && words.size() >= 2) {
        const ServerAccount *a = m_server->account(uinAt(1));
        print(QStringLiteral("STATUS %1 %2").arg(uinAt(1)).arg(a ? a->status : 0xFFFFFFFFu, 8, 16, QChar(u'0')));
        return true;
    } else if (cmd == u"offline" && words.size() >= 2) {
        const ServerAccount *a = m_server->account(uinAt(1));
        print(QStringLiteral("OFFLINE %1 %2").arg(uinAt(1)).arg(a ? a->offline.size() : 0));
        return true;
    } else if (cmd == u"info" && words.size() >= 2) {
        const ServerAccount *a = m_server->account(uinAt(1));
        print(QStringLiteral("INFO %1 %2").arg(uinAt(1)).arg(a ? escape(a->general.nickName) : QString()));
        return true;
    } else if (cmd == u"rates" && words.size() >= 2) {
        const RateStats r = m_server->rateStats(uinAt(1));
        print(QStringLiteral("RATES %1 %2 %3 %4").arg(uinAt(1)).arg(r.warnings).arg(r.dropped).arg(r.disconnects));
        return true;
    } else {
        print(QStringLiteral("ERROR unknown command: %1").arg(trimmed));
        return true;
    }
    print(QStringLiteral("OK"));
    return true;
}

} // namespace mervok::icq::testing
