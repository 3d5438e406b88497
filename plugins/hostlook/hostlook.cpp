// The exports of the address look-up plug-in. The host writes the domain name into
// hostlook.dat beside the library before each call; the plug-in reads it and deletes it.

#include <optional>
#include <type_traits>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>

#include "pluginkit.h"

using mervok::plugins::guarded;
using mervok::plugins::setAnswer;

namespace {

const QString kNoParameter = QStringLiteral("Не удалось получить информацию.");
const QString kLookupFailed = QStringLiteral("Не удалось обработать информацию.");
constexpr int kPauseMilliseconds = 600;
constexpr qsizetype kMaxNameLength = 255;

// The parameter file goes whatever happens, so an old name is never looked up twice.
class RemoveOnExit
{
public:
    explicit RemoveOnExit(QString path) : m_path(std::move(path)) {}
    ~RemoveOnExit() { QFile::remove(m_path); }
    RemoveOnExit(const RemoveOnExit &) = delete;
    RemoveOnExit &operator=(const RemoveOnExit &) = delete;

private:
    QString m_path;
};

QHostInfo lookUp(const QString &name)
{
    if (QCoreApplication::instance() == nullptr)
        return QHostInfo::fromName(name);
    // Waiting in an event loop keeps the bot's window and timers going during the look-up.
    QHostInfo result;
    QEventLoop loop;
    QHostInfo::lookupHost(name, &loop, [&](const QHostInfo &info) {
        result = info;
        loop.quit();
    });
    loop.exec();
    return result;
}

// The first IPv4 address, or nothing when the name has none.
std::optional<QString> firstIpv4Address(const QString &name)
{
    // An empty name stands for this machine.
    const QHostInfo info = lookUp(name.isEmpty() ? QHostInfo::localHostName() : name);
    for (const QHostAddress &address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return std::nullopt;
}

void answerLookUp(char **answer)
{
    const QString path = mervok::plugins::libraryFolder() + QStringLiteral("/hostlook.dat");
    QFile file(path);
    if (!file.exists()) {
        setAnswer(answer, kNoParameter);
        return;
    }
    RemoveOnExit removeParameterFile(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setAnswer(answer, kNoParameter);
        return;
    }
    const QStringList lines = mervok::plugins::splitLines(mervok::plugins::decodeFileText(file.read(64 * 1024)));
    file.close();
    const QString name = lines.isEmpty() ? QString() : lines.first().trimmed();

    mervok::plugins::pause(kPauseMilliseconds);

    // No domain name is longer than 255 characters; the resolver is not asked.
    if (name.size() > kMaxNameLength) {
        setAnswer(answer, kLookupFailed);
        return;
    }
    // A name without an address leaves the answer as the host passed it.
    if (const std::optional<QString> address = firstIpv4Address(name))
        setAnswer(answer, *address);
}

} // namespace

MERVOK_PLUGIN_INFO(PluginType, MERVOK_KIND_CMD)
MERVOK_PLUGIN_INFO(PluginCore, "1")
MERVOK_PLUGIN_INFO(PluginName, "Get IP from Domain")
MERVOK_PLUGIN_INFO(PluginVersion, "0.2.1")
MERVOK_PLUGIN_INFO(PluginAuthor, "Dovra Software")
MERVOK_PLUGIN_INFO(PluginDiscreption,
                   "Получение IP-адреса из домена. Пример использования команды: !getip example.com")
MERVOK_PLUGIN_INFO(PluginCmd, "!домен")

extern "C" MERVOK_PLUGIN_EXPORT void PluginText(char **answer)
{
    if (answer == nullptr)
        return;
    guarded([&] {
        try {
            answerLookUp(answer);
        } catch (...) {
            setAnswer(answer, kLookupFailed);
        }
    });
}

extern "C" MERVOK_PLUGIN_EXPORT void command(const char *, char **answer)
{
    if (answer == nullptr)
        return;
    guarded([&] { setAnswer(answer, QStringLiteral("!домен")); });
}

static_assert(std::is_same_v<decltype(&PluginName), MervokInfoFunction>);
static_assert(std::is_same_v<decltype(&PluginText), MervokPluginTextFunction>);
static_assert(std::is_same_v<decltype(&command), MervokCommandFunction>);
