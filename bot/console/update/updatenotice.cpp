#include "updatenotice.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTextDocument>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "bot/console/markupview.h"
#include "bot/update/versionfile.h"

namespace mervok::console {

UpdateNotice::UpdateNotice(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_view(new MarkupView)
{
    setObjectName(QStringLiteral("UpdateNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(380, 180);
    setAutoFillBackground(true);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(6, 4, 6, 6);
    frame->setSpacing(2);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("btNoticeClose"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setFixedSize(20, 20);
    top->addWidget(close);
    frame->addLayout(top);
    m_view->setObjectName(QStringLiteral("lbUpdateNotice"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->addWidget(m_view, 1);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    connect(m_view, &MarkupView::actionLinkActivated, this, &UpdateNotice::activateLink);
}

void UpdateNotice::setMarkup(const QString &markup)
{
    // A link colour that reads on the dark skins as well as on the light ones.
    m_view->document()->setDefaultStyleSheet(QStringLiteral("a { color: #3d8fe0; }"));
    m_markup = markup;
    m_view->setMarkup(markup);
}

void UpdateNotice::showInCorner()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move(area.right() - width() - 8, area.bottom() - height() - 8);
    show();
    raise();
}

void UpdateNotice::activateLink(const QString &href)
{
    if (href == u"showwindow") {
        hide();
        emit showWindowRequested();
        return;
    }
    // Only web addresses leave the program; anything else from the server is ignored.
    const QUrl url = update::webAddress(href);
    if (url.isValid())
        emit webLinkRequested(url);
}

} // namespace mervok::console
