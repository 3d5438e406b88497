#include "bot/console/firstrundialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mervok::console {

FirstRunDialog::FirstRunDialog(const Answer &start, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FirstRunDialog"));
    setWindowTitle(QStringLiteral("Первый запуск"));
    auto *layout = new QVBoxLayout(this);

    auto *intro = new QLabel(
        QStringLiteral("<b>Добро пожаловать!</b> Чтобы бот вышел в сеть, укажите его номер ICQ (UIN), пароль "
                       "этого номера и сервер."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *form = new QFormLayout;
    m_uin = new QLineEdit(start.uin ? QString::number(start.uin) : QString(), this);
    m_uin->setObjectName(QStringLiteral("uin"));
    m_uin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{0,9}")), m_uin));
    m_uin->setPlaceholderText(QStringLiteral("например, 123456789"));
    form->addRow(QStringLiteral("Номер (UIN):"), m_uin);
    m_password = new QLineEdit(start.password, this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Пароль:"), m_password);
    layout->addLayout(form);

    auto *serverNote = new QLabel(
        QStringLiteral("ICQ-совместимые серверы держат сообщества их пользователей: адрес сервера и то, как "
                       "завести на нём номер для бота, узнайте у сообщества. Попробовать бота без сети можно "
                       "на своём компьютере: <tt>mervok --demo</tt>."),
        this);
    serverNote->setWordWrap(true);
    layout->addWidget(serverNote);

    auto *serverForm = new QFormLayout;
    m_host = new QLineEdit(start.host, this);
    m_host->setObjectName(QStringLiteral("host"));
    m_host->setPlaceholderText(QStringLiteral("адрес сервера, например icq.example.org"));
    serverForm->addRow(QStringLiteral("Сервер:"), m_host);
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("port"));
    m_port->setRange(1, 65535);
    m_port->setValue(start.port);
    serverForm->addRow(QStringLiteral("Порт:"), m_port);
    layout->addLayout(serverForm);

    auto *after = new QLabel(
        QStringLiteral("Всё это можно изменить позже: номера в \"Настройки → Список номеров\", сервер в "
                       "настройках подключения."),
        this);
    after->setWordWrap(true);
    layout->addWidget(after);

    auto *buttons = new QDialogButtonBox(this);
    m_connect = buttons->addButton(QStringLiteral("Подключиться"), QDialogButtonBox::AcceptRole);
    m_connect->setObjectName(QStringLiteral("connect"));
    buttons->addButton(QStringLiteral("Позже"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (QLineEdit *edit : {m_uin, m_password, m_host})
        connect(edit, &QLineEdit::textChanged, this, &FirstRunDialog::updateButton);
    updateButton();
    setMinimumWidth(460);
}

FirstRunDialog::Answer FirstRunDialog::answer() const
{
    Answer a;
    a.uin = m_uin->text().toUInt();
    a.password = m_password->text();
    a.host = m_host->text().trimmed();
    a.port = quint16(m_port->value());
    return a;
}

bool FirstRunDialog::canConnect() const
{
    const Answer a = answer();
    return a.uin != 0 && !a.password.isEmpty() && !a.host.isEmpty() && !a.host.contains(u' ');
}

void FirstRunDialog::updateButton()
{
    m_connect->setEnabled(canConnect());
}

} // namespace mervok::console
