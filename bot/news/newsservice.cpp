#include "bot/news/newsservice.h"

#include <QFileInfo>

#include "bot/commands/commandservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/stepmenu.h"
#include "bot/engine/stepvalue.h"
#include "bot/store/listfiles.h"
#include "bot/store/listviewfile.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"
#include "script/datafolder.h"

namespace mervok::news {

using store::Users;

namespace {

const QString kNoNews = QStringLiteral("Новостей нет");
const QString kNotFound = QStringLiteral("Новость не найдена");
const QString kGiveNumber = QStringLiteral("Укажите номер новости");
const QString kEmptyMessage = QStringLiteral("Сообщение не может быть пустым");
const QString kStepRead = QStringLiteral("news");
const QString kStepDelete = QStringLiteral("delnews");
const QString kStepEdit = QStringLiteral("editnews");
const QString kStepChange = QStringLiteral("changenews");
// A content of several lines in the one line of NewsList.dat.
const QString kLineJoin = QStringLiteral("<br>");
constexpr int kDelayUnitMs = 4000;

const store::ListViewFile &listForm()
{
    static const store::ListViewFile form(4, true);
    return form;
}

QString crlfEnded(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

} // namespace

std::optional<QString> NewsItem::filePath() const
{
    const qsizetype blank = content.indexOf(u' ');
    if (blank < 0 || content.left(blank).toLower() != u"file")
        return std::nullopt;
    return content.mid(blank + 1);
}

QList<NewsItem> NewsService::parseList(const QString &text)
{
    QList<NewsItem> items;
    for (const store::ListViewFile::Row &row : listForm().parse(text)) {
        NewsItem n;
        n.title = row.cells.value(0);
        n.date = row.cells.value(1);
        n.content = row.cells.value(2);
        n.content.replace(kLineJoin, QStringLiteral("\r\n"));
        n.reads = row.cells.value(3).toInt();
        n.author = row.cells.value(4);
        n.available = row.enabled;
        items.append(n);
    }
    return items;
}

QString NewsService::formatList(const QList<NewsItem> &items)
{
    QString out;
    for (const NewsItem &n : items) {
        QString content = n.content;
        content.replace(QStringLiteral("\r\n"), kLineJoin);
        content.replace(u'\n', kLineJoin);
        content.replace(u'\r', kLineJoin);
        out += listForm().formatLine({{n.title, n.date, content, QString::number(n.reads), n.author}, n.available})
               + QStringLiteral("\r\n");
    }
    return out;
}

NewsService::NewsService(engine::Engine &engine, commands::CommandService *commands)
    : m_engine(engine)
{
    engine.listFiles().addShared(
        QStringLiteral("NewsList.dat"),
        [this](const QString &path) {
            const std::optional<QString> text = store::readTextFile(path);
            m_items = text ? parseList(*text) : QList<NewsItem>{};
            return text.has_value();
        },
        [this](const QString &path) { return store::writeTextFileAtomic(path, formatList(m_items)); });
    engine.listFiles().add({QStringLiteral("News.dat"), QStringLiteral("Resources"),
                            [this](const QString &path) {
                                m_options.broadcastText = store::readTextFile(path).value_or(QString());
                                return true;
                            },
                            [this](const QString &path) {
                                return store::writeTextFileAtomic(path, m_options.broadcastText);
                            }});
    engine::StepMachine::addHandler(engine, engine::StepOwner::News, QStringLiteral("news"),
                                    [this](quint32 uin, const QString &step, const QString &text) {
                                        return newsStep(uin, step, text);
                                    });
    if (!commands)
        return;
    using commands::Command;
    using commands::CommandRequest;
    commands::CommandRegistry &r = commands->registry();
    r.add(Command::ShowNews, [this](engine::Engine &e, const CommandRequest &q) {
        if (!e.users().isOpen() || e.users().rows().count() == 0)
            return;
        const QString list = listNews(q.uin, ListMode::Read);
        if (list != kNoNews)
            e.users().setStep(q.uin, kStepRead);
        send(q.uin, list);
    });
    r.add(Command::AddNewsToList, [this](engine::Engine &, const CommandRequest &q) {
        const QString parameter = q.parameter.trimmed();
        if (parameter.isEmpty()) {
            send(q.uin, QStringLiteral("Формат добавления новостей: Заголовок=Текст новости"));
            return;
        }
        addNews(q.uin, parameter);
        send(q.uin, QStringLiteral("Новость добавлена."));
        if (m_options.broadcastAfterAdd)
            broadcast(parameter, NewsTarget::InChat, QString());
    });
    r.add(Command::DelNewsFromList, [this](engine::Engine &e, const CommandRequest &q) {
        e.users().setStep(q.uin, kStepDelete);
        send(q.uin, listNews(q.uin, ListMode::Delete));
    });
    r.add(Command::EditNews, [this](engine::Engine &e, const CommandRequest &q) {
        e.users().setStep(q.uin, kStepEdit);
        send(q.uin, listNews(q.uin, ListMode::Edit));
    });
    r.add(Command::ASendNews, [this](engine::Engine &, const CommandRequest &q) {
        const QString parameter = q.parameter.trimmed();
        const qsizetype blank = parameter.indexOf(u' ');
        if (blank < 0)
            return;
        const QString word = parameter.left(blank).toLower();
        NewsTarget target = m_options.target;
        if (word == u"всем")
            target = NewsTarget::All;
        else if (word == u"онлайн")
            target = NewsTarget::InChat;
        else if (word == u"оффлайн")
            target = NewsTarget::NotInChat;
        const quint32 sender = q.uin;
        broadcast(parameter.mid(blank + 1), target, m_options.city,
                  [this, sender] { send(sender, QStringLiteral("Рассылка новости завершена.")); });
    });
}

NewsService::~NewsService()
{
    if (m_timer)
        m_engine.clock().cancel(m_timer);
}

void NewsService::send(quint32 uin, const QString &text)
{
    m_engine.sendToUser(uin, text);
}

QString NewsService::showNewsWord()
{
    return m_engine.commandWord(store::Commands::shownews).split(u',', Qt::SkipEmptyParts).value(0).trimmed();
}

QString NewsService::listNews(quint32 uin, ListMode mode)
{
    QStringList lines;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).available)
            lines.append(u'[' + QString::number(i + 1) + QStringLiteral("] ") + m_items.at(i).title);
    }
    if (lines.isEmpty()) {
        m_engine.users().setStep(uin, engine::StepMachine::nil());
        return kNoNews;
    }
    switch (mode) {
    case ListMode::Read: lines.append(QStringLiteral("Для чтения новости, отправьте ее номер")); break;
    case ListMode::Edit:
        lines.append(QStringLiteral("Отправьте номер новости, которую хотите редактировать. Для выхода отправьте \"0\"."));
        break;
    case ListMode::Delete:
        lines.append(QStringLiteral("Отправьте номер новости, которую хотите удалить. Для выхода отправьте \"0\"."));
        break;
    }
    return crlfEnded(lines);
}

