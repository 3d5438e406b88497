#include "pooleditor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "bot/pools/poolmanager.h"

namespace mervok::console {

PoolEditor::PoolEditor(pools::PoolManager &pools, quint32 editUin, QWidget *parent)
    : QDialog(parent)
    , m_pools(pools)
    , m_editUin(editUin)
    , m_uin(new QLineEdit)
    , m_password(new QLineEdit)
    , m_limit(new QSpinBox)
    , m_problem(new QLabel)
{
    setObjectName(QStringLiteral("PoolEditor"));
    setWindowTitle(editUin ? QStringLiteral("Редактирование пула") : QStringLiteral("Добавление пула"));
    m_uin->setObjectName(QStringLiteral("ePoolUIN"));
    m_uin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,10}")), m_uin));
    // The password is only ever typed into a masked field; it is never shown in the clear.
    m_password->setObjectName(QStringLiteral("ePoolPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_limit->setObjectName(QStringLiteral("ePoolLimit"));
    m_limit->setRange(1, 100000);
    m_limit->setValue(25);
    m_problem->setObjectName(QStringLiteral("lPoolProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_problem->hide();

    if (editUin) {
        const int i = pools.indexOf(editUin);
        if (i >= 0) {
            const auto row = pools.row(i);
            m_uin->setText(QString::number(row.uin));
            m_password->setText(row.password);
            m_limit->setValue(row.limit);
        }
    }

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("UIN:"), m_uin);
    form->addRow(QStringLiteral("Пароль:"), m_password);
    form->addRow(QStringLiteral("Лимит пользователей:"), m_limit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (apply())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    resize(340, sizeHint().height());
}

void PoolEditor::showProblem(const QString &text)
{
    m_problem->setText(text);
    m_problem->show();
}

bool PoolEditor::apply()
{
    bool ok = false;
    const quint32 uin = m_uin->text().toUInt(&ok);
    if (!ok || uin == 0 || m_password->text().isEmpty()) {
        showProblem(QStringLiteral("Необходимо заполнить все поля"));
        return false;
    }
    if (m_editUin)
        return m_pools.editPool(m_editUin, uin, m_password->text(), m_limit->value());
    // The manager tells the operator about a UIN that is already a pool.
    if (m_pools.addPool(uin, m_password->text(), m_limit->value()) != pools::PoolManager::AddResult::Added)
        return false;
    QString error;
    if (!m_pools.savePools(&error) && !error.isEmpty())
        showProblem(error);
    return true;
}

bool PoolEditor::run(pools::PoolManager &pools, quint32 editUin, QWidget *parent)
{
    PoolEditor editor(pools, editUin, parent);
    return editor.exec() == QDialog::Accepted;
}

} // namespace mervok::console
