#pragma once
// The bot's run-time core: owns the database, the options, the current sender's snapshot, the
// queues and counters, and runs every incoming message through the pipeline one at a time.
// Features plug in through stage handlers, hooks and services; the window only watches it.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "bot/engine/autoreply.h"
#include "bot/engine/callentry.h"
#include "bot/engine/consoleoptions.h"
#include "bot/engine/fileoptions.h"
#include "bot/engine/hooks.h"
#include "bot/engine/message.h"
#include "bot/engine/onlinelist.h"
#include "bot/engine/runoptions.h"
#include "bot/engine/service.h"
#include "bot/users/userdirectory.h"

#include "bot/store/columns.h"

namespace mervok::store {
class Database;
class ListFiles;
class Profiles;
class Rows;
} // namespace mervok::store

namespace mervok::icq {
class IcqClient;
}

namespace mervok::engine {

class Clock;
class ConfigFile;
class Delivery;
class EventLog;
class History;
class MessageQueue;
class Pipeline;
class Records;
class Statistics;
class TestUsers;
class VariableList;

// The named seams of the pipeline where later features take a message. Handlers of one seam run
// in ascending order; for the take-seams the first that returns true ends the message.
enum class Stage {
    RegistrationStep, // run first for a sender in a dialog; its result does not stop the pipeline
    DialogStep,       // the step handlers (order constants in stepOrder)
    Command,          // RecognizeCommand: true when a command ran
    SiteParse,        // these three always run; true sets the consumed flag
    Shop,
    FieldEdit,
    PluginCommand,    // the plug-in command dispatcher; processing goes on whatever it did
    ChatRelay,        // a chat line in a room of type 0 (RelayChatLine and the console display)
    FeedbackRoom,     // a chat line in a room of type 1
    QuizRoom,         // a chat line in a room of type 2 (the quiz answer check)
};

// Positions of the dialog step handlers, in the order they are offered a message.
namespace stepOrder {
inline constexpr int help = 10, rules = 20, abquestion = 30, roompsw = 40, delprofile = 50, msgreply = 60,
                     jokes = 70, viewservices = 80, ref = 90, news = 100, mail = 110, wedd = 120, shops = 130,
                     browsegames = 140, browsepolls = 150, browsenotes = 160, findusers = 170;
}

using StageHandler = std::function<bool(Message &message)>;

// Error kinds of addError.
namespace errorKind {
inline constexpr int command = -1;        // a text could not be built or sent
inline constexpr int processing = 911;    // a failure while one message was processed
} // namespace errorKind

class Engine : public QObject
{
    Q_OBJECT
public:
    // dataDir: the folder of the database and every file of the bot. Without a clock the wall clock
    // is used.
    explicit Engine(const QString &dataDir, std::unique_ptr<Clock> clock = nullptr, QObject *parent = nullptr);
    ~Engine() override;

    // Start-up and shutdown (the database, the profile, the users' pass, the list files, services).
    bool start(QString *error = nullptr);
    void shutdown();
    bool isStarted() const { return m_started; }

    QString dataDir() const { return m_dataDir; }
    QString dataPath(const QString &relative) const;
    Clock &clock() { return *m_clock; }

    // --- The database and the profile -------------------------------------------------------
    store::Database &database() { return *m_database; }
    store::Profiles &profiles() { return *m_profiles; }
    // One of the seven tables, by key (closed when it did not open: every call then fails softly).
    store::Rows &rows(store::TableId table);
    bool isOpen(store::TableId table);
    // Columns of the active profile's Settings, Commands or Shop row.
    QVariant profileValue(const store::Column &column);
    QString profileText(const store::Column &column);
    qlonglong profileInt(const store::Column &column, qlonglong fallback = 0);
    bool profileBool(const store::Column &column);
    bool setProfileValue(const store::Column &column, const QVariant &value);
    // The Commands cell of the active profile; a column named at run time must be a declared one.
    QString commandWord(const store::Column &column);
    QString commandWord(const QString &column);

