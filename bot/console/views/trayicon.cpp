#include "trayicon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "bot/console/imagelist.h"
#include "bot/console/pagecontext.h"
#include "bot/engine/engine.h"
#include "miniwindow.h"

namespace mervok::console {

TrayIcon *TrayIcon::of(PageContext &context)
{
    if (!context.window)
        return nullptr;
    if (auto *existing = context.window->findChild<TrayIcon *>(QStringLiteral("trayIcon"), Qt::FindDirectChildrenOnly))
        return existing;
    return new TrayIcon(context, context.window);
}

TrayIcon::TrayIcon(PageContext &context, QWidget *window)
    : QObject(window)
    , m_context(context)
    , m_window(window)
    , m_tray(new QSystemTrayIcon(this))
{
    setObjectName(QStringLiteral("trayIcon"));
    m_tray->setIcon(QIcon(ImageList::instance().pixmap(ImageList::Bot)));
    m_tray->setToolTip(window->windowTitle());
    auto *menu = new QMenu(window);
    QAction *restore = menu->addAction(QStringLiteral("Развернуть"));
    connect(restore, &QAction::triggered, this, &TrayIcon::restoreWindow);
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            restoreWindow();
    });
}

void TrayIcon::minimizeToTray()
{
    if (!m_window)
        return;
    m_minimized = true;
    m_tray->setToolTip(m_window->windowTitle());
    m_tray->show();
    m_window->hide();
    if (m_mini && m_mini->isVisible()) {
        m_mini->show();
        m_mini->raise();
    }
}

void TrayIcon::restoreWindow()
{
    if (!m_window)
        return;
    m_minimized = false;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    m_tray->hide();
}

void TrayIcon::setMiniWindowShown(bool shown)
{
    if (!shown) {
        if (m_mini)
            m_mini->hide();
        return;
    }
    if (!m_mini) {
        m_mini = new MiniWindow(*m_context.engine, m_window);
        connect(m_mini, &MiniWindow::closedByOperator, this, [this] {
            if (auto *entry = m_window ? m_window->findChild<QAction *>(QStringLiteral("miMiniWindow")) : nullptr)
                entry->setChecked(false);
        });
    }
    m_mini->showCounters();
    m_mini->show();
    m_mini->placeAtCorner();
    m_mini->raise();
}

void TrayIcon::showBalloon(const QString &title, const QString &text,
                           diagnostics::DiagnosticsService::BalloonIcon icon)
{
    m_lastTitle = title;
    m_lastText = text;
    m_lastIcon = icon;
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    using Icon = diagnostics::DiagnosticsService::BalloonIcon;
    const QSystemTrayIcon::MessageIcon shown = icon == Icon::Error     ? QSystemTrayIcon::Critical
                                               : icon == Icon::Warning ? QSystemTrayIcon::Warning
                                                                       : QSystemTrayIcon::Information;
    // A balloon needs the icon; while the window is up the icon shows only for the balloon's time.
    const bool wasShown = m_tray->isVisible();
    m_tray->show();
    m_tray->showMessage(title, text, shown, 10000);
    if (!wasShown && !m_minimized)
        QTimer::singleShot(10000, this, [this] {
            if (!m_minimized)
                m_tray->hide();
        });
}

} // namespace mervok::console
