#include "bot/diagnostics/selfcheck.h"

#include <QSqlQuery>

#include "bot/commands/commandtable.h"
#include "bot/diagnostics/errorlist.h"
#include "bot/engine/engine.h"
#include "bot/store/database.h"
#include "bot/store/schema.h"
#include "bot/store/table.h"

namespace mervok::diagnostics {

namespace {

const QString kFix = QStringLiteral("[Исправить]");

QString link(const QString &href, const QString &label = kFix)
{
    return QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + label + QStringLiteral("</a>");
}

bool isTextColumn(store::ColumnType type)
{
    return type == store::ColumnType::Text || type == store::ColumnType::Memo;
}

} // namespace

SelfCheck::SelfCheck(engine::Engine &engine, ErrorList &list, const SelfCheckProbes &probes)
    : m_engine(engine)
    , m_list(list)
    , m_probes(probes)
{
}

void SelfCheck::add(int kind, const QString &text)
{
    m_list.addError(kind, text);
}

int SelfCheck::run()
{
    m_engine.addEventLog(QStringLiteral("Запуск проверки ошибок бота"));
    m_list.reset();

    if (!m_engine.database().isOpen())
        add(entryKind::error, QStringLiteral("Соединение с базой данных отсутствует"));
    checkCommands();
    checkUsers();
    checkRooms();
    checkSettings();
    checkOtherTables();
    checkConsoleChoices();
    checkRegistrationFields();
    checkDropDownLists();
    checkAntiBot();

    const int count = m_list.count();
    m_list.updateCaption();
    if (count == 0) {
        m_engine.addEventLog(QStringLiteral("Проверка завершена. Конфликтов нет."));
    } else {
        m_list.requestErrorTab();
        m_engine.addEventLog(QStringLiteral("Проверка завершена. Конфликтов: ") + QString::number(count));
    }
    return count;
}

void SelfCheck::checkCommands()
{
    store::Table *commands = m_engine.table(QStringLiteral("Commands"));
    if (!commands) {
        add(entryKind::warning, QStringLiteral("Команды бота недоступны   ") + link(QStringLiteral("bl")));
        return;
    }
    if (commands->recordCount() == 0) {
        add(entryKind::warning, QStringLiteral("Команды бота не загружены"));
        return;
    }
    struct Field
    {
        QString name;
        int number;
        QString value;
    };
    QList<Field> fields;
    const QList<store::ColumnInfo> columns = commands->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).type == store::ColumnType::AutoNumber)
            continue; // the key, not a command word
        fields.append({columns.at(i).name, i, commands->text(columns.at(i).name)});
    }

    for (const Field &f : fields) {
        if (!f.value.isEmpty())
            continue;
        const commands::CommandInfo *info = commands::CommandTable::byColumn(f.name);
        const QString label = info && !info->description.isEmpty() ? info->description : f.name;
        add(entryKind::conflict, QStringLiteral("Пустая команда <b>") + f.name + QStringLiteral("</b> (<i>") + label
                                     + QStringLiteral("</i>) {") + QString::number(f.number) + QStringLiteral("}   ")
                                     + link(QStringLiteral("ec") + f.name) + u' '
                                     + link(QStringLiteral("ac") + f.name, QStringLiteral("[Автозаполнение]")));
    }
    for (const Field &a : fields) {
        if (a.value.isEmpty())
            continue;
        for (const Field &b : fields) {
            if (&a == &b || b.value.isEmpty() || !b.value.startsWith(a.value))
                continue;
            add(entryKind::conflict,
                QStringLiteral("Совпадение начального текста \"<b>") + a.value + QStringLiteral("</b>\" (") + a.name
                    + QStringLiteral(") в команде \"<font color=\"clRed\"><b>") + b.value.left(a.value.size())
                    + QStringLiteral("</font></b>") + b.value.mid(a.value.size()) + QStringLiteral("\" (") + b.name
                    + QStringLiteral(")   ") + link(QStringLiteral("dc") + a.name + u'|' + b.name));
        }
    }
}

