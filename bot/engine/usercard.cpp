#include "bot/engine/usercard.h"

#include <QDateTime>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/engine/testusers.h"
#include "bot/store/rows.h"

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
    using store::Users;
    const store::Row row = engine.users().row(uin);
    auto cell = [&row](const store::Column &column) { return row.text(column); };
    auto number = [&row](const store::Column &column) { return row.integer(column); };
    auto flag = [&row](const store::Column &column) { return row.boolean(column); };

    QString out = text;
    auto put = [&out](const char *placeholder, const QString &value) {
        const QString key = QString::fromLatin1(placeholder);
        if (out.contains(key))
            out.replace(key, value);
    };

    put("%bot%", engine.profileText(store::Settings::BotName));
    put("%uin%", QString::number(uin));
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
    if (!TestUsers::isTestUser(uin))
        out.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    // "%user%" belongs to another user's card only.
    put("%nick%", cell(Users::Nick));
    put("%name%", orFallback(cell(Users::username), QStringLiteral("Не указано")));
    put("%surname%", orFallback(cell(Users::usersurname), QStringLiteral("Не указано")));
    put("%sex%", orFallback(cell(Users::Sex), QStringLiteral("Не указан")));
    const QString status = maritalStatusText(number(Users::Maritalstatus), cell(Users::Sex));
    if (!status.isEmpty() && !cell(Users::Maritalstatus).isEmpty())
        put("%mstatus%", status);
    put("%city%", orFallback(cell(Users::City), QStringLiteral("Не указан")));
    // Without the birthdays service the birth date is not shown and the age is the stored one.
    put("%bdate%", QString());
    put("%age%", number(Users::age) == 0 ? QStringLiteral("Не указан") : cell(Users::age));
    put("%id%", number(Users::ID) == 0 ? QString() : cell(Users::ID));
    put("%site%", orFallback(cell(Users::url), QStringLiteral("нет")));
    put("%info%", orFallback(cell(Users::Additional), QStringLiteral("Информация отсутствует")));
    put("%rate%", orFallback(cell(Users::Rate), QStringLiteral("0")));
    put("%lvl%", orFallback(cell(Users::level), QStringLiteral("0")));
    put("%msgcount%", cell(Users::MsgCount));
    put("%points%", cell(Users::points));
    put("%vip%", flag(Users::asvip) ? QStringLiteral("*VIP*") : QString());

    const qsizetype gender = out.indexOf(QStringLiteral("<gender:"));
    if (gender >= 0) {
        const qsizetype close = out.indexOf(u'>', gender);
        const QString inner = close < 0 ? QString() : out.mid(gender + 8, close - gender - 8);
        const qsizetype colon = inner.indexOf(u':');
        if (close >= 0 && colon >= 0) {
            const QString chosen = cell(Users::Sex) == u"Женский" ? inner.mid(colon + 1) : inner.left(colon);
            out.replace(gender, close - gender + 1, chosen);
        }
    }
    // "<shop:Name>": the item the user holds in that shop.
    for (qsizetype at = out.indexOf(QStringLiteral("<shop:")); at >= 0; at = out.indexOf(QStringLiteral("<shop:"), at)) {
        const qsizetype close = out.indexOf(u'>', at);
        if (close < 0)
            break;
        const QString shop = out.mid(at + 6, close - at - 6);
        const QString item = engine.hooks().shopItemOf ? engine.hooks().shopItemOf(uin, shop) : QStringLiteral("Нет");
        out.replace(at, close - at + 1, item);
        at += item.size();
    }
    put("%dreg%", dateTimeText(row.value(Users::RegDate)));
    put("%denter%", dateTimeText(row.value(Users::lastOnline)));
    return out;
}

} // namespace mervok::engine
