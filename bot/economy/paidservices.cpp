#include "bot/economy/paidservices.h"

#include <limits>

#include "bot/commands/commandservice.h"
#include "bot/engine/configfile.h"
#include "bot/engine/engine.h"
#include "bot/engine/stepmachine.h"
#include "bot/store/rows.h"
#include "bot/store/settingsini.h"
#include "bot/store/settingskeys.h"

namespace mervok::economy {

using store::Users;

namespace {

const QString kViewServices = QStringLiteral("viewservices");
const QString kBrowseService = QStringLiteral("browseservice");

} // namespace

PaidServices::PaidServices(engine::Engine &engine, commands::CommandService *commands)
    : m_engine(engine), m_entries(defaults())
{
    engine::StepMachine::addHandler(
        engine, engine::StepOwner::PaidServices, QStringLiteral("paidservices"),
        [this](quint32 uin, const QString &step, const QString &text) { return this->step(uin, step, text); });
    if (!commands)
        return;
    commands->registry().add(commands::Command::Shop, [this](engine::Engine &e, const commands::CommandRequest &q) {
        e.sendToUser(q.uin, showServices(q.uin));
    });
    // The word exists in the command table; buying the right to add jokes is a paid service.
    commands->registry().add(commands::Command::BuyAddJokes, [](engine::Engine &, const commands::CommandRequest &) {});
}

QList<PaidService> PaidServices::defaults()
{
    using prices::Price;
    return {
        {QStringLiteral("Повышение уровня"), true, Price::LevelUp, 0},
        {QStringLiteral("Повышение рейтинга"), true, Price::RateUp, 0},
        {QStringLiteral("Приобретение VIP статуса"), true, Price::VipStatus, 0},
        {QStringLiteral("Использование символов в нике"), true, Price::SymbolsOnNick, 0},
        {QStringLiteral("Отключение рекламы"), true, Price::NoAds, 0},
        {QStringLiteral("Возможность добавлять анекдоты"), true, Price::AddJokes, 0},
        {QStringLiteral("Режим \"Невидимка\""), true, std::nullopt, 150},
    };
}

void PaidServices::start(engine::Engine &engine)
{
    engine::ConfigFile &config = engine.configFile();
    m_enabled = config.settings().boolValue(store::ini::Shop::Enabled);
    connect(&config, &engine::ConfigFile::aboutToSave, this, [this, &config] { saveSettings(config.settings()); });
}

void PaidServices::shutdown(engine::Engine &engine)
{
    saveSettings(engine.configFile().settings());
}

void PaidServices::saveSettings(store::SettingsIni &settings)
{
    settings.setBoolValue(store::ini::Shop::Enabled, m_enabled);
}

qint64 PaidServices::priceOf(int index)
{
    if (index < 0 || index >= m_entries.size())
        return 0;
    const PaidService &s = m_entries.at(index);
    return s.shopPrice ? prices::price(m_engine, *s.shopPrice) : s.ownPrice;
}

void PaidServices::setEntry(int index, const QString &description, qint64 price)
{
    if (index < 0 || index >= m_entries.size() || price < 0)
        return;
    PaidService &s = m_entries[index];
    s.description = description;
    if (s.shopPrice)
        prices::setPrice(m_engine, *s.shopPrice, price);
    else
        s.ownPrice = price;
    emit changed();
}

void PaidServices::setEntryOn(int index, bool on)
{
    if (index < 0 || index >= m_entries.size())
        return;
    m_entries[index].on = on;
    emit changed();
}

QString PaidServices::showServices(quint32 uin)
{
    users::UserDirectory &users = m_engine.users();
    if (!m_enabled) {
        users.setStep(uin, engine::StepMachine::nil());
        return QStringLiteral("Услуги недоступны.");
    }
    QStringList lines{m_engine.profileText(store::Settings::ShopName)};
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).on)
            lines << u'[' + QString::number(i + 1) + QStringLiteral("] ") + m_entries.at(i).description +
                         QStringLiteral(" (") + QString::number(priceOf(i)) + u')';
    }
    if (lines.size() == 1) {
        users.setStep(uin, engine::StepMachine::nil());
        return QStringLiteral("Доступных услуг нет");
    }
    lines << QStringLiteral("[0] Выйти\n\nВыберите услугу, отправив ее номер");
    users.setStep(uin, kViewServices);
    return lines.join(u'\n');
}

