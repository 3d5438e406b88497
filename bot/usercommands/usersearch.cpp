#include "bot/usercommands/usersearch.h"

#include "bot/engine/engine.h"
#include "bot/store/rows.h"
#include "bot/usercommands/answers.h"
#include "bot/usercommands/usercommandoptions.h"

namespace mervok::usercommands {

using namespace answers;
using store::Users;

namespace {
const QString kNoneFound = QStringLiteral("Не найдено ни одного пользователя");
}

UserSearch::UserSearch(engine::Engine &engine, const UserCommandOptions &options)
    : m_engine(engine)
    , m_options(options)
{
}

void UserSearch::send(quint32 uin, const QString &text)
{
    m_engine.sendToUser(uin, text);
}

void UserSearch::start(quint32 uin, const QString &text)
{
    if (!m_options.searchWithCriterion && text.isEmpty()) {
        send(uin, QStringLiteral("Вы не ввели текст для поиска"));
        return;
    }
    store::Rows &rows = m_engine.users().rows();
    if (!rows.isOpen() || rows.count() == 0) {
        send(uin, kNoneFound);
        return;
    }
    if (!m_options.searchWithCriterion) {
        const QString found = results(Users::Nick, text, false);
        send(uin, found.isEmpty() ? kNoneFound : found);
        return;
    }
    QStringList lines{QStringLiteral("Выберите критерий для поиска:")};
    const std::pair<bool, const char *> criteria[] = {{m_options.searchByNick, "[1] - Ник"},
                                                      {m_options.searchByName, "[2] - Имя"},
                                                      {m_options.searchBySurname, "[3] - Фамилия"},
                                                      {m_options.searchByCity, "[4] - Город"},
                                                      {m_options.searchByAge, "[5] - Возраст"}};
    for (const auto &[on, line] : criteria) {
        if (on)
            lines << QString::fromUtf8(line);
    }
    lines << QStringLiteral("[0] - Выйти");
    m_engine.users().setStep(uin, QStringLiteral("findusers_1"));
    send(uin, lines.join(u'\n'));
}

// The nickname search takes the beginning of the nickname; a criterion any part of the value. The
// text is matched literally, whatever characters it holds.
QString UserSearch::results(const store::Column &column, const QString &text, bool withValue)
{
    const Qt::CaseSensitivity cs = m_options.searchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const store::TextMatch match = m_options.searchWholeWord ? store::TextMatch::Whole
                                   : withValue              ? store::TextMatch::Contains
                                                            : store::TextMatch::Prefix;
    QStringList lines;
    store::Selection selection;
    selection.where = store::Condition::matchesText(column, text, match, cs);
    selection.columns = {column, Users::Nick, Users::ID};
    selection.limit = std::max(1, m_options.searchResults);
    m_engine.users().rows().forEach(selection, [&](const store::Row &row) {
        const QString line = row.text(Users::Nick) + QStringLiteral(" [") + row.text(Users::ID) + u']';
        lines << (withValue ? row.text(column) + QStringLiteral(" - ") + line : line);
        return true;
    });
    return lines.join(u'\n');
}

bool UserSearch::step(quint32 uin, const QString &step, const QString &text)
{
    users::UserDirectory &users = m_engine.users();
    if (step == u"findusers_1") {
        const auto criterion = wholeNumber(text);
        if (!criterion) {
            send(uin, QStringLiteral("Неправильно указан критерий."));
            return true;
        }
        struct Criterion
        {
            bool on;
            const char *reply;
            const char *column;
        };
        const Criterion criteria[] = {{m_options.searchByNick, "Поиск по нику:", "nick"},
                                      {m_options.searchByName, "Поиск по имени:", "username"},
                                      {m_options.searchBySurname, "Поиск по фамилии:", "usersurname"},
                                      {m_options.searchByCity, "Поиск по городу:", "city"},
                                      {m_options.searchByAge, "Поиск по возрасту:", "age"}};
        if (*criterion == 0) {
            users.setStep(uin, kNil);
            send(uin, QStringLiteral("Вы вышли из поиска."));
        } else if (*criterion < 1 || *criterion > 5) {
            send(uin, QStringLiteral("Поиск доступен только по 5 критериям."));
        } else if (const Criterion &c = criteria[*criterion - 1]; !c.on) {
            send(uin, QStringLiteral("Поиск по этому критерию отключен."));
        } else {
            users.setStep(uin, QStringLiteral("findusers_2") + QString::fromLatin1(c.column));
            send(uin, QString::fromUtf8(c.reply));
        }
        return true;
    }
    if (!step.startsWith(QStringLiteral("findusers_2")))
        return false;
    const QString columnName = step.mid(11);
    const std::pair<const char *, const store::Column *> columns[] = {{"nick", &Users::Nick},
                                                                      {"username", &Users::username},
                                                                      {"usersurname", &Users::usersurname},
                                                                      {"city", &Users::City},
                                                                      {"age", &Users::age}};
    const store::Column *column = nullptr;
    for (const auto &[name, c] : columns) {
        if (columnName == QLatin1String(name))
            column = c;
    }
    const QString searched = text.trimmed();
    if (searched.isEmpty()) {
        send(uin, QStringLiteral("Сообщение не может быть пустым."));
        return true;
    }
    users.setStep(uin, kNil);
    const QString found = column ? results(*column, searched, true) : QString();
    send(uin, found.isEmpty() ? kNoneFound : found);
    return true;
}

} // namespace mervok::usercommands