void SelfCheck::forEachEmptyField(const QString &tableName, const QStringList &extraColumns,
                                  const std::function<void(int, const QString &, const QVariantList &)> &fn)
{
    store::Table *table = m_engine.table(tableName);
    if (!table)
        return;
    const QList<store::ColumnInfo> columns = table->columns();
    QStringList select = {QStringLiteral("r")};
    for (const QString &extra : extraColumns)
        select.append(store::Schema::quoted(table->columnName(extra)));
    QStringList empty;
    for (const store::ColumnInfo &c : columns) {
        const QString q = store::Schema::quoted(c.name);
        select.append(q);
        empty.append(q + QStringLiteral(" IS NULL"));
        if (isTextColumn(c.type))
            empty.append(q + QStringLiteral(" = ''"));
    }
    if (columns.isEmpty())
        return;
    // Only the rows with an empty field come back; the row number counts all rows in natural order.
    QSqlQuery q(m_engine.database().connection());
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM (SELECT ROW_NUMBER() OVER (ORDER BY rowid) AS r, * FROM %2) "
                                       "AS numbered WHERE %3 ORDER BY r")
                            .arg(select.join(u','), store::Schema::quoted(table->name()), empty.join(QStringLiteral(" OR ")));
    if (!q.exec(sql))
        return;
    const int first = 1 + int(extraColumns.size());
    while (q.next()) {
        QVariantList extras;
        for (int i = 0; i < extraColumns.size(); ++i)
            extras.append(q.value(1 + i));
        const int record = q.value(0).toInt();
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(first + i);
            if (v.isNull() || (isTextColumn(columns.at(i).type) && v.toString().isEmpty()))
                fn(record, columns.at(i).name, extras);
        }
    }
}

void SelfCheck::checkUsers()
{
    store::Table *users = m_engine.table(QStringLiteral("Users"));
    if (!users) {
        add(entryKind::warning,
            QStringLiteral("Пользователи бота недоступны   ") + link(QStringLiteral("rtMainF.MainF.USERS")));
        return;
    }
    // An empty user list is where every new chat starts: nobody has written yet, and the bot has to
    // connect for anyone to register. It is not reported, so it does not hold the start back.
    if (m_probes.fillAfterUpgrade && m_probes.fillAfterUpgrade() && m_probes.fillEmptyFields) {
        m_probes.fillEmptyFields(QStringLiteral("Users"));
        return;
    }
    forEachEmptyField(QStringLiteral("Users"), {QStringLiteral("Nick"), QStringLiteral("ID")},
                      [this](int record, const QString &field, const QVariantList &row) {
                          add(entryKind::conflict,
                              QStringLiteral("Пустое поле \"<b>") + field + QStringLiteral("</b>\" у пользователя \"<b>")
                                  + row.value(0).toString() + QStringLiteral(" [") + row.value(1).toString()
                                  + QStringLiteral("]</b>\"   ")
                                  + link(QStringLiteral("ef") + QString::number(record) + u':' + field));
                      });
}

void SelfCheck::checkRooms()
{
    store::Table *rooms = m_engine.table(QStringLiteral("Rooms"));
    if (!rooms) {
        add(entryKind::warning, QStringLiteral("Комнаты бота недоступны   ") + link(QStringLiteral("bl")));
        return;
    }
    if (rooms->recordCount() == 0) {
        add(entryKind::warning, QStringLiteral("Список комнат в базе данных пуст"));
        return;
    }
    if (m_probes.fillAfterUpgrade && m_probes.fillAfterUpgrade() && m_probes.fillEmptyFields) {
        m_probes.fillEmptyFields(QStringLiteral("Rooms"));
    } else {
        forEachEmptyField(QStringLiteral("Rooms"), {QStringLiteral("ID")},
                          [this](int record, const QString &field, const QVariantList &row) {
                              add(entryKind::error, QStringLiteral("Пустое поле \"<b>") + field
                                                        + QStringLiteral("</b>\" комнаты \"<b>") + row.value(0).toString()
                                                        + QStringLiteral("</b>\"   ")
                                                        + link(QStringLiteral("re") + QString::number(record) + u':'
                                                               + field));
                          });
    }
    if (!rooms->lookup(QStringLiteral("ID"), 1, QStringLiteral("ID")).isValid())
        add(entryKind::conflict, QStringLiteral("Отсутствует комната с ID: 1. Создайте ее."));
}

void SelfCheck::checkSettings()
{
    if (!m_engine.table(QStringLiteral("Settings"))) {
        add(entryKind::warning, QStringLiteral("Настройки бота не загружены   ") + link(QStringLiteral("bl")));
        return;
    }
    if (m_probes.accountPoolCount && m_probes.accountPoolCount() == 0)
        add(entryKind::warning,
            QStringLiteral("Не создано ни одного пула ") + link(QStringLiteral("CreatePool"), QStringLiteral("[Создать]")));

    const QString repeat = m_engine.profileText(QStringLiteral("TextForRepeatMsg"));
    bool isNumber = false;
    const int roomId = repeat.trimmed().toInt(&isNumber);
    if (store::Table *rooms = m_engine.table(QStringLiteral("Rooms")); rooms && isNumber) {
        const QVariant name = rooms->lookup(QStringLiteral("ID"), roomId, QStringLiteral("roomName"));
        if (name.isValid())
            add(entryKind::conflict, QStringLiteral("Команда <b>TextForRepeatMsg</b> со значением \"") + repeat
                                         + QStringLiteral("\" совпадает с номером (ID) комнаты \"") + name.toString()
                                         + QStringLiteral("\"   ") + link(QStringLiteral("eiTextForRepeatMsg")));
    }
}

