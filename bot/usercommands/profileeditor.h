#pragma once
// A user's own profile: the numbered editing dialog and its steps, the one-line edit, and the
// nickname change with its rules, price and history (also used by the moderators' rename).

#include <QString>

#include "bot/store/columns.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::usercommands {

struct UserCommandOptions;

class ProfileEditor
{
public:
    ProfileEditor(engine::Engine &engine, const UserCommandOptions &options);

    // EditMenuText.
    QString editMenuText();
    // The command: the dialog's menu, or the one-line edit "Город*возраст*пол*Информация о себе".
    void editUserInfo(quint32 uin, const QString &parameter);
    // ChangeNick: the reply for whoever asked (empty when the user was sent the forbidden-nickname
    // text instead). moderator 0: the user renames himself and pays the price.
    QString changeNick(quint32 uin, const QString &nick, bool announce, quint32 moderator, bool fromMenu);
    // The dialog's steps; true when the step was one of them.
    bool editStep(quint32 uin, const QString &step, const QString &text);

private:
    void send(quint32 uin, const QString &text);
    bool birthdays() const;
    bool hasRight(quint32 uin, const store::Column &right);
    void showField(quint32 uin, int field);
    void fieldAction(quint32 uin, int field, const QString &answer);
    void fieldValue(quint32 uin, int field, const QString &answer, bool append);

    engine::Engine &m_engine;
    const UserCommandOptions &m_options;
};

} // namespace mervok::usercommands
