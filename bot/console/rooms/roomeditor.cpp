#include "roomeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "bot/engine/engine.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"

namespace mervok::console {

using store::Rooms;

RoomEditor::RoomEditor(engine::Engine &engine, int roomId, QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_id(roomId)
    , m_name(new QLineEdit)
    , m_password(new QLineEdit)
    , m_author(new QLineEdit)
    , m_moderator(new QLineEdit)
    , m_description(new QPlainTextEdit)
    , m_startMsg(new QPlainTextEdit)
    , m_type(new QComboBox)
    , m_max(new QSpinBox)
    , m_access(new QSpinBox)
    , m_icon(new QSpinBox)
    , m_feedbackUin(new QSpinBox)
    , m_vip(new QCheckBox(QStringLiteral("Только для VIP пользователей")))
    , m_enabled(new QCheckBox(QStringLiteral("Комната доступна")))
    , m_feedbackHistory(new QCheckBox(QStringLiteral("Сохранять историю обратной связи")))
{
    setWindowTitle(QStringLiteral("Редактирование комнаты"));
    setObjectName(QStringLiteral("RoomEditor"));
    m_name->setObjectName(QStringLiteral("eRoomName"));
    m_type->addItems({QStringLiteral("Обмен сообщениями"), QStringLiteral("Обратная связь"), QStringLiteral("Викторина")});
    for (QSpinBox *box : {m_max, m_access, m_icon})
        box->setRange(0, 1000000);
    m_feedbackUin->setRange(0, 2147483647);
    m_description->setMaximumHeight(70);
    m_startMsg->setMaximumHeight(70);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("ID:"), new QLabel(QString::number(roomId)));
    form->addRow(QStringLiteral("Название:"), m_name);
    form->addRow(QStringLiteral("Описание:"), m_description);
    form->addRow(QStringLiteral("Тип комнаты:"), m_type);
    form->addRow(QStringLiteral("Пароль (\"0\" - без пароля):"), m_password);
    form->addRow(QStringLiteral("Создатель:"), m_author);
    form->addRow(QStringLiteral("Модератор:"), m_moderator);
    form->addRow(QStringLiteral("Лимит пользователей (0 - без лимита):"), m_max);
    form->addRow(QStringLiteral("Уровень доступа:"), m_access);
    form->addRow(QStringLiteral("Значок:"), m_icon);
    form->addRow(m_vip);
    form->addRow(m_enabled);
    form->addRow(QStringLiteral("Текст приветствия (\"-\" - без приветствия):"), m_startMsg);
    form->addRow(QStringLiteral("UIN обратной связи:"), m_feedbackUin);
    form->addRow(m_feedbackHistory);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const store::Row r = engine.rows(store::TableId::Rooms).read({Rooms::ID, roomId});
    m_valid = r.exists();
    if (!m_valid)
        return;
    m_name->setText(r.text(Rooms::roomName));
    m_description->setPlainText(r.text(Rooms::roomDiscreption));
    m_type->setCurrentIndex(std::clamp(int(r.integer(Rooms::roomType)), 0, 2));
    m_password->setText(r.text(Rooms::roompassword));
    m_author->setText(r.text(Rooms::authorroom));
    m_moderator->setText(r.text(Rooms::moderator));
    m_max->setValue(int(r.integer(Rooms::maxpeoples)));
    m_access->setValue(int(r.integer(Rooms::access)));
    m_icon->setValue(int(r.integer(Rooms::icon)));
    m_vip->setChecked(r.boolean(Rooms::asvip));
    m_enabled->setChecked(r.boolean(Rooms::enabled));
    m_startMsg->setPlainText(r.text(Rooms::StartMsg));
    m_feedbackUin->setValue(int(r.integer(Rooms::feedbackUIN)));
    m_feedbackHistory->setChecked(r.boolean(Rooms::feedbackSaveHistory));
}

bool RoomEditor::save()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Не указано название комнаты"));
        return false;
    }
    const QString password = m_password->text().isEmpty() ? QStringLiteral("0") : m_password->text();
    store::Rows &rooms = m_engine.rows(store::TableId::Rooms);
    const bool ok = rooms.update({Rooms::ID, m_id}, {{Rooms::roomName, name},
                                                     {Rooms::roomDiscreption, m_description->toPlainText()},
                                                     {Rooms::roomType, m_type->currentIndex()},
                                                     {Rooms::roompassword, password},
                                                     {Rooms::authorroom, m_author->text()},
                                                     {Rooms::moderator, m_moderator->text()},
                                                     {Rooms::maxpeoples, m_max->value()},
                                                     {Rooms::access, m_access->value()},
                                                     {Rooms::icon, m_icon->value()},
                                                     {Rooms::asvip, m_vip->isChecked()},
                                                     {Rooms::enabled, m_enabled->isChecked()},
                                                     {Rooms::StartMsg, m_startMsg->toPlainText()},
                                                     {Rooms::feedbackUIN, m_feedbackUin->value()},
                                                     {Rooms::feedbackSaveHistory, m_feedbackHistory->isChecked()}});
    if (!ok) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Не удалось сохранить комнату: ") + rooms.lastError());
        return false;
    }
    return true;
}

} // namespace mervok::console
