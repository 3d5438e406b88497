#include "bot/groups/groupservice.h"

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/listfiles.h"
#include "bot/store/table.h"

namespace mervok::groups {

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
    store::Table *users = m_engine->table(QStringLiteral("Users"));
    store::Table *groups = m_engine->table(QStringLiteral("Groups"));
    if (!users || !groups || !m_engine->users().locate(uin))
        return false;

    const int groupId = m_engine->users().groupIdOf(users->text(QStringLiteral("Group")));
    m_engine->users().locate(uin);
    GroupChangeFigures figures;
    figures.msgCount = users->integer(QStringLiteral("MsgCount"));
    figures.regDate = users->value(QStringLiteral("RegDate")).toDate();
    figures.rate = users->integer(QStringLiteral("Rate"));
    figures.points = users->integer(QStringLiteral("points"));
    const QDate today = m_engine->clock().now().date();

    for (int i = m_rules->firstApplying(groupId, figures, today); i >= 0;
         i = m_rules->firstApplying(groupId, figures, today, i + 1)) {
        const GroupChangeRule &rule = m_rules->rules().at(i);
        const QVariant target = groups->lookup(QStringLiteral("ID"), rule.targetGroupId, QStringLiteral("GName"));
        // A rule that names no existing group would leave the user in none; it is passed over.
        if (!target.isValid() || target.toString().isEmpty())
            continue;
        if (!m_engine->users().locate(uin) || !users->setValue(QStringLiteral("Group"), target.toString()))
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
    store::Table *users = m_engine->table(QStringLiteral("Users"));
    store::Table *groups = m_engine->table(QStringLiteral("Groups"));
    if (!users || !groups)
        return kNotLoaded;
    if (!m_engine->users().locate(uin))
        return kNotLoaded;
    if (!groups->locate(QStringLiteral("GName"), groupName))
        return {}; // a group without a row has no rights to hand on
    m_engine->users().locate(uin);
    QVariantList values;
    for (const QString &column : copiedRights())
        values.append(groups->boolean(column));
    for (int i = 0; i < copiedRights().size(); ++i) {
        if (!users->setValue(copiedRights().at(i), values.at(i)))
            return kNotLoaded;
    }
    return {};
}

QString GroupService::chooseGroupInEditor(quint32 uin, const QString &groupName)
{
    if (!m_engine || !m_engine->table(QStringLiteral("Users")) || !m_engine->users().locate(uin))
        return kNotLoaded;
    store::Table *users = m_engine->table(QStringLiteral("Users"));
    const bool changed = users->text(QStringLiteral("Group")) != groupName;
    if (!users->setValue(QStringLiteral("Group"), groupName))
        return kNotLoaded;
    const QString failed = applyGroupRights(groupName, uin);
    if (!failed.isEmpty())
        return failed;
    if (changed && m_engine->profileBool(QStringLiteral("SendMsgChangeGroup")))
        m_engine->sendToUser(uin, QStringLiteral("Администратор изменил Вашу группу на \"") + groupName + u'"');
    return {};
}

} // namespace mervok::groups
