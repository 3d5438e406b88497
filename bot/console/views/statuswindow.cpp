#include "statuswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "bot/pools/poolmanager.h"
#include "bot/pools/statustable.h"

namespace mervok::console {

StatusWindow::StatusWindow(pools::PoolManager &pools, QWidget *parent)
    : QDialog(parent)
    , m_pools(pools)
    , m_status(new QComboBox)
    , m_xStatus(new QComboBox)
    , m_xText(new QLineEdit)
    , m_birthday(new QCheckBox(QStringLiteral("Шарик дня рождения")))
    , m_disconnect(new QPushButton(QStringLiteral("Отключиться")))
{
    setObjectName(QStringLiteral("StatusForm"));
    setWindowTitle(QStringLiteral("Сменить статус"));
    m_status->setObjectName(QStringLiteral("cbStatus"));
    m_status->addItems(pools::StatusTable::statusCaptions());
    m_xStatus->setObjectName(QStringLiteral("cbXStatus"));
    m_xStatus->addItems(pools::StatusTable::xStatusCaptions());
    m_xText->setObjectName(QStringLiteral("eXStatusText"));
    m_xText->setPlaceholderText(QStringLiteral("Текст X-статуса"));
    m_birthday->setObjectName(QStringLiteral("chBirthDay"));
    m_disconnect->setObjectName(QStringLiteral("bDisconnect"));

    const pools::StatusChoice &choice = pools.statusChoice();
    m_status->setCurrentIndex(choice.status);
    m_xStatus->setCurrentIndex(choice.xStatus);
    m_xText->setText(choice.xStatusText);
    m_birthday->setChecked(choice.birthday);
    // "Нет" has no text.
    const auto enableText = [this](int x) { m_xText->setEnabled(x > 0); };
    enableText(choice.xStatus);
    connect(m_xStatus, &QComboBox::currentIndexChanged, this, enableText);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Статус:"), m_status);
    form->addRow(QStringLiteral("X-статус:"), m_xStatus);
    form->addRow(QStringLiteral("Текст:"), m_xText);
    form->addRow(QString(), m_birthday);

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"));
    cancel->setObjectName(QStringLiteral("bCancel"));
    connect(ok, &QPushButton::clicked, this, [this] {
        applyChoice();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_disconnect, &QPushButton::clicked, this, [this] {
        m_pools.disconnectAction();
        accept();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_disconnect);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(&pools, &pools::PoolManager::onlineChanged, this, &StatusWindow::showOnline);
    showOnline(pools.anyOnline());
    resize(360, sizeHint().height());
}

void StatusWindow::showOnline(bool anyOnline)
{
    m_disconnect->setVisible(anyOnline);
}

void StatusWindow::applyChoice()
{
    pools::StatusChoice &choice = m_pools.statusChoice();
    choice.status = qMax(0, m_status->currentIndex());
    choice.xStatus = qMax(0, m_xStatus->currentIndex());
    choice.xStatusText = choice.xStatus > 0 ? m_xText->text() : QString();
    choice.birthday = m_birthday->isChecked();
    m_pools.applyStatus();
}

void StatusWindow::run(pools::PoolManager &pools, QWidget *parent)
{
    StatusWindow window(pools, parent);
    window.exec();
}

} // namespace mervok::console
