#pragma once
// A read-only rich text box for console mark-up: notices, replies and the test window's lines;
// clicks on user, private-message and action links come out as signals instead of navigation.

#include <QTextBrowser>

namespace mervok::console {

class MarkupView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit MarkupView(QWidget *parent = nullptr);

    void setMarkup(const QString &markup);
    // Appends one line of mark-up and keeps the view at its end.
    void appendMarkup(const QString &markup);

signals:
    void userLinkActivated(quint32 uin);
    void privateLinkActivated(quint32 uin);
    void actionLinkActivated(const QString &action);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace mervok::console