    // --- The files beside the database ---------------------------------------------------------
    // Settings.ini, the list-file registry and the records: one of each, owned here because the
    // start-up and the shutdown read and write them; the application root hands them to the
    // features that keep something in them.
    ConfigFile &configFile() { return *m_configFile; }
    store::ListFiles &listFiles() { return *m_listFiles; }
    Records &records() { return *m_records; }
    // "Сохранить изменения": posts the Commands row, writes Settings.ini and the list files. On the
    // first failure returns false with what failed (the table or file name) in errorClass and the
    // reason in errorText; either may be null.
    bool saveAll(QString *errorClass = nullptr, QString *errorText = nullptr);
    // PackFolder for "Logs", "Dialogs" or "History"; a failure is logged.
    bool packFolder(const QString &folder);
    // A start-up stage: shown by the splash window; with nobody listening it goes to the event log.
    void reportProgress(int percent, const QString &stage);

    // Whether an account is online (the uptime counts only then): the pools' answer, else the
    // default client's login.
    bool anyAccountOnline() const;

    // --- Options ------------------------------------------------------------------------------
    FileOptions &fileOptions() { return m_fileOptions; }
    ConsoleOptions &consoleOptions() { return m_consoleOptions; }
    // Set by the program before start.
    RunOptions &runOptions() { return m_runOptions; }

    // --- Users and the current message --------------------------------------------------------
    users::UserDirectory &users() { return *m_users; }
    users::UserInfo &userInfo() { return m_userInfo; }
    bool consumed() const { return m_consumed; }
    void setConsumed(bool on = true) { m_consumed = on; }
    bool justRegistered() const { return m_justRegistered; }
    void setJustRegistered(bool on = true) { m_justRegistered = on; }
    QString currentAdvert() const { return m_currentAdvert; }
    void setCurrentAdvert(const QString &text) { m_currentAdvert = text; }

    // The online list: UINs in the chat, in order of entering (onlineListChanged after changes).
    OnlineList &onlineList() { return m_onlineList; }
    bool isInOnlineList(quint32 uin) const { return m_onlineList.contains(uin); }

    // The user being watched (by row ID, 0 = none) and who watches.
    int watchedUserId() const { return m_watchedId; }
    quint32 watcherUin() const { return m_watcherUin; }
    void setWatch(int watchedId, quint32 watcherUin);

    // --- Lists the pipeline walks ---------------------------------------------------------------
    QList<CallEntry> &callList() { return m_callList; }
    QList<ForwardBack> &forwardBackList() { return m_forwardBack; }
    QList<AutoReply> &autoReplies() { return m_autoReplies; }

    // --- Incoming messages -------------------------------------------------------------------
    // The message event of an account (reception: incoming queue, pool check, then processing).
    void receiveMessage(icq::IcqClient *account, const QString &text, quint32 fromUin);
    // ProcessMessage. A call made while another message is being processed (from a wait or from
    // inside a handler) is queued and runs after the current one has ended.
    void processMessage(icq::IcqClient *account, const QString &text, const QString &uinText);
    // The test window's way in: ties the test user to the first pool and processes the text.
    void processTestMessage(quint32 testUin, const QString &text);
    // "Обработать" on the incoming queue: processes one row and removes it.
    void processQueuedRow(int row);
    bool isProcessing() const { return m_processing; }
    MessageQueue &incomingQueue() { return *m_incomingQueue; }

    // Delay: waits while events are handled; messages arriving meanwhile wait their turn.
    void delay(qint64 ms);

    // --- Seams -----------------------------------------------------------------------------
    void addStageHandler(Stage stage, int order, const QString &name, StageHandler handler);
    bool hasStageHandlers(Stage stage) const;
    // Runs the handlers of a take-seam in order; true when one took the message.
    bool runStage(Stage stage, Message &message);
    Hooks &hooks() { return m_hooks; }
    // Work that belongs to one start-up stage (its progress value), run right after the stage is
    // announced, in the order added: the plug-in host lists its libraries at 70 and 80.
    void addStartupWork(int percent, std::function<void()> work) { m_startupWork.emplace(percent, std::move(work)); }
    void runStartupWork(int percent);

    // --- Services --------------------------------------------------------------------------
    // The engine keeps the services alive and runs their start (in the order added) and shutdown
    // (in reverse). It never hands them out: whoever needs one is given it by the application root.
    template<class T>
    T *addService(std::unique_ptr<T> service)
    {
        T *raw = service.get();
        m_services.push_back(std::move(service));
        return raw;
    }

