#pragma once
// The line protocol of mervok-oscar-server: commands read from a device (standard input) drive
// accounts and faults; events and answers go out one per line.
//
// Commands: account UIN PASSWORD [auth] | reject UIN | accept UIN | drop UIN|all | stall on|off |
// md5 answer|ignore|unsupported | down | up | halfframe UIN |
// garbage UIN | message FROM TO TEXT | authrequest FROM TO TEXT | addedyou FROM TO |
// online UIN | status UIN | offline UIN | info UIN | rates UIN | quit
// Events: LOGIN UIN | REJECTED UIN | MESSAGE FROM TO TEXT | STORED FROM TO TEXT |
// AUTHREQUEST FROM TO TEXT | STATUS UIN HEX | CLOSED UIN. Texts escape "\n", "\r" and "\\".

#include <QObject>
#include <QString>
#include <QTextStream>

namespace mervok::icq::testing {

class OscarServer;

class ServerConsole : public QObject
{
    Q_OBJECT
public:
    ServerConsole(OscarServer *server, QTextStream *out, QObject *parent = nullptr);
    // Runs one command line; false for "quit".
    bool execute(const QString &line);
    static QString escape(const QString &text);
    static QString unescape(const QString &text);

private:
    void print(const QString &line);

    OscarServer *m_server;
    QTextStream *m_out;
};

} // namespace mervok::icq::testing
