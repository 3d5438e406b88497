#include "bot/app/demonetwork.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <unistd.h>

#include "bot/app/installlayout.h"
#include "bot/pools/poolfile.h"

namespace mervok::app {

namespace {

constexpr int kAccounts = 3; // the bot's and two demo accounts

QString makePassword()
{
    // Letters and digits that cannot be mistaken for one another when read off the screen.
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 8; ++i)
        password += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return password;
}

QList<DemoNetwork::Account> readAccounts(const QString &path)
{
    QList<DemoNetwork::Account> accounts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return accounts;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        bool ok = false;
        const quint32 uin = parts.value(0).toUInt(&ok);
        if (parts.size() != 2 || !ok || uin == 0)
            return {};
        accounts.append({uin, parts[1]});
    }
    return accounts;
}

} // namespace

QString DemoNetwork::defaultDataFolder(const QString &programDir)
{
    return QDir(InstallLayout::defaultDataFolder(programDir)).filePath(QStringLiteral("Demo"));
}

QList<DemoNetwork::Account> DemoNetwork::accounts(const QString &dataDir, QString *why)
{
    const QString path = QDir(dataDir).filePath(accountsFileName());
    QList<Account> accounts = readAccounts(path);
    if (accounts.size() >= kAccounts)
        return accounts;
    accounts.clear();
    while (accounts.size() < kAccounts) {
        const quint32 uin = 100000 + QRandomGenerator::system()->bounded(899999999u);
        if (std::none_of(accounts.begin(), accounts.end(), [uin](const Account &a) { return a.uin == uin; }))
            accounts.append({uin, makePassword()});
    }
    QSaveFile file(path);
    QByteArray text = "# The local demo network of \"mervok --demo\": the bot's account, then the demo accounts.\n";
    for (const Account &a : accounts)
        text += QByteArray::number(a.uin) + ' ' + a.password.toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(text) != text.size() || !file.commit()) {
        *why = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(path));
        return {};
    }
    return accounts;
}

DemoNetwork::~DemoNetwork()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.closeWriteChannel(); // the server ends when its standard input closes
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(3000);
    }
}

bool DemoNetwork::start(const QString &programDir, const QString &dataDir, QString *why)
{
    m_accounts = accounts(dataDir, why);
    if (m_accounts.isEmpty())
        return false;
    const QString program = QDir(programDir).filePath(QStringLiteral("mervok-oscar-server"));
    if (!QFile::exists(program)) {
        *why = QStringLiteral("the local ICQ server %1 is missing").arg(QDir::toNativeSeparators(program));
        return false;
    }
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A process group of its own: Ctrl+C in the terminal stops the bot, whose shutdown still has
    // its server; the server ends when the bot closes its standard input.
    m_server.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_server.start(program, {QStringLiteral("--accounts"), QDir(dataDir).filePath(accountsFileName())});
    QDeadlineTimer deadline(10000);
    while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_server.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    const QByteArray first = m_server.readLine().trimmed();
    m_port = first.startsWith("PORT ") ? quint16(first.mid(5).toUInt()) : 0;
    if (m_port == 0) {
        *why = QStringLiteral("the local ICQ server did not start");
        return false;
    }
    // Its later lines are events for tests; nobody reads them here.
    QObject::connect(&m_server, &QProcess::readyReadStandardOutput, &m_server,
                     [this] { m_server.readAllStandardOutput(); });

    const QString poolFile = QDir(dataDir).filePath(pools::PoolFile::relativePath());
    QList<pools::PoolEntry> entries = pools::PoolFile::load(poolFile);
    const Account &bot = m_accounts.first();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const pools::PoolEntry &e) { return e.uin == bot.uin; });
    if (it == entries.end() || it->password != bot.password) {
        if (it == entries.end())
            entries.append({bot.uin, bot.password, pools::PoolFile::kDefaultLimit});
        else
            it->password = bot.password;
        QDir(dataDir).mkpath(QFileInfo(poolFile).path());
        if (!pools::PoolFile::save(poolFile, entries, why))
            return false;
    }
    return true;
}

QString DemoNetwork::description() const
{
    QString text = QStringLiteral("Local ICQ network on 127.0.0.1 port %1 (it stops with the bot).\n").arg(m_port);
    for (int i = 0; i < m_accounts.size(); ++i) {
        text += (i == 0 ? QStringLiteral("  the bot:      ") : QStringLiteral("  demo account: "))
                + QString::number(m_accounts[i].uin) + QStringLiteral("  password ") + m_accounts[i].password
                + u'\n';
    }
    text += QStringLiteral("Log an ICQ client into 127.0.0.1 port %1 with a demo account and write to %2.")
                .arg(m_port)
                .arg(m_accounts.value(0).uin);
    return text;
}

} // namespace mervok::app