    // --- Outgoing -----------------------------------------------------------------------------
    Delivery &delivery() { return *m_delivery; }
    void sendToUser(quint32 uin, const QString &text, icq::IcqClient *account = nullptr);
    void sendConfiguredText(const QString &configuredText, quint32 uin);
    void sendUserText(quint32 uin, const QString &text);
    VariableList &variables() { return *m_variables; }
    TestUsers &testUsers() { return *m_testUsers; }
    // The client that serves everyone while there are no account pools (the test transport, or
    // the one ICQ client).
    void setDefaultClient(icq::IcqClient *client) { m_defaultClient = client; }
    icq::IcqClient *defaultClient() const { return m_defaultClient; }
    // GetPoolClient through the pools hook, else the default client.
    icq::IcqClient *poolClient(quint32 uin);
    icq::IcqClient *clientByUin(quint32 accountUin);

    // --- Errors, event log, counters, history -------------------------------------------------
    using ErrorSink = std::function<void(int kind, const QString &text, const QString &source)>;
    // AddError: the one way to record an error, warning or conflict.
    void addError(int kind, const QString &text, const QString &source = {});
    void setErrorSink(ErrorSink sink) { m_errorSink = std::move(sink); }
    // AddEventLog.
    void addEventLog(const QString &text);
    EventLog &eventLog() { return *m_eventLog; }
    Statistics &statistics() { return *m_statistics; }
    History &history() { return *m_history; }

signals:
    void progress(int percent, const QString &stage);
    // After each message's processing has ended.
    void messageProcessed(quint32 uin);
    // A chat line to show in the console's chat view.
    void chatLine(const QString &line);
    // The online list changed, or a member's row shown in it did.
    void onlineListChanged();
    // A database upgrade at start that changes the file: its table line, column line and
    // progress after each change, then its end (ok false: a table kept its old columns).
    void databaseUpgrade(const QString &tableLine, const QString &columnLine, int position, int maximum);
    void databaseUpgradeEnded(bool ok);

private:
    void runGuarded(icq::IcqClient *account, const QString &text, const QString &uinText);
    void drainPending();

    struct PendingMessage
    {
        QPointer<icq::IcqClient> account;
        QString text;
        QString uinText;
    };
    struct RegisteredHandler
    {
        int order;
        QString name;
        StageHandler handler;
    };

    QString m_dataDir;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<store::Database> m_database;
    std::unique_ptr<store::Profiles> m_profiles;
    std::unique_ptr<users::UserDirectory> m_users;
    std::unique_ptr<EventLog> m_eventLog;
    std::unique_ptr<Statistics> m_statistics;
    std::unique_ptr<Records> m_records;
    std::unique_ptr<store::ListFiles> m_listFiles;
    std::unique_ptr<ConfigFile> m_configFile;
    std::unique_ptr<History> m_history;
    std::unique_ptr<VariableList> m_variables;
    std::unique_ptr<TestUsers> m_testUsers;
    std::unique_ptr<MessageQueue> m_incomingQueue;
    std::unique_ptr<Delivery> m_delivery;
    std::unique_ptr<Pipeline> m_pipeline;
    std::vector<std::unique_ptr<Service>> m_services;

    FileOptions m_fileOptions;
    ConsoleOptions m_consoleOptions;
    RunOptions m_runOptions;
    Hooks m_hooks;
    std::map<Stage, std::vector<RegisteredHandler>> m_stages;
    std::multimap<int, std::function<void()>> m_startupWork;
    ErrorSink m_errorSink;

    users::UserInfo m_userInfo;
    bool m_consumed = false;
    bool m_justRegistered = false;
    QString m_currentAdvert;
    OnlineList m_onlineList;
    int m_watchedId = 0;
    quint32 m_watcherUin = 0;
    QList<CallEntry> m_callList;
    QList<ForwardBack> m_forwardBack;
    QList<AutoReply> m_autoReplies;

    bool m_started = false;
    bool m_processing = false;
    std::deque<PendingMessage> m_pending;
    QPointer<icq::IcqClient> m_defaultClient;
    int m_inboxTimer = 0;
};

} // namespace mervok::engine
