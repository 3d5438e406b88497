#include "pooltoolbar.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>

#include "bot/pools/poolmanager.h"

namespace mervok::console {

PoolToolBar::PoolToolBar(pools::PoolManager &pools, QWidget *parent)
    : QToolBar(parent)
    , m_pools(pools)
{
    setObjectName(QStringLiteral("tbPools"));
    setWindowTitle(QStringLiteral("Пулы"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    connect(&pools, &pools::PoolManager::poolsChanged, this, &PoolToolBar::rebuild);
    connect(&pools, &pools::PoolManager::rowChanged, this, &PoolToolBar::showRow);
    rebuild();
}

QIcon PoolToolBar::picture(int number)
{
    // A lamp: green online, red offline, grey while the pool has not tried to connect yet.
    QColor fill(0x9a, 0xa3, 0xad);
    if (number == pools::PoolManager::kPictureOnline)
        fill = QColor(0x2e, 0xa0, 0x43);
    else if (number == pools::PoolManager::kPictureOffline)
        fill = QColor(0xd0, 0x3b, 0x2f);
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QRectF(5, 4.5, 4.5, 3.5));
    return QIcon(pm);
}

QAction *PoolToolBar::action(quint32 poolUin) const
{
    const auto all = actions();
    for (QAction *a : all)
        if (a->data().toUInt() == poolUin)
            return a;
    return nullptr;
}

void PoolToolBar::rebuild()
{
    clear();
    for (int i = 0; i < m_pools.poolCount(); ++i) {
        const quint32 uin = m_pools.row(i).uin;
        QAction *a = addAction(QString::number(uin));
        a->setObjectName(QStringLiteral("tbPool") + QString::number(uin));
        a->setData(uin);
        connect(a, &QAction::triggered, this, [this, uin] { m_pools.toggleFromToolbar(uin); });
        showRow(i);
    }
}

void PoolToolBar::showRow(int index)
{
    if (index < 0 || index >= m_pools.poolCount())
        return;
    const auto row = m_pools.row(index);
    if (QAction *a = action(row.uin)) {
        a->setIcon(picture(row.picture));
        a->setToolTip(row.picture == pools::PoolManager::kPictureOnline
                          ? QString::number(row.uin) + QStringLiteral(": отключить")
                          : QString::number(row.uin) + QStringLiteral(": подключить"));
    }
}

} // namespace mervok::console
