#pragma once
// The help command: categories of help texts written by the operator, each readable by some user
// groups, the category dialog, and the guest help for senders who have no row.
//
// Depends on: the engine (users, delivery, the current advert, the step machine) and, given by
// the application root, the command service (the help command); null leaves the command out.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}

namespace mervok::news {

struct HelpCategory
{
    QString name;
    // "Пользователи", or group names each followed by ",".
    QString groups;

    bool operator==(const HelpCategory &) const = default;
};

class HelpService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    HelpService(engine::Engine &engine, commands::CommandService *commands);

    QString name() const override { return QStringLiteral("help"); }
    void start(engine::Engine &engine) override;

    // "Показывать пользователю только доступную для него справку" (not stored).
    bool onlyAvailable = false;

    // --- The chat ------------------------------------------------------------------------------
    void showHelp(quint32 uin);
    // The reply for one category; a reply that carries the text ends the dialog.
    QString categoryText(quint32 uin, int number);

    // --- The editor ----------------------------------------------------------------------------
    const QList<HelpCategory> &categories() const { return m_categories; }
    // Writes List.dat; false when it could not be written.
    bool setCategories(const QList<HelpCategory> &categories);
    // The text file of a category, by its name in any letter case.
    QString textPath(const QString &categoryName) const;
    QString readText(const QString &categoryName) const;
    bool writeText(const QString &categoryName, const QString &text);
    bool removeText(const QString &categoryName);
    QString guestHelpPath() const;
    QString listPath() const;
    // A category name as the editor keeps it: the characters that cannot stand in a file name or
    // in the list line removed.
    static QString cleanName(const QString &name);
    // The group list of chosen group names, each followed by ",".
    static QString groupList(const QStringList &groups);

    static QString noHelpText() { return QStringLiteral("Справка отсутствует."); }

private:
    bool helpStep(quint32 uin, const QString &step, const QString &text);
    void loadList();

    engine::Engine &m_engine;
    QList<HelpCategory> m_categories;
};

} // namespace mervok::news
