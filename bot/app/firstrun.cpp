#include "bot/app/firstrun.h"

#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/pools/poolfile.h"
#include "bot/pools/poolmanager.h"

namespace mervok::app::FirstRun {

bool needed(const pools::PoolManager &pools)
{
    const QList<pools::PoolManager::Row> rows = pools.rows();
    return std::none_of(rows.begin(), rows.end(), [](const auto &row) { return !row.password.isEmpty(); });
}

console::FirstRunDialog::Answer startValues(pools::PoolManager &pools)
{
    console::FirstRunDialog::Answer answer;
    answer.host = pools.options().server;
    answer.port = pools.options().port;
    const QList<pools::PoolManager::Row> rows = pools.rows();
    if (!rows.isEmpty())
        answer.uin = rows.first().uin;
    return answer;
}

bool apply(engine::Engine &engine, pools::PoolManager &pools, const console::FirstRunDialog::Answer &answer,
           QString *why)
{
    if (!pools.options().setServerAddress(answer.serverAddress())) {
        *why = QStringLiteral("Неверный адрес сервера: ") + answer.serverAddress();
        return false;
    }
    pools.options().serverForThisRun = false; // the operator's choice: kept
    const QList<pools::PoolManager::Row> rows = pools.rows();
    int limit = pools::PoolFile::kDefaultLimit;
    quint32 replaced = 0;
    for (const auto &row : rows) {
        if (row.uin == answer.uin || (!replaced && row.password.isEmpty())) {
            replaced = row.uin;
            limit = row.limit;
            if (row.uin == answer.uin)
                break;
        }
    }
    if (replaced && pools.hasPool(replaced)) {
        if (!pools.editPool(replaced, answer.uin, answer.password, limit)) {
            *why = QStringLiteral("Не удалось сохранить номер ") + QString::number(answer.uin);
            return false;
        }
    } else if (pools.addPool(answer.uin, answer.password, limit) == pools::PoolManager::AddResult::Failed
               || !pools.savePools(why)) {
        if (why->isEmpty())
            *why = QStringLiteral("Не удалось добавить номер ") + QString::number(answer.uin);
        return false;
    }
    // The server option lives in the Pools section, which goes into Settings.ini on every save.
    if (!engine.configFile().save()) {
        *why = QStringLiteral("Не удалось сохранить Settings.ini");
        return false;
    }
    return true;
}

} // namespace mervok::app::FirstRun
