#include "bot/groups/groupservice.h"

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/listfiles.h"
#include "bot/store/rows.h"
#include "bot/store/schema.h"

namespace mervok::groups {

using store::Users;

namespace {

const QString kNotLoaded = QStringLiteral("База данных не загружена, сохранение невозможно!");

} // namespace

const QStringList &GroupService::copiedRights()
{
    static const QStringList columns = {
        "canBan",         "canKick",         "canEditUserInfo",     "canPrivateAccess", "canHideMode",
        "canNews",        "canChangeComands", "canEditBotInfo",     "canChangeStatusICQ", "canEditRules",
        "canCreateRoom",  "canEditRoom",      "canDeleteRoom",      "canSymbolsOnNick", "canNoADS",
        "canAddJokes",    "canWedding",       "canDeleteFromChat",  "canEditNews",      "canDelNews",
        "canViewOwnerProfile", "canViewStat"};
    return columns;
}

void GroupService::start(engine::Engine &engine)
{
    m_engine = &engine;
    store::ListFiles &files = engine.listFiles();
    const std::shared_ptr<GroupChangeRules> rules = m_rules;
    store::ListFiles::Entry entry{GroupChangeRules::fileName(), QStringLiteral("Services"),
                                  [rules](const QString &path) { return rules->load(path); },
                                  [rules](const QString &path) { return rules->save(path); }};
    entry.missing = [rules] { rules->rules().clear(); };
    files.add(std::move(entry));
    m_rulesPath = files.pathOf(GroupChangeRules::fileName());
    // The start-up has read the other list files already.
    files.loadFile(GroupChangeRules::fileName());
}

bool GroupService::saveRules(QString *error)
{
    if (m_rulesPath.isEmpty())
        return false;
    return m_rules->save(m_rulesPath, error);
}

bool GroupService::applyAutoGroupRules(quint32 uin)
{
    if (!m_engine || !m_autoChange)
        return false;
    users::UserDirectory &users = m_engine->users();
    store::Rows &groups = m_engine->rows(store::TableId::Groups);
    const store::Row user =
        users.row(uin, {Users::Group, Users::MsgCount, Users::RegDate, Users::Rate, Users::points});
    if (!user || !groups.isOpen())
        return false;

    const int groupId = users.groupIdOf(user.text(Users::Group));
    GroupChangeFigures figures;
    figures.msgCount = user.integer(Users::MsgCount);
    figures.regDate = user.value(Users::RegDate).toDate();
    figures.rate = user.integer(Users::Rate);
    figures.points = user.integer(Users::points);
    const QDate today = m_engine->clock().now().date();

    for (int i = m_rules->firstApplying(groupId, figures, today); i >= 0;
         i = m_rules->firstApplying(groupId, figures, today, i + 1)) {
        const GroupChangeRule &rule = m_rules->rules().at(i);
        const QString target = groups.value({store::Groups::ID, rule.targetGroupId}, store::Groups::GName).toString();
        // A rule that names no existing group would leave the user in none; it is passed over.
        if (target.isEmpty())
            continue;
        if (!users.update(uin, {{Users::Group, target}}))
            return false;
        if (!rule.message.isEmpty())
            m_engine->sendToUser(uin, rule.message);
        return true;
    }
    return false;
}

QString GroupService::applyGroupRights(const QString &groupName, quint32 uin)
{
    if (!m_engine)
        return kNotLoaded;
    users::UserDirectory &users = m_engine->users();
    store::Rows &groups = m_engine->rows(store::TableId::Groups);
    if (!users.isOpen() || !groups.isOpen())
        return kNotLoaded;
    if (!users.exists(uin))
        return kNotLoaded;
    const store::Row group = groups.read({store::Groups::GName, groupName});
    if (!group)
        return {}; // a group without a row has no rights to hand on
    // Every right in one statement.
    store::Values values;
    for (const QString &column : copiedRights())
        values.append({store::Schema::column(store::TableId::Users, column), group.boolean(store::Field::named(column))});
    if (!users.update(uin, values))
        return kNotLoaded;
    return {};
}

QString GroupService::chooseGroupInEditor(quint32 uin, const QString &groupName)
{
    if (!m_engine)
        return kNotLoaded;
    users::UserDirectory &users = m_engine->users();
    const store::Row user = users.row(uin, {Users::Group});
    if (!user)
        return kNotLoaded;
    const bool changed = user.text(Users::Group) != groupName;
    if (!users.update(uin, {{Users::Group, groupName}}))
        return kNotLoaded;
    const QString failed = applyGroupRights(groupName, uin);
    if (!failed.isEmpty())
        return failed;
    if (changed && m_engine->profileBool(store::Settings::SendMsgChangeGroup))
        m_engine->sendToUser(uin, QStringLiteral("Администратор изменил Вашу группу на \"") + groupName + u'"');
    return {};
}

} // namespace mervok::groups
