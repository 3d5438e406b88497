#include "bot/diagnostics/selfcheck.h"

#include "bot/commands/commandtable.h"
#include "bot/diagnostics/errorlist.h"
#include "bot/engine/engine.h"
#include "bot/store/database.h"
#include "bot/store/schema.h"
#include "bot/store/profiles.h"
#include "bot/store/rows.h"

namespace mervok::diagnostics {

namespace {

const QString kFix = QStringLiteral("[Исправить]");

QString link(const QString &href, const QString &label = kFix)
{
    return QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + label + QStringLiteral("</a>");
}

// How many rows of one empty column an entry names and its repair fills.
constexpr int kEmptyFieldSamples = 10;

QString numberList(const QList<int> &numbers)
{
    QStringList out;
    for (int n : numbers)
        out.append(QString::number(n));
    return out.join(u',');
}

QString more(const store::Rows::EmptyField &e)
{
    const int rest = e.count - int(e.sampleRows.size());
    return rest > 0 ? QStringLiteral(" и еще ") + QString::number(rest) : QString();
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
    store::Rows &commands = m_engine.rows(store::TableId::Commands);
    if (!commands.isOpen()) {
        add(entryKind::warning, QStringLiteral("Команды бота недоступны   ") + link(QStringLiteral("bl")));
        return;
    }
    if (commands.count() == 0) {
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
    const QList<store::ColumnInfo> columns = commands.columns();
    const store::Row &profile = m_engine.profiles().row(store::TableId::Commands);
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).type == store::ColumnType::AutoNumber)
            continue; // the key, not a command word
        fields.append({columns.at(i).name, i, profile.text(store::Field::named(columns.at(i).name))});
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

void SelfCheck::reportEmptyFields(store::TableId tableId, const QList<store::Field> &sampleColumns,
                                  const std::function<void(const store::Rows::EmptyField &)> &fn)
{
    store::Rows &table = m_engine.rows(tableId);
    if (!table.isOpen())
        return;
    for (const store::Rows::EmptyField &e : table.emptyFields(sampleColumns, kEmptyFieldSamples))
        fn(e);
}

void SelfCheck::checkUsers()
{
    if (!m_engine.isOpen(store::TableId::Users)) {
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
    // One entry per column, however many users lack it: a large chat with a half-filled column
    // gives one line with the count, the first users and a repair of those.
    using store::Users;
    reportEmptyFields(store::TableId::Users, {Users::Nick, Users::ID}, [this](const store::Rows::EmptyField &e) {
        QStringList names;
        for (const store::Row &row : e.sampleRows)
            names.append(QStringLiteral("<b>") + row.text(Users::Nick) + QStringLiteral(" [") + row.text(Users::ID)
                         + QStringLiteral("]</b>"));
        const QString fix = link(QStringLiteral("ef") + numberList(e.sampleNumbers) + u':' + e.column);
        if (e.count == 1) {
            add(entryKind::conflict, QStringLiteral("Пустое поле \"<b>") + e.column + QStringLiteral("</b>\" у пользователя \"")
                                         + names.value(0) + QStringLiteral("\"   ") + fix);
            return;
        }
        add(entryKind::conflict, QStringLiteral("Пустое поле \"<b>") + e.column + QStringLiteral("</b>\" у ")
                                     + QString::number(e.count) + QStringLiteral(" пользователей: ")
                                     + names.join(QStringLiteral(", ")) + more(e) + QStringLiteral("   ") + fix);
    });
}

void SelfCheck::checkRooms()
{
    store::Rows &rooms = m_engine.rows(store::TableId::Rooms);
    if (!rooms.isOpen()) {
        add(entryKind::warning, QStringLiteral("Комнаты бота недоступны   ") + link(QStringLiteral("bl")));
        return;
    }
    if (rooms.count() == 0) {
        add(entryKind::warning, QStringLiteral("Список комнат в базе данных пуст"));
        return;
    }
    if (m_probes.fillAfterUpgrade && m_probes.fillAfterUpgrade() && m_probes.fillEmptyFields) {
        m_probes.fillEmptyFields(QStringLiteral("Rooms"));
    } else {
        using store::Rooms;
        reportEmptyFields(store::TableId::Rooms, {Rooms::ID}, [this](const store::Rows::EmptyField &e) {
            QStringList ids;
            for (const store::Row &row : e.sampleRows)
                ids.append(row.text(Rooms::ID));
            const QString fix = link(QStringLiteral("re") + numberList(e.sampleNumbers) + u':' + e.column);
            if (e.count == 1) {
                add(entryKind::error, QStringLiteral("Пустое поле \"<b>") + e.column + QStringLiteral("</b>\" комнаты \"<b>")
                                          + ids.value(0) + QStringLiteral("</b>\"   ") + fix);
                return;
            }
            add(entryKind::error, QStringLiteral("Пустое поле \"<b>") + e.column + QStringLiteral("</b>\" у ")
                                      + QString::number(e.count) + QStringLiteral(" комнат: <b>")
                                      + ids.join(QStringLiteral(", ")) + QStringLiteral("</b>") + more(e)
                                      + QStringLiteral("   ") + fix);
        });
    }
    if (!rooms.exists(store::Key{store::Rooms::ID, 1}))
        add(entryKind::conflict, QStringLiteral("Отсутствует комната с ID: 1. Создайте ее."));
}

void SelfCheck::checkSettings()
{
    if (!m_engine.isOpen(store::TableId::Settings)) {
        add(entryKind::warning, QStringLiteral("Настройки бота не загружены   ") + link(QStringLiteral("bl")));
        return;
    }
    if (m_probes.accountPoolCount && m_probes.accountPoolCount() == 0)
        add(entryKind::warning,
            QStringLiteral("Не создано ни одного пула ") + link(QStringLiteral("CreatePool"), QStringLiteral("[Создать]")));

    const QString repeat = m_engine.profileText(store::Settings::TextForRepeatMsg);
    bool isNumber = false;
    const int roomId = repeat.trimmed().toInt(&isNumber);
    if (isNumber) {
        const store::Row room = m_engine.rows(store::TableId::Rooms).read({store::Rooms::ID, roomId}, {store::Rooms::roomName});
        const QVariant name = room.value(store::Rooms::roomName);
        if (room)
            add(entryKind::conflict, QStringLiteral("Команда <b>TextForRepeatMsg</b> со значением \"") + repeat
                                         + QStringLiteral("\" совпадает с номером (ID) комнаты \"") + name.toString()
                                         + QStringLiteral("\"   ") + link(QStringLiteral("eiTextForRepeatMsg")));
    }
}

void SelfCheck::checkOtherTables()
{
    const struct
    {
        store::TableId table;
        const char *text;
    } tables[] = {{store::TableId::Jokes, "Анекдоты не загружены   <a href=\"rtADOJokes\">[Исправить]</a>"},
                  {store::TableId::Shop, "Услуги не загружены   <a href=\"rtADOShop\">[Исправить]</a>"},
                  {store::TableId::Groups, "Группы не загружены   <a href=\"rtADOGroups\">[Исправить]</a>"}};
    for (const auto &t : tables) {
        if (!m_engine.isOpen(t.table))
            add(entryKind::warning, QString::fromUtf8(t.text));
    }
}

void SelfCheck::checkConsoleChoices()
{
    auto noDefaultGroup = m_probes.noDefaultGroup;
    if (!noDefaultGroup && m_engine.isOpen(store::TableId::Settings))
        noDefaultGroup = [this] { return m_engine.profileText(store::Settings::DefaultGroup).isEmpty(); };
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
