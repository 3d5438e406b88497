#include "bot/engine/usercard.h"

#include <QDateTime>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/testusers.h"
#include "bot/store/table.h"

namespace mervok::engine {

namespace {

QString orFallback(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// Date/Time columns hold ISO text; cards show them as date and time stamps.
QString dateTimeText(const QVariant &value)
{
    QDateTime when = value.toDateTime();
    if (!when.isValid())
        when = QDateTime(value.toDate(), QTime(0, 0));
    return when.isValid() ? when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

QString maritalStatusText(qlonglong status, const QString &sex)
{
    const bool man = sex == u"Мужской";
    const bool woman = sex == u"Женский";
    switch (status) {
    case 0:
        return QStringLiteral("В разводе");
    case 1:
        return man ? QStringLiteral("Женат") : woman ? QStringLiteral("Замужем") : QString();
    case 2:
        return man ? QStringLiteral("Не женат") : woman ? QStringLiteral("Не замужем") : QString();
    default:
        return {};
    }
}

} // namespace

QString UserCard::expandOwn(Engine &engine, quint32 uin, const QString &text)
{
    // The row is read into plain values first: the Groups lookup below must not move the Users
    // cursor between reads.
    QVariantHash row;
    store::Table *users = engine.table(QStringLiteral("Users"));
    if (users && users->locate(QStringLiteral("UIN"), qlonglong(uin))) {
        for (const store::ColumnInfo &column : users->columns())
            row.insert(column.name.toLower(), users->value(column.name));
    }
    auto cell = [&row](const char *column) { return row.value(QString::fromLatin1(column).toLower()).toString(); };
    auto number = [&row](const char *column) { return row.value(QString::fromLatin1(column).toLower()).toLongLong(); };
    auto flag = [&row](const char *column) {
        const QVariant v = row.value(QString::fromLatin1(column).toLower());
        return v.toString().compare(u"true", Qt::CaseInsensitive) == 0 || v.toLongLong() != 0;
    };

    QString out = text;
    auto put = [&out](const char *placeholder, const QString &value) {
        const QString key = QString::fromLatin1(placeholder);
        if (out.contains(key))
            out.replace(key, value);
    };

    put("%bot%", engine.profileText(QStringLiteral("Bot Name")));
    put("%uin%", QString::number(uin));
    put("%time%", engine.clock().timeText());
    put("%reg%", engine.commandWord(QStringLiteral("registration")));
    put("%enter%", engine.commandWord(QStringLiteral("enter")));
    QString ban = flag("Ban") ? QStringLiteral("Да") : QStringLiteral("Нет");
    if (flag("Ban") && engine.profileBool(QStringLiteral("ShowBanReason")))
        ban += QStringLiteral(". Причина: ") + cell("BanReason");
    put("%ban%", ban);
    if (out.contains(QStringLiteral("%group%"))) {
        store::Table *groups = engine.table(QStringLiteral("Groups"));
        const QString symbol =
            groups ? groups->lookup(QStringLiteral("GName"), cell("Group"), QStringLiteral("GSymbol")).toString()
                   : QString();
        const QString defaultGroup =
            orFallback(engine.profileText(QStringLiteral("DefaultGroup")), QStringLiteral("Пользователи"));
        put("%group%", orFallback(symbol, defaultGroup));
    }
    // The test window shows the mark-up itself.
    if (!TestUsers::isTestUser(uin))
        out.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    // "%user%" belongs to another user's card only.
    put("%nick%", cell("Nick"));
    put("%name%", orFallback(cell("username"), QStringLiteral("Не указано")));
    put("%surname%", orFallback(cell("usersurname"), QStringLiteral("Не указано")));
    put("%sex%", orFallback(cell("Sex"), QStringLiteral("Не указан")));
    const QString status = maritalStatusText(number("Maritalstatus"), cell("Sex"));
    if (!status.isEmpty() && !cell("Maritalstatus").isEmpty())
        put("%mstatus%", status);
    put("%city%", orFallback(cell("City"), QStringLiteral("Не указан")));
    // Without the birthdays service the birth date is not shown and the age is the stored one.
    put("%bdate%", QString());
    put("%age%", number("age") == 0 ? QStringLiteral("Не указан") : cell("age"));
    put("%id%", number("ID") == 0 ? QString() : cell("ID"));
    put("%site%", orFallback(cell("url"), QStringLiteral("нет")));
    put("%info%", orFallback(cell("Additional"), QStringLiteral("Информация отсутствует")));
    put("%rate%", orFallback(cell("Rate"), QStringLiteral("0")));
    put("%lvl%", orFallback(cell("level"), QStringLiteral("0")));
    put("%msgcount%", cell("MsgCount"));
    put("%points%", cell("points"));
    put("%vip%", flag("asvip") ? QStringLiteral("*VIP*") : QString());

    const qsizetype gender = out.indexOf(QStringLiteral("<gender:"));
    if (gender >= 0) {
        const qsizetype close = out.indexOf(u'>', gender);
        const QString inner = close < 0 ? QString() : out.mid(gender + 8, close - gender - 8);
        const qsizetype colon = inner.indexOf(u':');
        if (close >= 0 && colon >= 0) {
            const QString chosen = cell("Sex") == u"Женский" ? inner.mid(colon + 1) : inner.left(colon);
            out.replace(gender, close - gender + 1, chosen);
        }
    }
    put("%dreg%", dateTimeText(row.value(QStringLiteral("regdate"))));
    put("%denter%", dateTimeText(row.value(QStringLiteral("lastonline"))));
    return out;
}

} // namespace mervok::engine
