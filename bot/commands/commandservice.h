#pragma once
// The commands of the chat at run time: recognises command words in a message, checks who may use
// the command and dispatches it to its feature's handler, counts command use, and runs the
// operator's field edit commands.

#include <QObject>
#include <QString>

#include "bot/commands/commandindex.h"
#include "bot/commands/commandregistry.h"
#include "bot/commands/commanduselist.h"
#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::commands {

class CommandService : public QObject, public engine::Service
{
    Q_OBJECT

public:
    // Installs the command stages and the command-word hooks of the engine.
    explicit CommandService(engine::Engine &engine, QObject *parent = nullptr);

    QString name() const override { return QStringLiteral("commands"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    CommandRegistry &registry() { return m_registry; }
    CommandUseList &useList() { return m_useList; }

    // The separator between the words of a cell ("Разделитель команд:"); the case option is the
    // engine's console option, shared with the registration check of the pipeline.
    QChar separator() const { return m_separator; }
    void setSeparator(QChar separator) { m_separator = separator; }
    // "Сохранять список": the command-use list is loaded at start-up and saved at shutdown.
    bool saveUseList() const { return m_saveUseList; }
    void setSaveUseList(bool on) { m_saveUseList = on; }

    // The matcher with the options as they are now.
    CommandMatcher matcher() const;

    // True when the text starts with a command word; the command has then been run.
    bool recognizeCommand(const QString &text, quint32 uin);
    // Runs one command for the sender: the tier, the switch and the right, then its handler.
    void executeCommand(int number, quint32 uin, const QString &parameter);
    // The text sCmdNA when SendWarnCmdNA is on; nothing otherwise.
    void warnCommandNotAvailable(quint32 uin);
    // The right column of the sender's own Users row.
    bool hasRight(quint32 uin, const QString &right);
    // One more use in the command-use list, while the command-use record is on.
    void countCommandUse(const QString &words, const QString &description);

    // True when the message was a field edit command that consumed it.
    bool runFieldEditCommand(quint32 uin, const QString &text);

    static QString fieldSavedText() { return QStringLiteral("Данные сохранены."); }
    static QString fieldNotSavedText() { return QStringLiteral("Не удалось сохранить данные."); }
    static QString fieldWrongFormatText() { return QStringLiteral("Неправильный формат сохраняемых данных."); }
    static QString notAvailableText() { return QStringLiteral("Команда не доступна"); }

private:
    // The index over the active profile's cells, rebuilt when a cell or an option has changed.
    const CommandIndex &currentIndex();

    engine::Engine &m_engine;
    CommandRegistry m_registry;
    CommandUseList m_useList;
    CommandIndex m_index;
    QChar m_separator = QLatin1Char(',');
    bool m_saveUseList = false;
};

} // namespace mervok::commands
