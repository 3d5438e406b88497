#include "bot/economy/weddings.h"

#include "bot/commands/commandservice.h"
#include "bot/engine/configfile.h"
#include "bot/engine/delivery.h"
#include "bot/engine/engine.h"
#include "bot/engine/stepmachine.h"
#include "bot/prices/prices.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"

namespace mervok::economy {

using store::Users;

namespace {

const QString kWedd = QStringLiteral("wedd");
const QString kFemale = QStringLiteral("Женский");
const QString kMale = QStringLiteral("Мужской");
const QString kNoRights = QStringLiteral("У Вас нет прав для выполнения этого действия");
const QString kNobody = QStringLiteral("Пользователь не найден.");

// "ID ID": the two numbers, or which of them is missing.
struct Pair
{
    bool first = false, second = false;
    int a = 0, b = 0;
};

Pair parsePair(const QString &parameter)
{
    Pair p;
    const QString text = parameter.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    p.a = (blank < 0 ? text : text.left(blank)).toInt(&p.first);
    if (blank >= 0)
        p.b = text.mid(blank + 1).trimmed().toInt(&p.second);
    return p;
}

} // namespace

WeddingService::WeddingService(engine::Engine &engine, commands::CommandService *commands) : m_engine(engine)
{
    engine::StepMachine::addHandler(
        engine, engine::StepOwner::Weddings, QStringLiteral("weddings"),
        [this](quint32 uin, const QString &step, const QString &text) { return this->step(uin, step, text); });
    if (!commands)
        return;
    // Their refusals come in an order of their own: the switch first, then the right.
    for (const auto command : {commands::Command::WeddUsers, commands::Command::UnweddUsers}) {
        commands::CommandRegistration r;
        r.checkRight = false;
        r.handler = [this, command](engine::Engine &e, const commands::CommandRequest &q) {
            const QString reply =
                command == commands::Command::WeddUsers ? wedd(q.uin, q.parameter) : unwedd(q.uin, q.parameter);
            if (!reply.isEmpty())
                e.sendToUser(q.uin, reply);
        };
        commands->registry().add(command, r);
    }
}

void WeddingService::start(engine::Engine &engine)
{
    namespace ini = store::ini;
    const store::SettingsIni &s = engine.configFile().settings();
    m_options.enabled = s.boolValue(ini::Weddings::Enabled);
    m_options.price = std::max(0, s.intValue(ini::Weddings::Price));
    m_options.askConsent = s.boolValue(ini::Weddings::AskConsent);
    m_options.brideQuestion = s.value(ini::Weddings::BrideQuestion);
    m_options.groomQuestion = s.value(ini::Weddings::GroomQuestion);
    m_options.announcement = s.value(ini::Weddings::Announcement);
    m_options.chargeGroom = s.boolValue(ini::Weddings::ChargeGroom);
    m_options.groomAmount = std::max(0, s.intValue(ini::Weddings::GroomPoints));
    m_options.chargeEvenIfRefused = s.boolValue(ini::Weddings::ChargeEvenIfRefused);
    connect(&engine.configFile(), &engine::ConfigFile::aboutToSave, this, &WeddingService::saveSettings);
}

void WeddingService::shutdown(engine::Engine &)
{
    saveSettings();
}

void WeddingService::saveSettings()
{
    namespace ini = store::ini;
    store::SettingsIni &s = m_engine.configFile().settings();
    s.setBoolValue(ini::Weddings::Enabled, m_options.enabled);
    s.setIntValue(ini::Weddings::Price, m_options.price);
    s.setBoolValue(ini::Weddings::AskConsent, m_options.askConsent);
    s.setValue(ini::Weddings::BrideQuestion, m_options.brideQuestion);
    s.setValue(ini::Weddings::GroomQuestion, m_options.groomQuestion);
    s.setValue(ini::Weddings::Announcement, m_options.announcement);
    s.setBoolValue(ini::Weddings::ChargeGroom, m_options.chargeGroom);
    s.setIntValue(ini::Weddings::GroomPoints, m_options.groomAmount);
    s.setBoolValue(ini::Weddings::ChargeEvenIfRefused, m_options.chargeEvenIfRefused);
}

QString WeddingService::filled(const QString &text, quint32 bride, quint32 groom)
{
    QString out = text;
    out.replace(QStringLiteral("%wedding:man%"), m_engine.users().nickAndIdOf(groom));
    out.replace(QStringLiteral("%wedding:woman%"), m_engine.users().nickAndIdOf(bride));
    return out;
}

void WeddingService::announce(const QString &text)
{
    // Everybody online: through the paced chat lanes.
    for (quint32 uin : m_engine.onlineList().uins())
        m_engine.delivery().sendChatLine(uin, text, m_engine.poolClient(uin));
}

QString WeddingService::wedd(quint32 uin, const QString &parameter)
{
    users::UserDirectory &users = m_engine.users();
    if (!m_options.enabled)
        return QStringLiteral("Свадьбы не доступны.");
    const store::Row sender = users.row(uin, {Users::canWedding, Users::points});
    if (!sender || !sender.boolean(Users::canWedding))
        return kNoRights;
    const QString notEnough =
        QStringLiteral("У Вас недостаточно поинтов. Необходимо: ") + QString::number(m_options.price) + u'.';
    if (sender.integer(Users::points) < m_options.price)
        return notEnough;
    if (parameter.trimmed().isEmpty())
        return QStringLiteral("Не указан ID невесты и ID жениха");
    const Pair ids = parsePair(parameter);
    if (!ids.first)
        return QStringLiteral("Не указан ID невесты");
    if (!ids.second)
        return QStringLiteral("Не указан ID жениха");
    const quint32 bride = users.uinOfId(ids.a), groom = users.uinOfId(ids.b);
    // A number that no user has starts nothing.
    if (!bride || !groom)
        return kNobody;
    const store::Row b = users.row(bride, {Users::Maritalstatus, Users::Sex});
    const store::Row g = users.row(groom, {Users::Maritalstatus, Users::Sex});
    if (b.integer(Users::Maritalstatus) == 1)
        return QStringLiteral("Пользователь ") + users.nickAndIdOf(bride) +
               QStringLiteral(" замужем. Свадьба невозможна.");
    if (g.integer(Users::Maritalstatus) == 1)
        return QStringLiteral("Пользователь ") + users.nickAndIdOf(groom) +
               QStringLiteral(" женат. Свадьба невозможна.");
    if (b.text(Users::Sex) != kFemale || g.text(Users::Sex) != kMale)
        return QStringLiteral("Свадьба должна быть разнополой. Сначала укажите ID невесты, затем ID жениха.");
    if (!prices::charge(m_engine, uin, m_options.price))
        return notEnough;
    if (m_options.askConsent) {
        m_engine.sendToUser(bride, filled(m_options.brideQuestion, bride, groom) + QStringLiteral("\n\n") +
                                       QStringLiteral("Для согласия введите !согласна") + u'\n' +
                                       QStringLiteral("Для отказа введите !несогласна"));
        users.setStep(bride, kWedd + QString::number(groom));
        return QStringLiteral("Церемония бракосочетания начата. Ждем ответа от сторон.");
    }
    users.update(bride, {{Users::Maritalstatus, 1}, {Users::spouse, qlonglong(groom)}});
    users.update(groom, {{Users::Maritalstatus, 1}, {Users::spouse, qlonglong(bride)}});
    // Filled as after consent: the bare placeholders would reach every user.
    announce(filled(m_options.announcement, bride, groom));
    return {};
}

void WeddingService::refuse(quint32 refusing, quint32 other, const QString &otherText)
{
    users::UserDirectory &users = m_engine.users();
    users.update(refusing, {{Users::Maritalstatus, 2}, {Users::spouse, 0}, {Users::step, engine::StepMachine::nil()}});
    if (m_options.chargeGroom && m_options.chargeEvenIfRefused)
        prices::charge(m_engine, refusing, m_options.groomAmount);
    m_engine.sendToUser(other, otherText);
    users.update(other, {{Users::Maritalstatus, 2}, {Users::spouse, 0}, {Users::step, engine::StepMachine::nil()}});
}

bool WeddingService::step(quint32 uin, const QString &step, const QString &text)
{
    if (!m_options.enabled || !step.startsWith(kWedd))
        return false;
    bool ok = false;
    const quint32 partner = step.mid(kWedd.size()).toUInt(&ok);
    if (!ok)
        return false;
    users::UserDirectory &users = m_engine.users();
    const QString answer = text.trimmed().toLower();
    const QString sex = users.sexOf(uin);
    if (sex == kFemale) {
        const quint32 bride = uin, groom = partner;
        if (answer == u"!согласна") {
            m_engine.sendToUser(groom, filled(m_options.groomQuestion, bride, groom) + QStringLiteral("\n\n") +
                                           QStringLiteral("Для согласия введите !согласен") + u'\n' +
                                           QStringLiteral("Для отказа введите !несогласен"));
            users.setStep(groom, kWedd + QString::number(bride));
        } else if (answer == u"!несогласна") {
            refuse(bride, groom, users.nickAndIdOf(bride) + QStringLiteral(" не согласна быть вашей женой."));
        }
        return true;
    }
    if (sex == kMale) {
        const quint32 groom = uin, bride = partner;
        if (answer == u"!согласен") {
            // Only a bride who agreed and still waits for this groom is married.
            if (users.stepOf(bride) != kWedd + QString::number(groom)) {
                users.setStep(groom, engine::StepMachine::nil());
                return true;
            }
            users.update(groom, {{Users::Maritalstatus, 1},
                                 {Users::spouse, qlonglong(bride)},
                                 {Users::step, engine::StepMachine::nil()}});
            if (m_options.chargeGroom)
                prices::charge(m_engine, groom, m_options.groomAmount);
            users.update(bride, {{Users::Maritalstatus, 1},
                                 {Users::spouse, qlonglong(groom)},
                                 {Users::step, engine::StepMachine::nil()}});
            announce(filled(m_options.announcement, bride, groom));
        } else if (answer == u"!несогласен") {
            refuse(groom, bride, users.nickAndIdOf(groom) + QStringLiteral(" не согласен быть вашим мужем."));
        }
        return true;
    }
    return true;
}

QString WeddingService::unwedd(quint32 uin, const QString &parameter)
{
    users::UserDirectory &users = m_engine.users();
    if (!m_options.enabled)
        return QStringLiteral("Свадьбы и развод не доступны.");
    const store::Row sender = users.row(uin, {Users::canWedding});
    if (!sender)
        return {};
    if (!sender.boolean(Users::canWedding))
        return kNoRights;
    if (parameter.trimmed().isEmpty())
        return QStringLiteral("Не указан ID жены и ID мужа");
    const Pair ids = parsePair(parameter);
    const quint32 wife = ids.first ? users.uinOfId(ids.a) : 0, husband = ids.second ? users.uinOfId(ids.b) : 0;
    if (!wife || !husband)
        return kNobody;
    const QString names = users.nickAndIdOf(wife) + QStringLiteral(" и ") + users.nickAndIdOf(husband);
    const store::Row w = users.row(wife, {Users::spouse});
    const store::Row h = users.row(husband, {Users::spouse});
    if (quint32(w.integer(Users::spouse)) != husband || quint32(h.integer(Users::spouse)) != wife || wife == husband)
        return names + QStringLiteral(" не обручены.");
    users.update(wife, {{Users::spouse, 0}, {Users::Maritalstatus, 0}});
    users.update(husband, {{Users::spouse, 0}, {Users::Maritalstatus, 0}});
    return names + QStringLiteral(" разведены.");
}

} // namespace mervok::economy
