#pragma once
// Jokes: a random joke (of all categories or the one the user chose from the menu), liking the
// last one, adding one's own, the categories and the template that frames a joke, and the
// import of jokes from a text file.
//
// Depends on: the engine (the Jokes and Users tables, delivery, the event log, Settings.ini, the
// clock, the step machine) and, given by the application root, the command service (null: no
// commands).

#include <functional>
#include <optional>

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}

namespace mervok::news {

struct JokeCategory
{
    QString name;
    bool open = true;

    bool operator==(const JokeCategory &) const = default;
};

struct JokeOptions
{
    // Section Jokes of Settings.ini.
    bool useRate = true;
    int rateUp = 1;
    bool sendNextJoke = true;
    bool addJokeLikeToReport = true;
    // "Сервис включен" of the jokes page (not stored).
    bool serviceOn = true;
};

// The operator's rating filter: "Rate" + operator + number.
struct JokeFilter
{
    bool on = false;
    QString op = QStringLiteral(">=");
    int number = 0;
    QString expression() const { return QStringLiteral("Rate") + op + QString::number(number); }
};

struct JokeImport
{
    enum class Mode { Lines, Separator };
    QString path;
    Mode mode = Mode::Lines;
    QString separator = QStringLiteral(";");
    std::optional<QString> author;   // unset: "Admin"
    std::optional<QDate> date;       // unset: today
    std::optional<int> rate;         // unset: 1
    std::optional<QString> category; // unset: "Без категории"
};

class JokeService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    JokeService(engine::Engine &engine, commands::CommandService *commands);

    QString name() const override { return QStringLiteral("jokes"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    JokeOptions &options() { return m_options; }
    JokeFilter &filter() { return m_filter; }

    // --- The chat ------------------------------------------------------------------------------
    void sendRandomJoke(quint32 uin);
    void addJoke(quint32 uin, const QString &text);
    void likeJoke(quint32 uin);
    void showCategories(quint32 uin);
    // The joke template filled with the joke of this ID; empty when there is none.
    QString formatJoke(int id);

    // --- The console ---------------------------------------------------------------------------
    const QList<JokeCategory> &categories() const { return m_categories; }
    void setCategories(const QList<JokeCategory> &categories) { m_categories = categories; }
    bool saveCategories();
    QString jokeTemplate() const { return m_template; }
    void setJokeTemplate(const QString &text) { m_template = text; }
    bool saveTemplate();
    // Imports the jokes of a file; progress(done, total) after each. The number imported, or -1
    // when nothing could be imported (no file, a closed table, a separator text that does not end
    // with the separator).
    int importJokes(const JokeImport &import, const std::function<void(int done, int total)> &progress = {});
    // The jokes of one import's text, by its mode; nothing when the separator text is refused.
    static std::optional<QStringList> splitImport(const QString &text, JokeImport::Mode mode, const QString &separator);

    static QString defaultTemplate();
    static QString noCategory() { return QStringLiteral("Без категории"); }
    static QString allCategories() { return QStringLiteral("All"); }

private:
    bool jokesStep(quint32 uin, const QString &step, const QString &text);
    int nextId();

    engine::Engine &m_engine;
    JokeOptions m_options;
    JokeFilter m_filter;
    QList<JokeCategory> m_categories;
    QString m_template = defaultTemplate();
};

} // namespace mervok::news
