#pragma once
// "mervok --demo": a local ICQ network to try the bot on. The OSCAR server program that ships
// with the bot runs on 127.0.0.1 with the bot's account and two demo accounts; their numbers and
// passwords are made once per data folder and kept in its DemoAccounts.txt, and the bot's account
// goes into the pool list. The server ends with the bot (its standard input closes).

#include <QList>
#include <QProcess>
#include <QString>

namespace mervok::app {

class DemoNetwork
{
public:
    struct Account
    {
        quint32 uin = 0;
        QString password;
    };

    static QString accountsFileName() { return QStringLiteral("DemoAccounts.txt"); }
    // The data folder of a demo run without --data-dir: one of its own, so a demo never touches
    // the operator's accounts.
    static QString defaultDataFolder(const QString &programDir);

    // The bot's account first, then the demo accounts: read from the data folder's file, or made
    // and written there (owner-only) when it is missing or unreadable.
    static QList<Account> accounts(const QString &dataDir, QString *why);

    ~DemoNetwork();
    // Starts the server from programDir and adds the bot's account to the data folder's pool list.
    bool start(const QString &programDir, const QString &dataDir, QString *why);
    quint16 port() const { return m_port; }
    QString serverAddress() const { return QStringLiteral("127.0.0.1:") + QString::number(m_port); }
    const QList<Account> &accountList() const { return m_accounts; }
    // What the operator reads: the address and the accounts.
    QString description() const;

private:
    QProcess m_server;
    QList<Account> m_accounts;
    quint16 m_port = 0;
};

} // namespace mervok::app
