#include "bot/services/siteparseservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/configfile.h"
#include "bot/engine/message.h"
#include "bot/pools/pooloptions.h"
#include "bot/services/pageextractor.h"
#include "bot/services/parsefiles.h"
#include "bot/store/listfiles.h"
#include "bot/store/textfile.h"

namespace mervok::services {

namespace {

const QString kSection = QStringLiteral("Parse");
const QString kUseCache = QStringLiteral("UseCache");
const QString kCacheTime = QStringLiteral("CacheTime");
const QString kAutoWordWrap = QStringLiteral("AutoWordWrap");
const QString kDeleteTexts = QStringLiteral("DelSymbolsOnParse");
const QString kReplaceTexts = QStringLiteral("ReplaceParseText");

// The order of the site-parse stage's handlers; there is one.
constexpr int kStageOrder = 0;

QString withoutLineBreaks(QString text)
{
    text.remove(QStringLiteral("\r\n"));
    text.remove(u'\n');
    return text;
}

} // namespace

SiteParseService::SiteParseService(engine::Engine &engine) : m_engine(engine)
{
    engine.addStageHandler(engine::Stage::SiteParse, kStageOrder, QStringLiteral("siteparse"),
                           [this](engine::Message &m) { return runParseCommand(m.text, m.uin); });
}

SiteParseService::~SiteParseService()
{
    cancelCacheCleanUp();
}

void SiteParseService::start(engine::Engine &engine)
{
    loadOptions();
    connect(&engine.configFile(), &engine::ConfigFile::aboutToSave, this, [this] { saveOptions(); });

    store::ListFiles &files = engine.listFiles();
    const QString folder = QStringLiteral("Resources");
    files.add({parseFiles::listName(), folder,
               [this](const QString &path) {
                   const auto list = parseFiles::readList(path);
                   if (list)
                       m_commands = *list;
                   return list.has_value();
               },
               [this](const QString &path) { return parseFiles::writeList(path, m_commands); }});
    files.add({parseFiles::deleteName(), folder,
               [this](const QString &path) {
                   const auto texts = parseFiles::readTexts(path);
                   if (texts)
                       m_options.textsToDelete = *texts;
                   return texts.has_value();
               },
               [this](const QString &path) { return parseFiles::writeTexts(path, m_options.textsToDelete); }});
    files.add({parseFiles::resultReplaceName(), folder,
               [this](const QString &path) {
                   const auto pairs = parseFiles::readPairs(path);
                   if (pairs)
                       m_options.resultReplacements = *pairs;
                   return pairs.has_value();
               },
               [this](const QString &path) { return parseFiles::writePairs(path, m_options.resultReplacements); }});
    files.add({parseFiles::parameterReplaceName(), folder,
               [this](const QString &path) {
                   const auto pairs = parseFiles::readPairs(path);
                   if (pairs)
                       m_options.parameterReplacements = *pairs;
                   return pairs.has_value();
               },
               [this](const QString &path) { return parseFiles::writePairs(path, m_options.parameterReplacements); }});
    // The start-up has read the other list files already.
    for (const QString &name : {parseFiles::listName(), parseFiles::deleteName(), parseFiles::resultReplaceName(),
                                parseFiles::parameterReplaceName()})
        files.loadFile(name);
    scheduleCacheCleanUp();
    emit commandsChanged();
}

void SiteParseService::shutdown(engine::Engine &)
{
    cancelCacheCleanUp();
}

void SiteParseService::loadOptions()
{
    const store::SettingsIni &ini = m_engine.configFile().settings();
    m_options.useCache = ini.boolValue(kSection, kUseCache);
    m_options.cacheMinutes = std::max(1, ini.intValue(kSection, kCacheTime));
    m_options.autoWordWrap = ini.boolValue(kSection, kAutoWordWrap);
    m_options.deleteTexts = ini.boolValue(kSection, kDeleteTexts);
    m_options.replaceTexts = ini.boolValue(kSection, kReplaceTexts);
}

void SiteParseService::saveOptions()
{
    store::SettingsIni &ini = m_engine.configFile().settings();
    ini.setBoolValue(kSection, kUseCache, m_options.useCache);
    ini.setIntValue(kSection, kCacheTime, m_options.cacheMinutes);
    ini.setBoolValue(kSection, kAutoWordWrap, m_options.autoWordWrap);
    ini.setBoolValue(kSection, kDeleteTexts, m_options.deleteTexts);
    ini.setBoolValue(kSection, kReplaceTexts, m_options.replaceTexts);
}

void SiteParseService::addCommand(const ParseCommand &command)
{
    m_commands.append(command);
    emit commandsChanged();
}

void SiteParseService::setCommand(int row, const ParseCommand &command)
{
    if (row < 0 || row >= m_commands.size())
        return;
    m_commands[row] = command;
    emit commandsChanged();
}

void SiteParseService::removeCommand(int row)
{
    if (row < 0 || row >= m_commands.size())
        return;
    m_commands.removeAt(row);
    emit commandsChanged();
}

void SiteParseService::setOpen(int row, bool open)
{
    if (row < 0 || row >= m_commands.size())
        return;
    m_commands[row].open = open;
    emit commandsChanged();
}

void SiteParseService::setOptions(const ParseOptions &options)
{
    const bool restart = options.useCache != m_options.useCache || options.cacheMinutes != m_options.cacheMinutes;
    m_options = options;
    m_options.cacheMinutes = std::max(1, m_options.cacheMinutes);
    if (restart)
        scheduleCacheCleanUp();
}

QString SiteParseService::cachePath() const
{
    return m_engine.dataPath(QStringLiteral("Temp/Parse.html"));
}

void SiteParseService::scheduleCacheCleanUp()
{
    cancelCacheCleanUp();
    if (!m_options.useCache)
        return;
    m_cacheTimer = m_engine.clock().schedule(
        qint64(m_options.cacheMinutes) * 60 * 1000, [this] { QFile::remove(cachePath()); }, true);
}

void SiteParseService::cancelCacheCleanUp()
{
    if (m_cacheTimer) {
        m_engine.clock().cancel(m_cacheTimer);
        m_cacheTimer = 0;
    }
}

bool SiteParseService::runParseCommand(const QString &message, quint32 uin)
{
    if (m_commands.isEmpty())
        return false;
    const QString text = withoutLineBreaks(message);
    for (const ParseCommand &command : std::as_const(m_commands)) {
        // An empty word would take every message of the chat.
        if (command.word.isEmpty() || text.left(command.word.size()).toLower() != command.word.toLower())
            continue;
        const ParseCommand chosen = command; // the list may change while the page loads
        const engine::Hooks &hooks = m_engine.hooks();
        if (m_engine.fileOptions().usePopCmdList && hooks.countCommandUse)
            hooks.countCommandUse(chosen.word, QStringLiteral("Парсинг"));
        if (!chosen.open) {
            m_engine.sendToUser(uin, closedText());
            return false;
        }
        m_engine.sendToUser(uin, parseSite(chosen, text.mid(chosen.word.size() + 1)));
        return true;
    }
    return false;
}

QString SiteParseService::parseSite(const ParseCommand &command, const QString &userParameter)
{
    const QString parameter = PageExtractor::replacePairs(userParameter, m_options.parameterReplacements);
    QString address = command.address;
    if (PageExtractor::takesParameter(address)) {
        if (parameter.isEmpty())
            return emptyParameterText();
        address = PageExtractor::addressWith(address, parameter, command.encoding);
        if (!PageExtractor::keepsPathSteps(command.address, address)) {
            m_engine.addError(0, QStringLiteral("Неудача парсинга [Параметр меняет путь адреса]"));
            return failedText();
        }
    }
    const bool alternative = m_options.method == ParseOptions::Method::Alternative;
    const std::optional<QByteArray> bytes = page(address, alternative);
    if (!bytes)
        return failedText();
    const QString text = PageExtractor::decodePage(*bytes, command.encoding);
    const QString extracted = alternative
                                  ? PageExtractor::extractAlternative(text, command.startMarker, command.endMarker,
                                                                      ParseCommand::sizeLimit(command.size))
                                  : PageExtractor::extractNormal(text, command.startMarker, command.endMarker);
    return PageExtractor::finish(extracted, command, m_options);
}

std::optional<QByteArray> SiteParseService::page(const QString &address, bool alternative)
{
    const bool cached = alternative && m_options.useCache;
    if (cached) {
        // The cached page stands for every address until the timer deletes it, so it is not
        // fetched again.
        QFile file(cachePath());
        if (file.open(QIODevice::ReadOnly))
            return file.read(HttpFetcher::kDefaultMaxBytes);
    }
    QString why;
    HttpFetcher::Result fetched;
    if (const std::optional<QNetworkProxy> through = proxy(&why))
        fetched = m_fetcher.get(address, *through);
    else
        fetched.error = why;
    if (!fetched.ok) {
        m_engine.addError(0, QStringLiteral("Неудача парсинга [") + fetched.error + u']');
        return std::nullopt;
    }
    if (cached) {
        QDir(m_engine.dataDir()).mkpath(QStringLiteral("Temp"));
        store::writeFileAtomic(cachePath(), fetched.body);
    }
    return fetched.body;
}

std::optional<QNetworkProxy> SiteParseService::proxy(QString *why) const
{
    if (!m_proxyOptions)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const pools::PoolOptions &o = *m_proxyOptions;
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    switch (pools::PoolOptions::proxyTypeOf(o.proxyType)) {
    case icq::ProxyType::None:
        return proxy;
    case icq::ProxyType::Http:
    case icq::ProxyType::Https:
        proxy.setType(QNetworkProxy::HttpProxy);
        break;
    case icq::ProxyType::Socks5:
        proxy.setType(QNetworkProxy::Socks5Proxy);
        break;
    case icq::ProxyType::Socks4:
        // Going around the chosen proxy is not an option, and Qt Network speaks no SOCKS4.
        *why = QStringLiteral("Прокси SOCKS4 не поддерживается для загрузки страниц");
        return std::nullopt;
    }
    proxy.setHostName(o.proxyHost);
    proxy.setPort(o.proxyPort);
    if (o.proxyAuth) {
        proxy.setUser(o.proxyLogin);
        proxy.setPassword(o.proxyPassword);
    }
    return proxy;
}

} // namespace mervok::services