QString PaidServices::confirmService(quint32 uin, int number)
{
    const int index = number - 1;
    if (index < 0 || index >= m_entries.size() || !m_entries.at(index).on)
        return QStringLiteral("Данная услуга не доступна.");
    m_engine.users().setStep(uin, kBrowseService + QString::number(index));
    return QStringLiteral("Вы действительно хотите приобрести услугу \"") + m_entries.at(index).description +
           QStringLiteral("\" за ") + QString::number(priceOf(index)) + QStringLiteral(" поинтов?") +
           QStringLiteral("\n\n") + QStringLiteral("[Да] / [Нет]");
}

QString PaidServices::buyService(quint32 uin, int index)
{
    // An entry switched off while its question was open is no longer sold.
    if (index < 0 || index >= m_entries.size() || !m_entries.at(index).on)
        return QStringLiteral("Данная услуга не доступна.");
    // Compared and charged in one store operation: too few points change nothing.
    if (!prices::charge(m_engine, uin, priceOf(index)))
        return QStringLiteral("Недостаточно поинтов");
    store::Rows &rows = m_engine.rows(store::TableId::Users);
    const store::Key key{Users::UIN, qlonglong(uin)};
    constexpr qint64 low = std::numeric_limits<qint64>::min(), high = std::numeric_limits<qint32>::max();
    switch (index) {
    case 0:
        rows.addWithin(key, Users::level, 1, low, high);
        break;
    case 1:
        rows.addWithin(key, Users::Rate, 50, low, high);
        break;
    case 2:
        rows.update(key, {{Users::asvip, true}});
        break;
    case 3:
        rows.update(key, {{Users::canSymbolsOnNick, true}});
        break;
    case 4:
        rows.update(key, {{Users::canNoADS, true}});
        break;
    case 5:
        rows.update(key, {{Users::canAddJokes, true}});
        break;
    case 6:
        rows.update(key, {{Users::canHideMode, true}});
        break;
    default:
        break;
    }
    return QStringLiteral("Услуга \"") + m_entries.at(index).description + QStringLiteral("\" приобретена.") +
           QStringLiteral("\n\n") + showServices(uin);
}

bool PaidServices::step(quint32 uin, const QString &step, const QString &text)
{
    if (!m_enabled)
        return false;
    if (step == kViewServices) {
        const QString answer = text.trimmed();
        if (answer.isEmpty()) {
            m_engine.sendToUser(uin, QStringLiteral("Выберите магазин, который хотите посетить."));
            return false;
        }
        if (answer == u"0") {
            m_engine.users().setStep(uin, engine::StepMachine::nil());
            m_engine.sendToUser(uin, QStringLiteral("Вы вышли из платных услуг."));
            return true;
        }
        bool ok = false;
        const int n = answer.toInt(&ok);
        m_engine.sendToUser(uin, ok ? confirmService(uin, n) : QStringLiteral("Вы не указали номер услуги."));
        return true;
    }
    if (step.startsWith(kBrowseService)) {
        bool ok = false;
        const int index = step.mid(kBrowseService.size()).toInt(&ok);
        if (!ok)
            return false;
        const QString answer = text.trimmed().toLower();
        if (answer == u"да")
            m_engine.sendToUser(uin, buyService(uin, index));
        else if (answer == u"нет")
            m_engine.sendToUser(uin, showServices(uin));
        else
            m_engine.sendToUser(uin, QStringLiteral("Необходимо отправить \"да\" или \"нет\"."));
        return true;
    }
    return false;
}

} // namespace mervok::economy
