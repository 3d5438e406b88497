#include "bot/news/jokeservice.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <limits>

#include "bot/commands/commandservice.h"
#include "bot/engine/clock.h"
#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/engine/eventlog.h"
#include "bot/engine/stepmachine.h"
#include "bot/engine/stepmenu.h"
#include "bot/store/barfile.h"
#include "bot/store/listfiles.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"
#include "bot/store/textfile.h"

namespace mervok::news {

using store::Jokes;
using store::Users;
namespace keys = store::ini::Jokes;

namespace {

const QString kStep = QStringLiteral("jokes");
const QString kNoJokes = QStringLiteral("Анекдотов нет в базе данных.");
constexpr int kOpen = 68, kClosed = 69;

QString columnOfJokes(const QString &name)
{
    return name.compare(QLatin1String("Rate"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Rate") : QString();
}

} // namespace

QString JokeService::defaultTemplate()
{
    return QStringLiteral("%id%. %content%\r\n\r\nАвтор: %author%. Рейтинг: %rate%.\r\n______\r\n"
                          "Если вам понравился анекдот отправьте \"!смешно\"");
}

JokeService::JokeService(engine::Engine &engine, commands::CommandService *commands)
    : m_engine(engine)
{
    engine.listFiles().add({QStringLiteral("JokeCategories.dat"), QStringLiteral("Resources"),
                            [this](const QString &path) {
                                m_categories.clear();
                                for (const store::BarFile::Row &row : store::BarFile::read(path).value_or(QList<store::BarFile::Row>{})) {
                                    const QString name = store::BarFile::field(row, 0);
                                    if (!name.isEmpty())
                                        m_categories.append({name, store::BarFile::field(row, 1).toInt() != kClosed});
                                }
                                return true;
                            },
                            [this](const QString &path) {
                                QList<store::BarFile::Row> rows;
                                for (const JokeCategory &c : m_categories)
                                    rows.append({c.name, QString::number(c.open ? kOpen : kClosed)});
                                return store::BarFile::write(path, rows);
                            }});
    engine.listFiles().add({QStringLiteral("JokeContent.txt"), QStringLiteral("Resources"),
                            [this](const QString &path) {
                                if (const std::optional<QString> text = store::readTextFile(path))
                                    m_template = *text;
                                return true;
                            },
                            [this](const QString &path) { return store::writeTextFileAtomic(path, m_template); }});
    engine::StepMachine::addHandler(engine, engine::StepOwner::Jokes, QStringLiteral("jokes"),
                                    [this](quint32 uin, const QString &step, const QString &text) {
                                        return jokesStep(uin, step, text);
                                    });
    if (!commands)
        return;
    using commands::Command;
    using commands::CommandRequest;
    commands::CommandRegistry &r = commands->registry();
    r.add(Command::Joke, [this](engine::Engine &, const CommandRequest &q) { sendRandomJoke(q.uin); });
    // addjoke answers a missing right with a text of its own, after its table check.
    commands::CommandRegistration add;
    add.handler = [this](engine::Engine &, const CommandRequest &q) { addJoke(q.uin, q.parameter.trimmed()); };
    add.checkRight = false;
    r.add(Command::AddJoke, add);
    r.add(Command::JokeLike, [this](engine::Engine &, const CommandRequest &q) { likeJoke(q.uin); });
    r.add(Command::BrowseJokes, [this](engine::Engine &, const CommandRequest &q) { showCategories(q.uin); });
}

void JokeService::start(engine::Engine &engine)
{
    const store::SettingsIni &s = engine.configFile().settings();
    m_options.useRate = s.boolValue(keys::UseRate);
    m_options.rateUp = s.intValue(keys::RateUp);
    m_options.sendNextJoke = s.boolValue(keys::SendNextJoke);
    m_options.addJokeLikeToReport = s.boolValue(keys::AddJokeLikeToReport);
    connect(&engine.configFile(), &engine::ConfigFile::aboutToSave, this, [this, &engine] { shutdown(engine); });
}

void JokeService::shutdown(engine::Engine &engine)
{
    store::SettingsIni &s = engine.configFile().settings();
    s.setBoolValue(keys::UseRate, m_options.useRate);
    s.setIntValue(keys::RateUp, m_options.rateUp);
    s.setBoolValue(keys::SendNextJoke, m_options.sendNextJoke);
    s.setBoolValue(keys::AddJokeLikeToReport, m_options.addJokeLikeToReport);
}

bool JokeService::saveCategories()
{
    const QString path = m_engine.listFiles().pathOf(QStringLiteral("JokeCategories.dat"));
    QList<store::BarFile::Row> rows;
    for (const JokeCategory &c : m_categories)
        rows.append({c.name, QString::number(c.open ? kOpen : kClosed)});
    return store::BarFile::write(path, rows);
}

bool JokeService::saveTemplate()
{
    return store::writeTextFileAtomic(m_engine.listFiles().pathOf(QStringLiteral("JokeContent.txt")), m_template);
}

QString JokeService::formatJoke(int id)
{
    const store::Row joke = m_engine.rows(store::TableId::Jokes)
                                .read({Jokes::ID, id});
    if (!joke)
        return {};
    QString text = m_template;
    text.replace(QStringLiteral("%content%"), joke.text(Jokes::JokeText));
    text.replace(QStringLiteral("%id%"), QString::number(joke.integer(Jokes::ID)));
    text.replace(QStringLiteral("%author%"), joke.text(Jokes::Author));
    text.replace(QStringLiteral("%rate%"), QString::number(joke.integer(Jokes::Rate)));
    const QDate date = joke.value(Jokes::AddDate).toDate();
    text.replace(QStringLiteral("%date%"), date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy"))
                                                          : joke.text(Jokes::AddDate));
    text.replace(QStringLiteral("%category%"), joke.text(Jokes::Category));
    return text;
}

void JokeService::sendRandomJoke(quint32 uin)
{
    store::Rows &jokes = m_engine.rows(store::TableId::Jokes);
    if (!jokes.isOpen())
        return;
    if (jokes.count() == 0) {
        m_engine.sendToUser(uin, kNoJokes);
        return;
    }
    const store::Row user = m_engine.users().row(uin, {Users::jokeCategory});
    const QString category = user ? user.text(Users::jokeCategory) : allCategories();
    store::Condition offered;
    if (category != allCategories())
        offered = store::Condition::equals(Jokes::Category, category);
    if (m_filter.on) {
        if (const std::optional<store::Condition> rated = store::Condition::expression(m_filter.expression(), columnOfJokes))
            offered = offered && *rated;
    }
    const QVariantList ids = jokes.list(Jokes::ID, offered);
    if (ids.isEmpty()) {
        m_engine.sendToUser(uin, kNoJokes);
        return;
    }
    const int id = ids.at(int(QRandomGenerator::global()->bounded(qsizetype(ids.size())))).toInt();
    m_engine.users().update(uin, {{Users::lastJoke, id}});
    m_engine.sendToUser(uin, formatJoke(id) + u'\n');
}

void JokeService::showCategories(quint32 uin)
{
    if (m_categories.isEmpty())
        return;
    QStringList lines{QStringLiteral("0. Все")};
    for (int i = 0; i < m_categories.size(); ++i) {
        if (m_categories.at(i).open)
            lines.append(QString::number(i + 1) + QStringLiteral(". ") + m_categories.at(i).name);
    }
    lines.append(QStringLiteral("Для выбора категории отправьте ее номер."));
    m_engine.users().setStep(uin, kStep);
    m_engine.sendToUser(uin, lines.join(QStringLiteral("\r\n")));
}

bool JokeService::jokesStep(quint32 uin, const QString &step, const QString &text)
{
    if (step != kStep || !m_options.serviceOn)
        return false;
    const QString answer = text.trimmed();
    if (answer.isEmpty()) {
        m_engine.sendToUser(uin, QStringLiteral("Вы не ввели номер категории"));
        return true;
    }
    const std::optional<int> number = engine::StepMenu::parseNumber(answer);
    // Not a number, or beyond the list: the message is abandoned, the dialog goes on.
    if (!number || *number < 0 || *number > m_categories.size())
        return true;
    if (*number == 0) {
        m_engine.users().update(uin, {{Users::step, engine::StepMachine::nil()}, {Users::jokeCategory, allCategories()}});
        sendRandomJoke(uin);
        return true;
    }
    const JokeCategory &category = m_categories.at(*number - 1);
    if (!category.open) {
        m_engine.sendToUser(uin, QStringLiteral("Данная категория недоступна."));
        return true;
    }
    m_engine.users().update(uin, {{Users::step, engine::StepMachine::nil()}, {Users::jokeCategory, category.name}});
    sendRandomJoke(uin);
    return true;
}

int JokeService::nextId()
{
    return m_engine.rows(store::TableId::Jokes).maximum(Jokes::ID).toInt() + 1;
}

void JokeService::addJoke(quint32 uin, const QString &text)
{
    store::Rows &jokes = m_engine.rows(store::TableId::Jokes);
    if (!jokes.isOpen()) {
        m_engine.sendToUser(uin, QStringLiteral("Анекдоты недоступны для пользователей чата"));
        return;
    }
    const store::Row user = m_engine.users().row(uin, {Users::canAddJokes, Users::Nick});
    if (!user || !user.boolean(Users::canAddJokes)) {
        m_engine.sendUserText(uin, QStringLiteral("Вы не можете добавлять новые анекдоты."));
        return;
    }
    jokes.append({{Jokes::ID, nextId()}, {Jokes::JokeText, text}, {Jokes::Author, user.text(Users::Nick)},
                  {Jokes::Rate, 1}, {Jokes::AddDate, m_engine.clock().now().date()}, {Jokes::Category, QString()}});
    m_engine.addEventLog(QString::number(uin) + QStringLiteral(" добавил анекдот"));
    m_engine.sendConfiguredText(m_engine.profileText(store::Settings::sJoke), uin);
}

void JokeService::likeJoke(quint32 uin)
{
    if (!m_options.useRate)
        return;
    const store::Row user = m_engine.users().row(uin, {Users::lastJoke});
    const int id = user ? int(user.integer(Users::lastJoke)) : 0;
    if (id == 0)
        return;
    // One statement: two likes in a row raise the rating twice, never lose one.
    if (!m_engine.rows(store::TableId::Jokes)
             .addWithin({Jokes::ID, id}, Jokes::Rate, m_options.rateUp, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max()))
        return;
    if (m_options.addJokeLikeToReport)
        m_engine.addEventLog(QStringLiteral("Пользователю ") + QString::number(uin)
                             + QStringLiteral(" понравился анекдот ID:") + QString::number(id));
    if (m_options.sendNextJoke)
        sendRandomJoke(uin);
}

std::optional<QStringList> JokeService::splitImport(const QString &text, JokeImport::Mode mode, const QString &separator)
{
    if (mode == JokeImport::Mode::Lines) {
        QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        // The line break that ends the file starts no joke.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    QString joined = text;
    joined.remove(QStringLiteral("\r\n"));
    joined.remove(u'\n');
    if (separator.isEmpty() || !joined.endsWith(separator))
        return std::nullopt;
    QStringList parts = joined.split(separator);
    parts.removeLast(); // what follows the final separator
    return parts;
}

int JokeService::importJokes(const JokeImport &import, const std::function<void(int, int)> &progress)
{
    store::Rows &jokes = m_engine.rows(store::TableId::Jokes);
    if (import.path.isEmpty() || !QFileInfo::exists(import.path) || !jokes.isOpen())
        return -1;
    const std::optional<QString> text = store::readTextFile(import.path);
    if (!text)
        return -1;
    const std::optional<QStringList> items = splitImport(*text, import.mode, import.separator);
    if (!items)
        return -1;
    int id = nextId();
    const QString author = import.author.value_or(QStringLiteral("Admin"));
    const QDate date = import.date.value_or(m_engine.clock().now().date());
    const int rate = import.rate.value_or(1);
    const QString category = import.category.value_or(noCategory());
    int done = 0;
    for (const QString &joke : *items) {
        jokes.append({{Jokes::ID, id++}, {Jokes::JokeText, joke}, {Jokes::Author, author}, {Jokes::AddDate, date},
                      {Jokes::Rate, rate}, {Jokes::Category, category}});
        ++done;
        if (progress)
            progress(done, int(items->size()));
    }
    return done;
}

} // namespace mervok::news
