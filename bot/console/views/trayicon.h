#pragma once
// The window's tray icon: "Свернуть в трей" hides the window behind it, a click brings the window
// back, and the diagnostics' balloons (the check action's result) show from it.

#include <QObject>
#include <QPointer>

#include "bot/diagnostics/diagnosticsservice.h"
#include "miniwindow.h"

class QSystemTrayIcon;
class QWidget;

namespace mervok::console {

class PageContext;

class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // The window's tray icon, made on first use as a child of the window; null before the window
    // exists.
    static TrayIcon *of(PageContext &context);

    void minimizeToTray();
    void restoreWindow();
    bool isMinimized() const { return m_minimized; }

    // "Мини-окно" on or off.
    void setMiniWindowShown(bool shown);
    MiniWindow *miniWindow() const { return m_mini; }

    void showBalloon(const QString &title, const QString &text, diagnostics::DiagnosticsService::BalloonIcon icon);
    // The last balloon, also where no system tray exists (a bare X server, offscreen).
    QString lastBalloonTitle() const { return m_lastTitle; }
    QString lastBalloonText() const { return m_lastText; }
    diagnostics::DiagnosticsService::BalloonIcon lastBalloonIcon() const { return m_lastIcon; }

private:
    TrayIcon(PageContext &context, QWidget *window);

    PageContext &m_context;
    QPointer<QWidget> m_window;
    QSystemTrayIcon *m_tray;
    QPointer<MiniWindow> m_mini;
    bool m_minimized = false;
    QString m_lastTitle;
    QString m_lastText;
    diagnostics::DiagnosticsService::BalloonIcon m_lastIcon = diagnostics::DiagnosticsService::BalloonIcon::Info;
};

} // namespace mervok::console
