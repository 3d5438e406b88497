#pragma once
// News: the list users read by number, adding, editing and deleting from the chat with its step
// dialog, and the news broadcast to all users, those in the chat, those not in it or one city.
// The broadcast goes through each user's account at the pace the accounts allow (the paced chat
// lanes), with the operator's extra pause between messages taken on the clock.
//
// Depends on: the engine (users, delivery, clock, list files, the step machine) and, given by the
// application root, the command service (null: no commands).

#include <deque>
#include <functional>
#include <optional>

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

struct NewsItem
{
    QString title;
    QString date;
    QString content; // the text, or "file " + a path below the data folder
    int reads = 0;
    QString author;
    bool available = true;

    bool operator==(const NewsItem &) const = default;
    // The path of a file news, or nothing for a text news.
    std::optional<QString> filePath() const;
};

enum class NewsTarget { All = 0, InChat = 1, NotInChat = 2, City = 3 };

struct NewsOptions
{
    bool serviceOn = true;          // "Сервис включен"
    bool broadcastAfterAdd = true;  // "После добавления новости рассылать ее онлайн пользователям"
    NewsTarget target = NewsTarget::InChat;
    QString city;
    int delay = 0;                  // "Задержка:", in units of 4 seconds
    QString broadcastText;          // "Текст:", kept in News.dat
};

class NewsService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    enum class ListMode { Read, Edit, Delete };

    NewsService(engine::Engine &engine, commands::CommandService *commands);
    ~NewsService() override;

    QString name() const override { return QStringLiteral("news"); }

    NewsOptions &options() { return m_options; }
    QList<NewsItem> &items() { return m_items; }

    // --- The chat (uin: the user whose step the dialog sets) -----------------------------------
    QString listNews(quint32 uin, ListMode mode);
    QString readNews(int number);
    void addNews(quint32 uin, const QString &parameter);
    QString deleteNews(quint32 uin, int number);
    QString showNewsForEdit(quint32 uin, int number);
    QString applyNewsEdit(quint32 uin, int number, const QString &text);
    bool newsStep(quint32 uin, const QString &step, const QString &text);

    // --- The broadcast -------------------------------------------------------------------------
    // The recipients of a target, each once.
    QList<quint32> recipients(NewsTarget target, const QString &city);
    // Sends text to the target's users; done runs after the last message has been handed to its
    // account. A broadcast started while one runs waits for it.
    void broadcast(const QString &text, NewsTarget target, const QString &city, std::function<void()> done = {});
    // "Разослать": the broadcast box to the chosen target.
    void broadcastNews() { broadcast(m_options.broadcastText, m_options.target, m_options.city); }
    bool broadcasting() const { return !m_jobs.empty(); }
    // The distinct cities of the Users table, in table order.
    QStringList cities();

    // The file forms, for the tests and the console.
    static QList<NewsItem> parseList(const QString &text);
    static QString formatList(const QList<NewsItem> &items);

signals:
    // After each message of a broadcast (done of total), and once it has ended.
    void broadcastProgress(int done, int total);
    void broadcastFinished();

private:
    struct Job
    {
        QString text;
        QList<quint32> uins;
        int next = 0;
        std::function<void()> done;
    };
    void runJobs();
    QString showNewsWord();
    void send(quint32 uin, const QString &text);

    engine::Engine &m_engine;
    NewsOptions m_options;
    QList<NewsItem> m_items;
    std::deque<Job> m_jobs;
    int m_timer = 0;
};

} // namespace mervok::news
