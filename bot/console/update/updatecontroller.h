#pragma once
// The update check inside the administration window: the check when the window is first shown
// and from the menu, the notice in the corner, the update window, the news line in the header
// with its 30-minute refresh, and the "-upd" greeting. One per main window, made on first use.

#include <functional>

#include <QObject>
#include <QPointer>
#include <QUrl>

#include "bot/console/update/updatewindow.h"

class QLabel;
class QNetworkAccessManager;
class QToolBar;

namespace mervok::update {
class UpdateChecker;
class UpdateInstaller;
} // namespace mervok::update

namespace mervok::console {

class PageContext;
class UpdateNotice;


class UpdateController : public QObject
{
    Q_OBJECT
public:
    // The window's controller, made (and hooked to the window) on the first call.
    static UpdateController *of(PageContext &context);

    explicit UpdateController(PageContext &context);
    ~UpdateController() override;

    // The options of the page (not stored; each run starts with these values).
    bool checkAtStart = true; // "Проверять обновления при запуске"
    bool sound = true;        // "Доступно обновление (Update.wav)"
    void setBeta(bool beta);  // "Проверять наличие beta версий"
    bool beta() const;

    // The menu's "Проверить обновления" (manual) and the check at start (silent).
    void checkForUpdates(bool manual);
    // What the window does when it is first shown: the "-upd" greeting, then the silent check.
    void onFirstShown(const QStringList &arguments);
    // The link "showwindow": the modal update window (it returns at once; the window stays open).
    UpdateWindow *openUpdateWindow();

    update::UpdateChecker &checker() { return *m_checker; }
    update::UpdateInstaller &installer() { return *m_installer; }
    UpdateNotice *notice() const { return m_notice; }
    QToolBar *header() const { return m_header; }
    QLabel *newsLabel() const { return m_news; }
    UpdateWindow *updateWindow() const { return m_window; }

    // Puts a news line (console mark-up) into the header and shows the header.
    void showNews(const QString &markup);

    // How a web link of the notice or the header is opened; the system's browser by default.
    std::function<void(const QUrl &)> openWebLink;

private:
    PageContext &m_context;
    QNetworkAccessManager *m_network;
    update::UpdateChecker *m_checker;
    update::UpdateInstaller *m_installer;
    UpdateNotice *m_notice;
    QToolBar *m_header = nullptr;
    QLabel *m_news = nullptr;
    QPointer<UpdateWindow> m_window;
};

} // namespace mervok::console
