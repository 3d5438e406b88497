#include "titlestrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

namespace mervok::console {

TitleStrip::TitleStrip(QWidget *parent)
    : QWidget(parent)
    , m_menuButton(new QToolButton(this))
    , m_tabs(new QTabBar(this))
    , m_title(new QLabel(this))
{
    setObjectName(QStringLiteral("titleStrip"));
    setAttribute(Qt::WA_StyledBackground);
    m_menuButton->setObjectName(QStringLiteral("btnTitleMenu"));
    m_menuButton->setText(QStringLiteral("Меню"));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tabs->setObjectName(QStringLiteral("tbTitlePages"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setFocusPolicy(Qt::TabFocus);
    m_title->setObjectName(QStringLiteral("lbTitle"));
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 10, 0);
    row->setSpacing(0);
    row->addWidget(m_menuButton, 0, Qt::AlignBottom);
    row->addSpacing(18);
    row->addWidget(m_tabs, 0, Qt::AlignBottom);
    row->addStretch(1);
    row->addWidget(m_title);

    connect(m_tabs, &QTabBar::currentChanged, this, &TitleStrip::pageChosen);
}

void TitleStrip::setMenu(QMenu *menu)
{
    m_menuButton->setMenu(menu);
}

void TitleStrip::setPages(const QStringList &captions)
{
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const QString &c : captions)
        m_tabs->addTab(c);
}

void TitleStrip::setCurrentPage(int index)
{
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(index);
}

int TitleStrip::currentPage() const
{
    return m_tabs->currentIndex();
}

void TitleStrip::setTitle(const QString &title)
{
    m_title->setText(title);
}

} // namespace mervok::console