QString NewsService::readNews(int number)
{
    if (number < 1 || number > m_items.size())
        return kNotFound;
    NewsItem &n = m_items[number - 1];
    if (!n.available)
        return QStringLiteral("Новость недоступна для чтения");
    const QString back = QStringLiteral("Для возврата к списку отправьте \"") + showNewsWord() + u'"';
    const QString byline = QStringLiteral("Дата: ") + n.date + QStringLiteral(" | Автор: ") + n.author;
    QString result;
    if (const std::optional<QString> file = n.filePath()) {
        // The operator names the file; it is read only from inside the data folder.
        const std::optional<QString> path = script::DataFolder(m_engine.dataDir()).resolve(*file);
        if (!path || !QFileInfo(*path).isFile())
            return kNotFound;
        result = n.title + u'\n' + byline + u'\n' + crlfEnded(store::readTextLines(*path)) + QStringLiteral("\n\n") + back;
    } else {
        if (n.content.isEmpty())
            return kNotFound;
        result = crlfEnded({n.title, byline, n.content, QString(), back});
    }
    ++n.reads;
    return result;
}

void NewsService::addNews(quint32 uin, const QString &parameter)
{
    NewsItem n;
    const qsizetype eq = parameter.indexOf(u'=');
    n.title = eq < 0 ? QString() : parameter.left(eq);
    n.content = eq < 0 ? parameter : parameter.mid(eq + 1);
    n.date = m_engine.clock().now().date().toString(QStringLiteral("dd.MM.yyyy"));
    n.author = m_engine.users().nickAndIdOf(uin);
    m_items.append(n);
}

QString NewsService::deleteNews(quint32 uin, int number)
{
    if (number > m_items.size())
        return kNotFound;
    if (m_items.isEmpty()) {
        m_engine.users().setStep(uin, engine::StepMachine::nil());
        return kNoNews;
    }
    if (number < 1)
        return kNotFound;
    const QString title = m_items.takeAt(number - 1).title;
    m_engine.users().setStep(uin, kStepDelete);
    return QStringLiteral("Новость \"") + title + QStringLiteral("\" удалена.") + QStringLiteral("\n\n")
           + listNews(uin, ListMode::Delete);
}

QString NewsService::showNewsForEdit(quint32 uin, int number)
{
    if (number > m_items.size())
        return kNotFound;
    if (m_items.isEmpty()) {
        m_engine.users().setStep(uin, engine::StepMachine::nil());
        return kNoNews;
    }
    if (number < 1)
        return kNotFound;
    const NewsItem &n = m_items.at(number - 1);
    m_engine.users().setStep(uin, engine::StepValue::make(kStepChange, QString::number(number)));
    return QStringLiteral("Текущее состояние новости \"") + n.title + QStringLiteral("\"") + u'\n' + n.content
           + QStringLiteral("\n\n")
           + QStringLiteral("В первой строке введите \"Заголовок\", а со второй вводите \"Текст новости\"");
}

