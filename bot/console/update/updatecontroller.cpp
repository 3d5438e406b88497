#include "updatecontroller.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QToolBar>

#include "bot/console/mainwindow.h"
#include "bot/console/markup.h"
#include "bot/console/optionstore.h"
#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/engine/engine.h"
#include "bot/update/updateaddresses.h"
#include "bot/update/updatechecker.h"
#include "bot/update/updatedstart.h"
#include "bot/update/updateinstaller.h"
#include "bot/update/versionfile.h"
#include "updatenotice.h"
#include "updatewindow.h"

namespace mervok::console {

namespace {

const char *const kObjectName = "updateController";

QString optionText(PageContext &context, const QString &key)
{
    return context.options
               ? context.options->option(QString::fromLatin1(update::UpdateAddresses::kSection), key).toString()
               : QString();
}

} // namespace

UpdateController *UpdateController::of(PageContext &context)
{
    if (!context.window)
        return nullptr;
    if (auto *existing = context.window->findChild<UpdateController *>(QString::fromLatin1(kObjectName)))
        return existing;
    return new UpdateController(context);
}

UpdateController::UpdateController(PageContext &context)
    : QObject(context.window)
    , m_context(context)
    , m_network(new QNetworkAccessManager(this))
    , m_checker(new update::UpdateChecker(m_network, this))
    , m_installer(new update::UpdateInstaller(m_network, context.dataDir, this))
    , m_notice(new UpdateNotice(context.window))
{
    setObjectName(QString::fromLatin1(kObjectName));
    openWebLink = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    m_checker->setAddressSource([this] {
        return update::UpdateAddresses::from([this](const QString &key) { return optionText(m_context, key); });
    });

    connect(m_checker, &update::UpdateChecker::noUpdate, this, [this] {
        m_context.prompter->inform(m_context.window, update::UpdateChecker::noUpdateText());
    });
    connect(m_checker, &update::UpdateChecker::wrongVersionFile, this, [this] {
        m_context.prompter->warn(m_context.window, QString(), update::UpdateChecker::wrongFileText());
    });
    connect(m_checker, &update::UpdateChecker::updateAvailable, this, [this](const QString &markup) {
        if (sound && m_context.engine && m_context.engine->hooks().playSound)
            m_context.engine->hooks().playSound(QStringLiteral("Update.wav"));
        m_notice->setMarkup(markup);
        m_notice->showInCorner();
    });
    connect(m_notice, &UpdateNotice::showWindowRequested, this, &UpdateController::openUpdateWindow);
    connect(m_notice, &UpdateNotice::webLinkRequested, this, [this](const QUrl &url) { openWebLink(url); });
    connect(m_checker, &update::UpdateChecker::newsLine, this, &UpdateController::showNews);

    if (auto *window = qobject_cast<MainWindow *>(context.window)) {
        m_header = new QToolBar(QStringLiteral("Новости"), window);
        m_header->setObjectName(QStringLiteral("pnHeader"));
        m_header->setMovable(false);
        m_header->setFloatable(false);
        m_header->toggleViewAction()->setVisible(false);
        // The window's own background shows through, whatever the skin.
        m_header->setStyleSheet(QStringLiteral("QToolBar#pnHeader { background: transparent; border: 0; }"));
        m_news = new QLabel;
        m_news->setObjectName(QStringLiteral("lbNews"));
        m_news->setTextFormat(Qt::RichText);
        m_news->setContentsMargins(8, 2, 8, 2);
        m_news->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(m_news, &QLabel::linkActivated, this, [this](const QString &href) {
            const QUrl url = update::webAddress(href);
            if (url.isValid())
                openWebLink(url);
        });
        m_header->addWidget(m_news);
        window->addToolBar(Qt::TopToolBarArea, m_header);
        // Shown once there is a line to show.
        m_header->hide();
        connect(window, &MainWindow::firstShown, this,
                [this] { onFirstShown(QCoreApplication::arguments()); });
    }
    // The maker's news at the end of the window's creation and every 30 minutes after.
    m_checker->fetchNews();
    if (m_context.engine)
        m_checker->startNewsTimer(m_context.engine->clock(), m_context.engine);
}

UpdateController::~UpdateController()
{
    m_checker->stopNewsTimer();
}

void UpdateController::setBeta(bool beta)
{
    m_checker->setBeta(beta);
}

bool UpdateController::beta() const
{
    return m_checker->beta();
}

void UpdateController::checkForUpdates(bool manual)
{
    m_checker->checkForUpdates(manual);
}

void UpdateController::onFirstShown(const QStringList &arguments)
{
    if (update::UpdatedStart::isUpdatedStart(arguments))
        m_context.prompter->inform(m_context.window, update::UpdatedStart::message());
    if (checkAtStart)
        checkForUpdates(false);
}

UpdateWindow *UpdateController::openUpdateWindow()
{
    if (m_window)
        return m_window;
    m_installer->setPublicKey(optionText(m_context, QStringLiteral("PublicKey")));
    m_window = new UpdateWindow(*m_checker, *m_installer, *m_context.prompter, m_context.window);
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_window, &UpdateWindow::closeProgramRequested, this, [this] {
        if (m_context.window)
            m_context.window->close();
        else
            QCoreApplication::quit();
    });
    m_window->loadHistory();
    m_window->open();
    return m_window;
}

void UpdateController::showNews(const QString &markup)
{
    if (!m_news)
        return;
    m_news->setText(Markup::toRichText(markup));
    m_news->setToolTip(Markup::toPlainText(markup));
    const bool headerOn = !m_context.options
                          || m_context.options->option(QStringLiteral("Settings"), QStringLiteral("ShowHeaderPanel")).toBool();
    m_header->setVisible(headerOn);
}

} // namespace mervok::console
