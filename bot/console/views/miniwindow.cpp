#include "miniwindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QScreen>

#include "bot/engine/engine.h"
#include "bot/engine/statistics.h"

namespace mervok::console {

MiniWindow::MiniWindow(engine::Engine &engine, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_engine(engine)
    , m_chat(new QLabel)
    , m_newUsers(new QLabel)
    , m_online(new QLabel)
{
    setObjectName(QStringLiteral("MiniForm"));
    setWindowTitle(QStringLiteral("Статистика"));
    // A window of its own over other programs: it keeps its own light look whatever the skin.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#MiniForm { background: #fbfaf4; } QLabel { color: #1d2430; }"));
    m_chat->setObjectName(QStringLiteral("lbMiniChat"));
    m_newUsers->setObjectName(QStringLiteral("lbMiniNewUsers"));
    m_online->setObjectName(QStringLiteral("lbMiniOnline"));
    for (QLabel *l : {m_chat, m_newUsers, m_online}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    auto *form = new QFormLayout(this);
    form->setContentsMargins(10, 8, 10, 8);
    form->addRow(QStringLiteral("Сообщений в чате:"), m_chat);
    form->addRow(QStringLiteral("Новых пользователей:"), m_newUsers);
    form->addRow(QStringLiteral("Пользователей онлайн:"), m_online);
    connect(&engine.statistics(), &engine::Statistics::countersChanged, this, &MiniWindow::showCounters);
    showCounters();
    setFixedSize(220, sizeHint().height());
}

QString MiniWindow::valueText(const QString &name) const
{
    const QLabel *l = findChild<QLabel *>(name);
    return l ? l->text() : QString();
}

void MiniWindow::showCounters()
{
    const engine::Counters &c = m_engine.statistics().counters();
    m_chat->setText(QString::number(c.chatLinesIn));
    m_newUsers->setText(QString::number(c.newUsers));
    m_online->setText(QString::number(m_engine.onlineList().size()));
}

void MiniWindow::placeAtCorner()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    move(s.width() - frameGeometry().width() - 2, s.height() - frameGeometry().height() - 32);
}

void MiniWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closedByOperator();
}

} // namespace mervok::console
