#pragma once
// The user groups at run time: the automatic group change when a user enters the chat, and the
// operator's choice of a group in the user editor, which copies the group's rights to the user.

#include <memory>

#include <QString>

#include "bot/engine/service.h"
#include "bot/groups/groupchangerules.h"

namespace mervok::groups {

class GroupService : public engine::Service
{
public:
    QString name() const override { return QStringLiteral("groups"); }

    // Registers "AutoChangeGroupRules.dat" with the engine's list files and reads it; the list
    // files' saving at shutdown writes it.
    void start(engine::Engine &engine) override;

    GroupChangeRules &rules() { return *m_rules; }
    // The editor writes the whole file after every add, change, delete and clear.
    bool saveRules(QString *error = nullptr);
    QString rulesPath() const { return m_rulesPath; }

    // "Использовать" of the group-change page: on when the program starts, not stored.
    void setAutoChangeEnabled(bool on) { m_autoChange = on; }
    bool autoChangeEnabled() const { return m_autoChange; }

    // ApplyAutoGroupRules: run when a user enters the chat. True when the user's group changed.
    bool applyAutoGroupRules(quint32 uin);

    // ApplyGroupRights: copies the group's 22 rights (not canWatchUsers) into the user's row.
    // Returns the operator's message when nothing could be copied, empty on success.
    QString applyGroupRights(const QString &groupName, quint32 uin);

    // The editor's choice of a group: the user's group and rights follow it, and with
    // SendMsgChangeGroup on the user is told. Returns the operator's message on failure.
    QString chooseGroupInEditor(quint32 uin, const QString &groupName);

    // The rights ApplyGroupRights copies, in order.
    static const QStringList &copiedRights();

private:
    engine::Engine *m_engine = nullptr;
    // Shared with the list-file registration, which may outlive the service.
    std::shared_ptr<GroupChangeRules> m_rules = std::make_shared<GroupChangeRules>();
    QString m_rulesPath;
    bool m_autoChange = true;
};

} // namespace mervok::groups
