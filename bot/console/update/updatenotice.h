#pragma once
// The small notice in the bottom right corner of the screen that tells the operator a newer
// version exists, with a link to the update window and one to the download page.

#include <QWidget>

namespace mervok::console {

class MarkupView;

class UpdateNotice : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateNotice(QWidget *parent = nullptr);

    void setMarkup(const QString &markup);
    QString markup() const { return m_markup; }
    // Shows it at the bottom right of the screen the parent window is on.
    void showInCorner();
    MarkupView *view() const { return m_view; }

    // A link of the notice: "showwindow" opens the update window, a web address the browser.
    void activateLink(const QString &href);

signals:
    void showWindowRequested();
    void webLinkRequested(const QUrl &url);

private:
    MarkupView *m_view;
    QString m_markup;
};

} // namespace mervok::console
