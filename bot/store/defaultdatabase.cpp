#include "bot/store/defaultdatabase.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "bot/store/dialect.h"
#include "bot/store/rows.h"
#include "bot/store/schema.h"

namespace mervok::store {

namespace {

bool insertRow(QSqlDatabase &db, const QString &table, const QVariantHash &values, QString *error)
{
    QStringList names;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names.append(Schema::quoted(it.key()));
        // Yes/No switches as 0/1 whatever the engine (SQLite stores a bool so anyway).
        bound.append(storableValue(it.value(), ColumnType::Text));
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Schema::quoted(table), names.join(QStringLiteral(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    for (const QVariant &v : bound)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return true;
}

// The profile of a fresh database: every switch and text a working chat needs.
QVariantHash firstProfile()
{
    QVariantHash s = DefaultDatabase::newSettingsRow();
    const QVariantHash more = {
        {"Bot Discreption", QStringLiteral("Чат-бот")},
        {"Admin UIN", 0},
        {"Admin Nick", QStringLiteral("Администратор")},
        {"BlackList", QString()},
        {"AbortNicknames", QString()},
        {"MaxEvents", 500},
        {"SafeEnter", 1},
        {"SendTyping", 0},
        {"PlainText", 0},
        {"Autorization", 0},
        {"OfflineMsg", 1},
        {"eBotInfo", 1},
        {"eOnline", 1},
        {"eRules", 1},
        {"eProfile", 1},
        {"eUser", 1},
        {"eEditUserInfo", 1},
        {"eRenameNick", 1},
        {"ePrivate", 1},
        {"eReg", 1},
        {"SendWarnCmdNA", 1},
        {"sNeedReg", QStringLiteral("Вы не зарегистрированы в чате %bot%. Для регистрации отправьте %reg% и ваш ник.")},
        {"sNeedEnter", QStringLiteral("Вы не в чате. Чтобы войти, отправьте !вход")},
        {"sExit", QStringLiteral("Вы вышли из чата.")},
        {"sEnter", QStringLiteral("Вы вошли в чат.")},
        {"sReg", QStringLiteral("Ваш ник сохранен.")},
        {"sBan", QStringLiteral("Вы заблокированы в этом чате.")},
        {"sProfile", QStringLiteral("Анкета пользователя:")},
        {"sBotOff", QStringLiteral("Бот временно выключен.")},
        {"sUnban", QStringLiteral("Вы разблокированы.")},
        {"sAccess", QStringLiteral("У вас нет прав на эту команду.")},
        {"sNoNeedReg", QStringLiteral("Вы уже зарегистрированы.")},
        {"sHelpHeader", QStringLiteral("Команды чата:")},
        {"sBotAdded", QStringLiteral("Спасибо, что добавили меня в список контактов!")},
        {"sAutorize", QStringLiteral("Добавьте пожалуйста меня в свой список контактов.")},
        {"sAntiFlood", QStringLiteral("Вы не можете отправлять сообщения так часто")},
        {"sJoke", QStringLiteral("Анекдот добавлен.")},
        {"sUserNoFound", QStringLiteral("Пользователь не найден.")},
        {"sCmdNA", QStringLiteral("Команда отключена.")},
        {"lastID", 0},
        {"UserNameFormatChat", 3},
        {"UserNameFormatBot", 2},
        {"MsgSender", 0},
        {"Nicknamemin", 2},
        {"Nicknamemax", 20},
        {"sNickDont", QStringLiteral("Этот ник запрещен.")},
        {"sBlackList", QStringLiteral("Вы находитесь в черном списке.")},
        {"WordFilter", 0},
        {"FilterReplace", 1},
        {"FilterChangeRate", 0},
        {"FilterChangeRateValue", 1},
        {"StayOnTop", 0},
        {"SendMsgBL", 1},
        {"FilterReplaceText", QStringLiteral("***")},
        {"ShopName", QStringLiteral("Магазин")},
        {"IgnoreSymbols", QString()},
        {"LimitRooms", 20},
        {"NoSymbolsOnRoomName", 0},
        {"MaxLengthMsg", 0},
        {"SetLengthMsg", 0},
        {"eSendPoints", 1},
        {"sendallenteruser", 1},
        {"DefaultGroup", QStringLiteral("Пользователи")},
        {"SendAllRenameUserNick", 1},
        {"SendAllKickUser", 1},
        {"SymbolInMsg", QStringLiteral(":")},
        {"TextForRepeatMsg", QStringLiteral("!повтор")},
        {"TypeFormatNick", 0},
        {"CustomFormatNick", QStringLiteral("%nick% [%id%]")},
        {"sRegFullComplete", QStringLiteral("Регистрация завершена. Чтобы войти в чат, отправьте !вход")},
        {"CustomAnketa", QString()},
        {"CustomOwnerAnketa", QString()},
        {"SendAllRenameUserNickByModer", 1},
        {"sHeaderOnlineList", QStringLiteral("Сейчас в чате:")},
        {"SendMsgChangeGroup", 1},
        {"UseFilterCase", 0},
        {"KickUserFilter", 0},
        {"sAutoKickMsg", QStringLiteral("Вы отключены от чата за нарушение правил.")},
        {"RegStepMode", 0},
        {"CustomRoomName", QStringLiteral("%name% [%id%]")},
        {"RoomNameType", 0},
        {"CustomRoomInfo", QString()},
        {"AutoKickDeActive", 0},
        {"AutoKickMin", 10},
        {"ReplaceIDtoNickinMsg", 0},
        {"ShowBanReason", 1},
        {"AddDateInReport", 1},
        {"TypeReport", 0},
        {"eCompliant", 1},
    };
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        s.insert(it.key(), it.value());
    return s;
}

QVariantHash groupRow(const QString &name, const QString &symbol, const QString &description, bool allRights)
{
    QVariantHash g = {{"GName", name}, {"GSymbol", symbol}, {"GDiscreption", description}, {"Icon", 0}};
    for (const QString &right : Schema::rightsColumns())
        g.insert(right, allRights ? 1 : 0);
    if (!allRights)
        g.insert(QStringLiteral("canAddJokes"), 1);
    return g;
}

} // namespace

QVariantHash DefaultDatabase::newSettingsRow()
{
    // No password is built in: the operator enters the account's own before connecting.
    return {{"Bot Name", QStringLiteral("Chat Bot")}, {"Bot UIN", 1234567}, {"Bot Password", QStringLiteral("")}};
}

QVariantHash DefaultDatabase::newCommandsRow()
{
    return {{"help", QStringLiteral("!помощь")}, {"watchuser", QStringLiteral("!следить")}};
}

QVariantHash DefaultDatabase::newShopRow()
{
    return {{"levelUp", 200}};
}

QVariantHash DefaultDatabase::commandWords()
{
    // No word is the beginning of another, so matching by the start of a message stays unambiguous.
    return {
        {"help", "!помощь"},
        {"registration", "!рег"},
        {"enter", "!вход"},
        {"exit", "!выход"},
        {"botinfo", "!бот"},
        {"profile", "!анкета"},
        {"edituserinfo", "!редактировать"},
        {"onlinecount", "!онлайн"},
        {"userprofile", "!инфо"},
        {"renamenick", "!ник"},
        {"browserooms", "!комнаты"},
        {"changeroom", "!комната"},
        {"createroom", "!создатькомнату"},
        {"votepoll", "!голос"},
        {"sendprivatemsg", "!приват"},
        {"browsepoll", "!опросы"},
        {"rules", "!правила"},
        {"joke", "!анекдот"},
        {"addjoke", "!добавитьанекдот"},
        {"EditstatusICQ", "!статус"},
        {"admhelp", "!админпомощь"},
        {"EditxstatusICQ", "!хстатус"},
        {"EditxstatusICQtext", "!текстхстатуса"},
        {"ban", "!бан"},
        {"unban", "!разбан"},
        {"kick", "!кик"},
        {"renameothernick", "!сменитьник"},
        {"setrate", "!рейтинг"},
        {"deleteroom", "!удалитькомнату"},
        {"shop", "!магазин"},
        {"browsegames", "!игры"},
        {"browsesettings", "!настройки"},
        {"browsenotes", "!заметки"},
        {"browsemyshopitems", "!покупки"},
        {"browseforums", "!форумы"},
        {"sendpoints", "!перевод"},
        {"mute", "!молчание"},
        {"roomabout", "!окомнате"},
        {"addpoints", "!поинты"},
        {"jokerate", "!оценить"},
        {"inviteinroom", "!пригласить"},
        {"admsetlvl", "!админуровень"},
        {"admsetrate", "!админрейтинг"},
        {"editroomname", "!названиекомнаты"},
        {"asendnews", "!рассылка"},
        {"editusername", "!имя"},
        {"editusersurname", "!фамилия"},
        {"editusersex", "!пол"},
        {"editusercity", "!город"},
        {"editusersite", "!сайт"},
        {"edituserage", "!возраст"},
        {"edituseradditional", "!осебе"},
        {"editaccessban", "!правобан"},
        {"editaccesskick", "!правокик"},
        {"editaccessedituser", "!праворедакт"},
        {"editaccessprivate", "!правоприват"},
        {"editaccessstatusicq", "!правостатус"},
        {"editaccessnews", "!правоновости"},
        {"editaccessroomcreate", "!правосоздание"},
        {"editaccessroomedit", "!правокомнаты"},
        {"editaccessroomdelete", "!правоудаление"},
        {"editaccessjokeadd", "!правоанекдоты"},
        {"editusersymbols", "!правосимволы"},
        {"editrules", "!изменитьправила"},
        {"addcompliant", "!жалоба"},
        {"weddusers", "!свадьба"},
        {"unweddusers", "!развод"},
        {"jokelike", "!нравится"},
        {"invitepeoples", "!позвать"},
        {"browsejokes", "!каталоганекдотов"},
        {"browseshops", "!списокмагазинов"},
        {"buyaddjokes", "!купитьанекдоты"},
        {"shownickhistory", "!историяников"},
        {"findusers", "!поиск"},
        {"shownews", "!новости"},
        {"addnewstolist", "!добавитьновость"},
        {"delnewsfromlist", "!удалитьновость"},
        {"delfromusers", "!удалиться"},
        {"invisibleenter", "!невидимка"},
        {"editnews", "!правкановости"},
        {"showmail", "!почта"},
        {"showtopactiveusers", "!топ"},
        {"watchuser", "!следить"},
        {"showadmins", "!админы"},
        {"admeditgroupforuser", "!группа"},
        {"showonlineuserlist", "!кто"},
    };
}

bool DefaultDatabase::create(QSqlDatabase &db, const QDateTime &now, QString *error)
{
    QSqlQuery q(db);
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        db.rollback();
        return false;
    };
    if (!db.transaction())
        return failed(db.lastError().text());
    const Dialect dialect(db);
    for (const QString &statement : dialect.preambleStatements()) {
        if (!q.exec(statement))
            return failed(q.lastError().text());
    }
    for (const TableDef &table : Schema::tables()) {
        for (const QString &statement : dialect.createStatements(table)) {
            if (!q.exec(statement))
                return failed(q.lastError().text());
        }
    }
    QString why;
    if (!insertRow(db, QStringLiteral("Settings"), firstProfile(), &why)
        || !insertRow(db, QStringLiteral("Commands"), commandWords(), &why)
        || !insertRow(db, QStringLiteral("Shop"), newShopRow(), &why)
        || !insertRow(db, QStringLiteral("Groups"),
                      groupRow(QStringLiteral("Пользователи"), QString(), QStringLiteral("Участники чата"), false), &why)
        || !insertRow(db, QStringLiteral("Groups"),
                      groupRow(QStringLiteral("Администраторы"), QStringLiteral("@"),
                               QStringLiteral("Администраторы чата"), true),
                      &why)
        || !insertRow(db, QStringLiteral("Rooms"),
                      {{"ID", 1},
                       {"roomName", QStringLiteral("Общая")},
                       {"roomDiscreption", QStringLiteral("Общая комната чата")},
                       {"maxpeoples", 100},
                       {"authorroom", QStringLiteral("Администратор")},
                       {"datecreated", now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
                       {"access", 0},
                       {"asvip", 0},
                       {"enabled", 1},
                       {"roompassword", QStringLiteral("0")},
                       {"messages", QStringLiteral("-")},
                       {"icon", 0},
                       {"moderator", QStringLiteral("Администратор")},
                       {"StartMsg", QStringLiteral("Добро пожаловать!")},
                       {"roomType", 0},
                       {"feedbackUIN", 0},
                       {"feedbackSaveHistory", 0}},
                      &why))
        return failed(why);
    if (!db.commit())
        return failed(db.lastError().text());
    return true;
}

} // namespace mervok::store
