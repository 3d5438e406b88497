#pragma once
// Site parsing as a feature: the parse commands that answer a word with text cut out of a web
// page, their settings and files, the page cache in Temp with its clean-up timer, and the
// pipeline's site-parse stage.

#include <QList>
#include <QNetworkProxy>
#include <QObject>

#include "bot/engine/service.h"
#include "bot/services/httpfetcher.h"
#include "bot/services/parsecommand.h"
#include "bot/services/parseoptions.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::pools {
struct PoolOptions;
}

namespace mervok::services {

class SiteParseService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    // Installs the site-parse stage of the pipeline.
    explicit SiteParseService(engine::Engine &engine);
    ~SiteParseService() override;

    QString name() const override { return QStringLiteral("siteparse"); }
    // Reads the Parse section of Settings.ini, registers and reads the four files, starts the
    // cache timer.
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    // Texts the parse commands answer with.
    static QString closedText() { return QStringLiteral("Данная команда недоступна"); }
    static QString emptyParameterText() { return QStringLiteral("Пустой параметр"); }
    static QString failedText() { return QStringLiteral("Не удалось обработать команду"); }

    // The parse list, in list order. Edits take effect for the next message.
    const QList<ParseCommand> &commands() const { return m_commands; }
    void addCommand(const ParseCommand &command);
    void setCommand(int row, const ParseCommand &command);
    void removeCommand(int row);
    void setOpen(int row, bool open);

    // The connection options whose proxy the page fetches go through (the account pools' options,
    // given by the application root); without them pages are fetched directly.
    void useProxyOptions(const pools::PoolOptions &options) { m_proxyOptions = &options; }

    const ParseOptions &options() const { return m_options; }
    // New options take effect at once; switching caching on restarts the clean-up timer.
    void setOptions(const ParseOptions &options);

    // RunParseCommand: true when an open parse command answered (the message is consumed).
    bool runParseCommand(const QString &text, quint32 uin);
    // ParseSite: the reply for one command with the user's parameter.
    QString parseSite(const ParseCommand &command, const QString &parameter);

    // The page cache beside the program.
    QString cachePath() const;
    HttpFetcher &fetcher() { return m_fetcher; }

signals:
    void commandsChanged();

private:
    void loadOptions();
    void saveOptions();
    void scheduleCacheCleanUp();
    void cancelCacheCleanUp();
    // The page to cut from, or nothing after a failure that is already recorded.
    std::optional<QByteArray> page(const QString &address, bool alternative);
    // The proxy of the bot's connection options; nothing when that kind cannot carry HTTP.
    std::optional<QNetworkProxy> proxy(QString *why) const;

    engine::Engine &m_engine;
    HttpFetcher m_fetcher;
    QList<ParseCommand> m_commands;
    ParseOptions m_options;
    int m_cacheTimer = 0;
    const pools::PoolOptions *m_proxyOptions = nullptr;
};

} // namespace mervok::services