void SelfCheck::checkOtherTables()
{
    const struct
    {
        const char *table;
        const char *text;
    } tables[] = {{"Jokes", "Анекдоты не загружены   <a href=\"rtADOJokes\">[Исправить]</a>"},
                  {"Shop", "Услуги не загружены   <a href=\"rtADOShop\">[Исправить]</a>"},
                  {"Groups", "Группы не загружены   <a href=\"rtADOGroups\">[Исправить]</a>"}};
    for (const auto &t : tables) {
        if (!m_engine.table(QString::fromLatin1(t.table)))
            add(entryKind::warning, QString::fromUtf8(t.text));
    }
}

void SelfCheck::checkConsoleChoices()
{
    auto noDefaultGroup = m_probes.noDefaultGroup;
    if (!noDefaultGroup && m_engine.table(QStringLiteral("Settings")))
        noDefaultGroup = [this] { return m_engine.profileText(QStringLiteral("DefaultGroup")).isEmpty(); };
    const std::pair<const std::function<bool()> *, const char *> choices[] = {
        {&noDefaultGroup, "Не указана группа для новых пользователей"},
        {&m_probes.noAutoEnterRoom, "Не указана комната для автовхода после регистрации"},
        {&m_probes.noAdminGroup, "Не указана группа администраторов"},
        {&m_probes.rulesShownButEmpty, "Правила чата отсутсвуют, укажите их, т.к. они отображаются при регистрации"},
        {&m_probes.stepRegistrationListEmpty, "Отсутствуют элементы в списке пошаговой регистрации, добавьте их"},
        {&m_probes.noIcqServer, "Не указан сервер ICQ"},
        {&m_probes.roomNameTemplateEmpty, "Не заполнен шаблон отображения названий комнат в списке"},
        {&m_probes.roomDescriptionTemplateEmpty, "Не заполнен шаблон описания комнат"},
    };
    for (const auto &[missing, text] : choices) {
        if (*missing && (*missing)())
            add(entryKind::conflict, QString::fromUtf8(text));
    }
}

void SelfCheck::checkRegistrationFields()
{
    if (!m_probes.registrationFields)
        return;
    const bool autoFix = m_probes.autoFixErrors && m_probes.autoFixErrors();
    const auto fields = m_probes.registrationFields(autoFix);
    if (!fields)
        return;
    const QString fix = QStringLiteral("   ") + link(QStringLiteral("fix_regfields"));
    if (fields->everyRowHasEmptyCell)
        add(entryKind::conflict, QStringLiteral("Пустые поля таблицы в пошаговой регистрации") + fix);
    if (fields->allSwitchedOff)
        add(entryKind::conflict,
            QStringLiteral("Отключены все поля для заполнения анкеты при включенной пошаговой регистрации") + fix);
}

void SelfCheck::checkDropDownLists()
{
    if (!m_probes.dropDownLists)
        return;
    for (const SelfCheckProbes::DropDown &list : m_probes.dropDownLists()) {
        if (list.name == u"cbUserFields" || list.name == u"cbForUsersInRoom" || list.itemCount == 0 || list.chosen)
            continue;
        add(entryKind::conflict, QStringLiteral("Не выбран пункт по умолчанию у списка <b>") + list.name
                                     + QStringLiteral("</b>")
                                     + (list.label.isEmpty() ? QString() : QStringLiteral(" (") + list.label + u')')
                                     + QStringLiteral(": ") + QString::number(list.itemCount) + QStringLiteral(" пунктов. ")
                                     + link(QStringLiteral("cbii") + list.name));
    }
}

void SelfCheck::checkAntiBot()
{
    if (m_probes.allAntiBotQuestionsOff && m_probes.allAntiBotQuestionsOff())
        add(entryKind::conflict, QStringLiteral("Отключены все вопросы антибота, отметьте хотя бы один галочкой!"));
}

} // namespace mervok::diagnostics
