// mervok-oscar-server: the loopback OSCAR server of the tests as a program.
//   mervok-oscar-server [--account UIN:PASSWORD[:auth]]... [--accounts FILE] [--port-file FILE]
//                       [--real-rates] [--no-md5] [--help]
// Listens on 127.0.0.1 on a port the system picks and prints "PORT n" first; then reads the
// commands of ServerConsole from standard input and prints its events.

#include "tests/support/oscar/oscarserver.h"
#include "tests/support/oscar/serverconsole.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

using namespace mervok::icq::testing;

namespace {

const char kUsage[] =
    "usage: mervok-oscar-server [--account UIN:PASSWORD[:auth]]... [--accounts FILE] [--port-file FILE]\n"
    "                           [--real-rates] [--no-md5] [--help]\n"
    "\n"
    "A loopback OSCAR server for tests. Listens on 127.0.0.1 on a port the system picks and prints\n"
    "\"PORT n\" first, then reads commands from standard input (see the \"help\" of ServerConsole).\n"
    "\n"
    "  --account UIN:PASSWORD[:auth]  an account; \"auth\" makes others ask before adding it\n"
    "  --accounts FILE                accounts, one \"UIN PASSWORD [auth]\" a line, # for comments\n"
    "  --port-file FILE               also write the port to FILE\n"
    "  --real-rates                   start every session with the rate levels a real ICQ server\n"
    "                                 advertised right after a login (message class at 4423, below\n"
    "                                 its alert level 5000: a client that never lets a SNAC reach the\n"
    "                                 alert level holds its first message back for about 16 s).\n"
    "                                 Without it every class starts at its maximum level, as for an\n"
    "                                 account at rest, and the first messages go out at once. The\n"
    "                                 class parameters and their enforcement are the same either way.\n"
    "  --no-md5                       leave the MD5 key request (17,06) unanswered, as a server\n"
    "                                 that knows only the roasted-password login does\n"
    "  --help                         this text\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    OscarServer server;
    QString portFile;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--account" && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(u':');
            if (parts.size() >= 2)
                server.addAccount(parts[0].toUInt(), parts[1], parts.size() > 2 && parts[2] == u"auth");
        } else if (args[i] == u"--accounts" && i + 1 < args.size()) {
            QFile f(args[++i]);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
                return 2;
            }
            while (!f.atEnd()) {
                const QString line = QString::fromUtf8(f.readLine()).trimmed();
                if (line.isEmpty() || line.startsWith(u'#'))
                    continue;
                const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
                if (parts.size() >= 2)
                    server.addAccount(parts[0].toUInt(), parts[1], parts.size() > 2 && parts[2] == u"auth");
            }
        } else if (args[i] == u"--port-file" && i + 1 < args.size()) {
            portFile = args[++i];
        } else if (args[i] == u"--real-rates") {
            server.setRateClasses(OscarServer::realRateClasses());
        } else if (args[i] == u"--no-md5") {
            server.setMd5Login(OscarServer::Md5Login::Ignore);
        } else if (args[i] == u"--help") {
            fputs(kUsage, stdout);
            return 0;
        } else {
            fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!server.listen()) {
        fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (!portFile.isEmpty()) {
        QSaveFile f(portFile);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QByteArray::number(server.port()) + '\n');
            f.commit();
        }
    }
    out << "PORT " << server.port() << '\n';
    out.flush();

    ServerConsole console(&server, &out);
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            app.quit(); // standard input closed: the driving test is gone
            return;
        }
        pending.append(buf, n);
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl));
            pending.remove(0, nl + 1);
            if (!console.execute(line)) {
                app.quit();
                return;
            }
        }
    });
    return app.exec();
}