QString NewsService::applyNewsEdit(quint32 uin, int number, const QString &text)
{
    if (number > m_items.size())
        return kNotFound;
    if (m_items.isEmpty()) {
        m_engine.users().setStep(uin, engine::StepMachine::nil());
        return kNoNews;
    }
    if (number < 1)
        return kNotFound;
    NewsItem &n = m_items[number - 1];
    const QStringList lines = store::splitLines(text);
    QString answer;
    if (lines.size() <= 1) {
        n.title = lines.value(0);
        answer = QStringLiteral("Заголовок новости изменен.\n\n");
    } else {
        const QString old = n.title;
        n.title = lines.first();
        n.content = crlfEnded(lines.mid(1));
        answer = QStringLiteral("Новость \"") + old + QStringLiteral("\" изменена на \"") + n.title
                 + QStringLiteral("\".") + QStringLiteral("\n\n");
    }
    answer += listNews(uin, ListMode::Edit);
    m_engine.users().setStep(uin, kStepEdit);
    return answer;
}

bool NewsService::newsStep(quint32 uin, const QString &step, const QString &text)
{
    const bool change = step.left(kStepChange.size()) == kStepChange;
    if (!m_options.serviceOn || (!change && step != kStepRead && step != kStepDelete && step != kStepEdit))
        return false;
    const QString answer = text.trimmed();
    users::UserDirectory &users = m_engine.users();
    if (answer.isEmpty()) {
        send(uin, change ? kEmptyMessage : kGiveNumber);
        return true;
    }
    if (answer == u"0" && step != kStepRead) {
        users.setStep(uin, engine::StepMachine::nil());
        return true;
    }
    const std::optional<int> number = engine::StepMenu::parseNumber(answer);
    if (change) {
        bool ok = false;
        const int n = step.mid(kStepChange.size()).toInt(&ok);
        send(uin, ok ? applyNewsEdit(uin, n, text) : kEmptyMessage);
        return true;
    }
    if (step == kStepDelete) {
        send(uin, number ? deleteNews(uin, *number) : QStringLiteral("Не удалось удалить новость"));
        return true;
    }
    // Not a whole number: the message is abandoned and the dialog goes on.
    if (!number)
        return true;
    if (step == kStepEdit) {
        send(uin, showNewsForEdit(uin, *number));
        return true;
    }
    const QString news = readNews(*number);
    users.setStep(uin, engine::StepMachine::nil());
    send(uin, news);
    return true;
}

// --- The broadcast ----------------------------------------------------------------------------

QList<quint32> NewsService::recipients(NewsTarget target, const QString &city)
{
    QList<quint32> out;
    QSet<quint32> seen;
    auto take = [&](quint32 uin) {
        if (uin && !seen.contains(uin)) {
            seen.insert(uin);
            out.append(uin);
        }
    };
    const engine::OnlineList &online = m_engine.onlineList();
    if (target == NewsTarget::InChat) {
        for (quint32 uin : online)
            take(uin);
        return out;
    }
    store::Condition where;
    if (target == NewsTarget::City)
        where = store::Condition::equals(Users::City, city); // bound: the city is compared as it is
    for (const QVariant &v : m_engine.users().rows().list(Users::UIN, where)) {
        const quint32 uin = v.toUInt();
        if (target == NewsTarget::NotInChat && online.contains(uin))
            continue;
        take(uin);
    }
    return out;
}

QStringList NewsService::cities()
{
    QStringList out;
    for (const QVariant &v : m_engine.users().rows().list(Users::City)) {
        const QString city = v.toString();
        if (!city.isEmpty() && !out.contains(city))
            out.append(city);
    }
    return out;
}

void NewsService::broadcast(const QString &text, NewsTarget target, const QString &city, std::function<void()> done)
{
    m_jobs.push_back({text, recipients(target, city), 0, std::move(done)});
    if (m_jobs.size() == 1 && !m_timer)
        runJobs();
}

void NewsService::runJobs()
{
    m_timer = 0;
    while (!m_jobs.empty()) {
        Job &job = m_jobs.front();
        if (job.next < job.uins.size()) {
            if (job.next == 0)
                emit broadcastProgress(0, int(job.uins.size()));
            // To many users: through the accounts' paced lanes, never all at once.
            m_engine.delivery().sendChatLine(job.uins.at(job.next), job.text);
            ++job.next;
            emit broadcastProgress(job.next, int(job.uins.size()));
            if (m_options.delay > 0) {
                m_timer = m_engine.clock().schedule(qint64(m_options.delay) * kDelayUnitMs, [this] { runJobs(); });
                return;
            }
            continue;
        }
        std::function<void()> done = std::move(job.done);
        m_jobs.pop_front();
        if (done)
            done();
        emit broadcastFinished();
    }
}

} // namespace mervok::news
