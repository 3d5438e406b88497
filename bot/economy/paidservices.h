#pragma once
// The paid services: seven upgrades of the buyer's own record, each bound to its position, with a
// price in points (from the profile's Shop row where it has a column), a description and a switch
// that the console edits. The dialog runs in the steps "viewservices" and "browseservice" + n.

#include <optional>

#include <QList>
#include <QObject>
#include <QString>

#include "bot/engine/service.h"
#include "bot/prices/prices.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}
namespace mervok::store {
class SettingsIni;
}

namespace mervok::economy {

struct PaidService
{
    QString description;
    bool on = true;
    // The Shop row's price, when the row has a column for it; otherwise ownPrice.
    std::optional<prices::Price> shopPrice;
    qint64 ownPrice = 0;
};

class PaidServices : public QObject, public engine::Service
{
    Q_OBJECT
public:
    PaidServices(engine::Engine &engine, commands::CommandService *commands);

    QString name() const override { return QStringLiteral("paidservices"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    // "Сервис включен" (Settings.ini, Shop/Enabled).
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // The seven entries, in their fixed order; the designed defaults at every start.
    static QList<PaidService> defaults();
    const QList<PaidService> &entries() const { return m_entries; }
    qint64 priceOf(int index);
    // Console edits of one entry (0-based); the price goes into the Shop row where it has a column.
    void setEntry(int index, const QString &description, qint64 price);
    void setEntryOn(int index, bool on);

    QString showServices(quint32 uin);
    QString confirmService(quint32 uin, int number);
    QString buyService(quint32 uin, int index);

signals:
    void changed();

private:
    bool step(quint32 uin, const QString &step, const QString &text);
    void saveSettings(store::SettingsIni &settings);

    engine::Engine &m_engine;
    QList<PaidService> m_entries;
    bool m_enabled = true;
};

} // namespace mervok::economy
