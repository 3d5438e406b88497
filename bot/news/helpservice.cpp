#include "bot/news/helpservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bot/commands/commandservice.h"
#include "bot/engine/engine.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/stepmenu.h"
#include "bot/store/barfile.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

namespace mervok::news {

namespace {

const QString kStep = QStringLiteral("help");
const QString kUsers = QStringLiteral("Пользователи");

QString crlfLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

HelpService::HelpService(engine::Engine &engine, commands::CommandService *commands)
    : m_engine(engine)
{
    engine::StepMachine::addHandler(engine, engine::StepOwner::Help, QStringLiteral("help"),
                                    [this](quint32 uin, const QString &step, const QString &text) {
                                        return helpStep(uin, step, text);
                                    });
    if (commands) {
        commands->registry().add(commands::Command::Help,
                                 [this](engine::Engine &, const commands::CommandRequest &q) { showHelp(q.uin); });
    }
}

void HelpService::start(engine::Engine &)
{
    loadList();
}

QString HelpService::listPath() const
{
    return m_engine.dataPath(QStringLiteral("Resources/Help/List.dat"));
}

QString HelpService::guestHelpPath() const
{
    return m_engine.dataPath(QStringLiteral("Resources/GuestHelp.txt"));
}

QString HelpService::textPath(const QString &categoryName) const
{
    return m_engine.dataPath(QStringLiteral("Resources/Help/") + cleanName(categoryName).toLower()
                             + QStringLiteral(".txt"));
}

QString HelpService::cleanName(const QString &name)
{
    static const QString forbidden = QStringLiteral("~!@/\\#$%^&*=|`\"");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (!forbidden.contains(c) && c != u'\r' && c != u'\n')
            out += c;
    }
    // A name made of dots only would name the folder itself or its parent.
    if (!out.isEmpty() && out.count(u'.') == out.size())
        return {};
    return out;
}

QString HelpService::groupList(const QStringList &groups)
{
    QString out;
    for (const QString &g : groups)
        out += g + u',';
    return out;
}

void HelpService::loadList()
{
    m_categories.clear();
    const std::optional<QList<store::BarFile::Row>> rows = store::BarFile::read(listPath());
    if (!rows)
        return;
    for (const store::BarFile::Row &row : *rows) {
        const QString name = cleanName(store::BarFile::field(row, 0));
        if (!name.isEmpty())
            m_categories.append({name, store::BarFile::field(row, 1)});
    }
}

bool HelpService::setCategories(const QList<HelpCategory> &categories)
{
    m_categories = categories;
    QList<store::BarFile::Row> rows;
    for (const HelpCategory &c : categories)
        rows.append({c.name, c.groups});
    QDir().mkpath(QFileInfo(listPath()).absolutePath());
    return store::BarFile::write(listPath(), rows);
}

QString HelpService::readText(const QString &categoryName) const
{
    return store::readTextFile(textPath(categoryName)).value_or(QString());
}

bool HelpService::writeText(const QString &categoryName, const QString &text)
{
    if (cleanName(categoryName).isEmpty())
        return false;
    return store::writeTextFileAtomic(textPath(categoryName), text);
}

bool HelpService::removeText(const QString &categoryName)
{
    if (cleanName(categoryName).isEmpty())
        return false;
    return QFile::remove(textPath(categoryName));
}

void HelpService::showHelp(quint32 uin)
{
    users::UserDirectory &users = m_engine.users();
    const bool hasRow = users.exists(uin);
    if (users.isOpen() && !hasRow && QFileInfo::exists(guestHelpPath())) {
        m_engine.sendToUser(uin, crlfLines(store::readTextLines(guestHelpPath())));
        return;
    }
    if (m_categories.isEmpty()) {
        m_engine.sendToUser(uin, noHelpText());
        return;
    }
    QStringList lines{m_engine.profileText(store::Settings::sHelpHeader)};
    for (int i = 0; i < m_categories.size(); ++i) {
        if (onlyAvailable && !users.inGroupList(uin, m_categories.at(i).groups))
            continue;
        lines.append(u'[' + QString::number(i + 1) + QStringLiteral("] ") + m_categories.at(i).name);
    }
    lines.append(QStringLiteral("Выберите категорию"));
    try {
        if (hasRow)
            users.setStep(uin, kStep);
        m_engine.sendToUser(uin, crlfLines(lines));
    } catch (...) {
        m_engine.addError(engine::errorKind::command,
                          QStringLiteral("Не удалось отправить текст справки на UIN: ") + QString::number(uin));
    }
}

QString HelpService::categoryText(quint32 uin, int number)
{
    if (m_categories.isEmpty())
        return noHelpText();
    if (number > m_categories.size())
        return QStringLiteral("Категория не найдена.");
    if (number < 1)
        return noHelpText();
    const HelpCategory &category = m_categories.at(number - 1);
    if (!m_engine.users().inGroupList(uin, category.groups))
        return QStringLiteral("Доступных команд нет.");
    const QString path = textPath(category.name);
    if (!QFileInfo::exists(path))
        return noHelpText();
    m_engine.users().setStep(uin, engine::StepMachine::nil());
    return crlfLines(store::readTextLines(path)) + QStringLiteral("\r\n") + m_engine.currentAdvert()
           + QStringLiteral("\r\n");
}

bool HelpService::helpStep(quint32 uin, const QString &step, const QString &text)
{
    if (step != kStep)
        return false;
    const QString answer = text.trimmed();
    if (answer.isEmpty()) {
        m_engine.sendToUser(uin, QStringLiteral("Укажите категорию справки"));
        return true;
    }
    const std::optional<int> number = engine::StepMenu::parseNumber(answer);
    if (!number) {
        m_engine.sendToUser(uin, QStringLiteral("Не указан номер категории"));
        return true;
    }
    m_engine.sendToUser(uin, categoryText(uin, *number));
    return true;
}

} // namespace mervok::news
