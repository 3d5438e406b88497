#include "usereditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "bot/store/schema.h"
#include "bot/engine/engine.h"
#include "bot/store/table.h"
#include "../controlvalue.h"
#include "../pagecontext.h"
#include "../prompter.h"

namespace mervok::console {

namespace {

struct Field
{
    const char *column;
    const char *label;
};

const Field kPersonal[] = {
    {"ID", "ID:"},        {"UIN", "UIN:"},          {"Nick", "Ник:"},         {"username", "Имя:"},
    {"usersurname", "Фамилия:"}, {"Sex", "Пол:"},   {"age", "Возраст:"},      {"City", "Город:"},
    {"url", "Сайт:"},     {"Additional", "О себе:"}, {"BDate", "Дата рождения:"},
};
const Field kChat[] = {
    {"Room", "Комната:"},     {"lastRoom", "Прошлая комната:"}, {"level", "Уровень:"}, {"Rate", "Рейтинг:"},
    {"points", "Поинты:"},    {"MsgCount", "Сообщений:"},       {"ParentICQ", "Номер бота:"},
    {"BanReason", "Причина бана:"}, {"step", "Шаг диалога:"},
};
const Field kSwitches[] = {
    {"Ban", "Забанен"}, {"Mute", "Игнорируется"}, {"asvip", "VIP"}, {"HideMode", "Невидимый вход"},
    {"MsgHighPrioritet", "Обрабатывать сообщения вне очереди"},
};

QString rightLabel(const QString &column)
{
    static const QHash<QString, QString> labels = {
        {"canBan", "Банить"},
        {"canKick", "Выкидывать из чата"},
        {"canNews", "Рассылать новости"},
        {"canPrivateAccess", "Видеть личные данные"},
        {"canHideMode", "Входить невидимо"},
        {"canEditUserInfo", "Изменять чужие анкеты"},
        {"canChangeComands", "Изменять команды"},
        {"canEditBotInfo", "Изменять настройки бота"},
        {"canChangeStatusICQ", "Менять статус ICQ"},
        {"canCreateRoom", "Создавать комнаты"},
        {"canEditRoom", "Изменять комнаты"},
        {"canDeleteRoom", "Удалять комнаты"},
        {"canEditRules", "Изменять правила"},
        {"canSymbolsOnNick", "Символы в нике"},
        {"canNoADS", "Без рекламы"},
        {"canAddJokes", "Добавлять анекдоты"},
        {"canWedding", "Женить и разводить"},
        {"canDeleteFromChat", "Удаляться из чата"},
        {"canEditNews", "Изменять новости"},
        {"canDelNews", "Удалять новости"},
        {"canViewOwnerProfile", "Смотреть чужие анкеты"},
        {"canViewStat", "Смотреть статистику"},
        {"canWatchUsers", "Следить за пользователями"},
    };
    return labels.value(column, column);
}

} // namespace

const QStringList &UserEditor::groupRightsColumns()
{
    static const QStringList columns = {
        "canBan",        "canKick",          "canEditUserInfo", "canPrivateAccess", "canHideMode",    "canNews",
        "canChangeComands", "canEditBotInfo", "canChangeStatusICQ", "canEditRules", "canCreateRoom", "canEditRoom",
        "canDeleteRoom", "canSymbolsOnNick", "canNoADS",        "canAddJokes",      "canWedding",     "canDeleteFromChat",
        "canEditNews",   "canDelNews",       "canViewOwnerProfile", "canViewStat",
    };
    return columns;
}

UserEditor::UserEditor(PageContext &context, qint64 rowId, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_rowId(rowId)
    , m_group(new QComboBox)
{
    setObjectName(QStringLiteral("UserForm"));
    setWindowTitle(title);
    setMinimumSize(560, 460);

    const auto line = [this](const Field &f, QFormLayout *form) {
        auto *e = new QLineEdit;
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(f.column));
        form->addRow(QString::fromUtf8(f.label), e);
        m_fields.insert(QString::fromLatin1(f.column), e);
    };

    auto *tabs = new QTabWidget;
    auto *personal = new QWidget;
    auto *pf = new QFormLayout(personal);
    for (const auto &f : kPersonal)
        line(f, pf);
    tabs->addTab(personal, QStringLiteral("Анкета"));

    auto *chat = new QWidget;
    auto *cf = new QFormLayout(chat);
    m_group->setObjectName(QStringLiteral("cbGroup"));
    if (store::Table *groups = m_context.table(QStringLiteral("Groups")); groups && groups->isOpen()) {
        const qint64 keep = groups->currentRowId();
        for (bool more = groups->first(); more && !groups->eof(); more = groups->next())
            m_group->addItem(groups->text(QStringLiteral("GName")));
        if (keep)
            groups->setCurrentRowId(keep);
    }
    cf->addRow(QStringLiteral("Группа:"), m_group);
    for (const auto &f : kChat)
        line(f, cf);
    for (const auto &f : kSwitches) {
        auto *c = new QCheckBox(QString::fromUtf8(f.label));
        c->setObjectName(QStringLiteral("ch") + QString::fromLatin1(f.column));
        cf->addRow(c);
        m_fields.insert(QString::fromLatin1(f.column), c);
    }
    tabs->addTab(chat, QStringLiteral("Чат"));

    auto *rights = new QWidget;
    auto *rg = new QGridLayout(rights);
    const QStringList all = store::Schema::rightsColumns();
    for (int i = 0; i < all.size(); ++i) {
        auto *c = new QCheckBox(rightLabel(all.at(i)));
        c->setObjectName(QStringLiteral("ch") + all.at(i));
        c->setToolTip(all.at(i));
        rg->addWidget(c, i % 12, i / 12);
        m_fields.insert(all.at(i), c);
    }
    rg->setRowStretch(12, 1);
    tabs->addTab(rights, QStringLiteral("Права"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("Сохранить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *col = new QVBoxLayout(this);
    col->addWidget(tabs);
    col->addWidget(buttons);

    load();
    connect(m_group, &QComboBox::activated, this, [this](int) { applyGroupRights(m_group->currentText()); });
}

void UserEditor::load()
{
    store::Table *t = m_context.table(QStringLiteral("Users"));
    if (!t || !t->isOpen())
        return;
    const qint64 keep = t->currentRowId();
    if (t->setCurrentRowId(m_rowId)) {
        for (auto it = m_fields.begin(); it != m_fields.end(); ++it)
            ControlValue::write(it.value(), t->value(it.key()));
        m_group->setCurrentText(t->text(QStringLiteral("Group")));
    }
    if (keep)
        t->setCurrentRowId(keep);
}

bool UserEditor::applyGroupRights(const QString &groupName)
{
    store::Table *users = m_context.table(QStringLiteral("Users"));
    if (!users || !users->isOpen()) {
        m_context.prompter->inform(this, QStringLiteral("База данных не загружена, сохранение невозможно!"));
        return false;
    }
    store::Table *groups = m_context.table(QStringLiteral("Groups"));
    if (!groups || !groups->isOpen())
        return false;
    const qint64 keepGroup = groups->currentRowId();
    bool found = false;
    QHash<QString, QVariant> rights;
    for (bool more = groups->first(); more && !groups->eof(); more = groups->next()) {
        if (groups->text(QStringLiteral("GName")) == groupName) {
            for (const QString &c : groupRightsColumns())
                rights.insert(c, groups->value(c));
            found = true;
            break;
        }
    }
    if (keepGroup)
        groups->setCurrentRowId(keepGroup);
    if (!found)
        return false;
    const qint64 keep = users->currentRowId();
    bool ok = users->setCurrentRowId(m_rowId);
    const QString previousGroup = ok ? users->text(QStringLiteral("Group")) : QString();
    const quint32 uin = ok ? quint32(users->integer(QStringLiteral("UIN"))) : 0;
    for (const QString &c : groupRightsColumns()) {
        if (!ok)
            break;
        ok = users->setValue(c, rights.value(c));
        ControlValue::write(m_fields.value(c), rights.value(c));
    }
    if (ok)
        ok = users->setValue(QStringLiteral("Group"), groupName);
    if (keep)
        users->setCurrentRowId(keep);
    if (ok && groupName != previousGroup)
        tellGroupChanged(uin, groupName);
    return ok;
}

void UserEditor::tellGroupChanged(quint32 uin, const QString &groupName)
{
    engine::Engine *engine = m_context.engine;
    if (!engine || !uin || !engine->profileBool(store::Settings::SendMsgChangeGroup))
        return;
    engine->sendToUser(uin, QStringLiteral("Администратор изменил Вашу группу на \"") + groupName + QLatin1Char('"'));
}

bool UserEditor::save()
{
    store::Table *t = m_context.table(QStringLiteral("Users"));
    if (!t || !t->isOpen()) {
        m_context.prompter->inform(this, QStringLiteral("База данных не загружена, сохранение невозможно!"));
        return false;
    }
    const qint64 keep = t->currentRowId();
    bool ok = t->setCurrentRowId(m_rowId);
    for (auto it = m_fields.cbegin(); ok && it != m_fields.cend(); ++it)
        ok = t->setValue(it.key(), ControlValue::read(it.value()));
    if (ok)
        ok = t->setValue(QStringLiteral("Group"), m_group->currentText());
    if (keep)
        t->setCurrentRowId(keep);
    return ok;
}

} // namespace mervok::console
