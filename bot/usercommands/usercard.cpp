#include "bot/usercommands/usercard.h"

#include <QDateTime>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/testusers.h"
#include "bot/store/rows.h"

namespace mervok::usercommands {

using store::Users;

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

QDate dateOf(const QVariant &value)
{
    QDate date = value.toDate();
    if (!date.isValid())
        date = QDate::fromString(value.toString(), QStringLiteral("dd.MM.yyyy"));
    return date;
}

QString maritalStatusText(const QString &stored, const QString &sex)
{
    bool ok = false;
    const int status = stored.toInt(&ok);
    if (!ok)
        return {};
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

QString UserCard::chooseGender(const QString &text, const QString &sex)
{
    const QString open = QStringLiteral("<gender:");
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return text;
    const qsizetype close = text.indexOf(u'>', start);
    if (close < 0)
        return text;
    const QString inner = text.mid(start + open.size(), close - start - open.size());
    const qsizetype colon = inner.indexOf(u':');
    if (colon < 0)
        return text;
    const QString chosen = sex == u"Женский" ? inner.mid(colon + 1) : inner.left(colon);
    QString out = text;
    out.replace(start, close - start + 1, chosen);
    return out;
}

QString UserCard::expand(engine::Engine &engine, quint32 viewer, quint32 target, const QString &text)
{
    const bool own = viewer == target;
    const store::Row row = engine.users().row(target);
    const bool privateAccess = own || engine.users().row(viewer, {Users::canPrivateAccess}).boolean(Users::canPrivateAccess);
    auto cell = [&row](const store::Column &column) { return row ? row.text(column) : QString(); };
    auto number = [&row](const store::Column &column) { return row ? row.integer(column) : 0; };
    auto flag = [&row](const store::Column &column) { return row && row.boolean(column); };

    QString out = text;
    auto put = [&out](const char *placeholder, const QString &value) {
        const QString key = QString::fromLatin1(placeholder);
        if (out.contains(key))
            out.replace(key, value);
    };

    put("%bot%", engine.profileText(store::Settings::BotName));
    put("%uin%", privateAccess ? QString::number(target) : QStringLiteral("скрыт"));
    put("%time%", engine.clock().timeText());
    put("%reg%", engine.commandWord(store::Commands::registration));
    put("%enter%", engine.commandWord(store::Commands::enter));
    QString ban = flag(Users::Ban) ? QStringLiteral("Да") : QStringLiteral("Нет");
    if (flag(Users::Ban) && engine.profileBool(store::Settings::ShowBanReason))
        ban += QStringLiteral(". Причина: ") + cell(Users::BanReason);
    put("%ban%", ban);
    if (out.contains(QStringLiteral("%group%"))) {
        const QString symbol = engine.rows(store::TableId::Groups)
                                   .value({store::Groups::GName, cell(Users::Group)}, store::Groups::GSymbol)
                                   .toString();
        const QString defaultGroup =
            orFallback(engine.profileText(store::Settings::DefaultGroup), QStringLiteral("Пользователи"));
        put("%group%", orFallback(symbol, defaultGroup));
    }
    // The test window shows the mark-up itself.
    if (!engine::TestUsers::isTestUser(viewer))
        out.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    if (!own)
        put("%user%", engine.users().formatUserName(target));
    put("%nick%", cell(Users::Nick));
    put("%name%", orFallback(cell(Users::username), QStringLiteral("Не указано")));
    put("%surname%", orFallback(cell(Users::usersurname), QStringLiteral("Не указано")));
    put("%sex%", orFallback(cell(Users::Sex), QStringLiteral("Не указан")));
    const QString status = maritalStatusText(cell(Users::Maritalstatus), cell(Users::Sex));
    if (!status.isEmpty())
        put("%mstatus%", status);
    put("%city%", orFallback(cell(Users::City), QStringLiteral("Не указан")));
    const bool birthdays = !engine.hooks().birthdayServiceOn || engine.hooks().birthdayServiceOn();
    const QDate birth = row ? dateOf(row.value(Users::BDate)) : QDate();
    put("%bdate%", birthdays && birth.isValid() ? birth.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    if (birthdays && birth.isValid())
        put("%age%", QString::number(engine.clock().now().date().year() - birth.year()));
    else
        put("%age%", number(Users::age) == 0 ? QStringLiteral("Не указан") : cell(Users::age));
    put("%id%", number(Users::ID) == 0 ? QString() : cell(Users::ID));
    put("%site%", orFallback(cell(Users::url), QStringLiteral("нет")));
    put("%info%", orFallback(cell(Users::Additional), QStringLiteral("Информация отсутствует")));
    put("%rate%", orFallback(cell(Users::Rate), QStringLiteral("0")));
    put("%lvl%", orFallback(cell(Users::level), QStringLiteral("0")));
    put("%msgcount%", cell(Users::MsgCount));
    put("%points%", privateAccess ? cell(Users::points) : QStringLiteral("скрыто"));
    put("%vip%", flag(Users::asvip) ? QStringLiteral("*VIP*") : QString());
    out = chooseGender(out, cell(Users::Sex));
    put("%dreg%", row ? dateTimeText(row.value(Users::RegDate)) : QString());
    put("%denter%", row ? dateTimeText(row.value(Users::lastOnline)) : QString());
    // "<shop:Name>": the item the target holds in that shop.
    for (qsizetype at = out.indexOf(QStringLiteral("<shop:")); at >= 0; at = out.indexOf(QStringLiteral("<shop:"), at)) {
        const qsizetype close = out.indexOf(u'>', at);
        if (close < 0)
            break;
        const QString shop = out.mid(at + 6, close - at - 6);
        const QString item = engine.hooks().shopItemOf ? engine.hooks().shopItemOf(target, shop) : QStringLiteral("Нет");
        out.replace(at, close - at + 1, item);
        at += item.size();
    }
    return out;
}

} // namespace mervok::usercommands
