#pragma once
// Weddings and divorces: a user with the wedding right marries a bride and a groom, after both
// agree when consent is asked (the step "wedd" + the partner's UIN), or divorces a married couple.
// The options are the console's, kept in Settings.ini.

#include <QObject>
#include <QString>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::commands {
class CommandService;
}

namespace mervok::economy {

struct WeddingOptions
{
    bool enabled = true;
    int price = 1000;
    bool askConsent = true;
    QString brideQuestion = QStringLiteral("Согласны ли вы стать женой %wedding:man%");
    QString groomQuestion = QStringLiteral("Согласны ли вы стать мужем %wedding:woman%");
    QString announcement = QStringLiteral("%wedding:woman% и %wedding:man% теперь обручены. Поздравляем молодожен!");
    bool chargeGroom = true;
    int groomAmount = 200;
    bool chargeEvenIfRefused = false;
};

class WeddingService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    WeddingService(engine::Engine &engine, commands::CommandService *commands);

    QString name() const override { return QStringLiteral("weddings"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    WeddingOptions &options() { return m_options; }

    // The two commands; each returns the reply to the sender (empty: none).
    QString wedd(quint32 uin, const QString &parameter);
    QString unwedd(quint32 uin, const QString &parameter);

private:
    bool step(quint32 uin, const QString &step, const QString &text);
    QString filled(const QString &text, quint32 bride, quint32 groom);
    void refuse(quint32 refusing, quint32 other, const QString &otherText);
    void announce(const QString &text);
    void saveSettings();

    engine::Engine &m_engine;
    WeddingOptions m_options;
};

} // namespace mervok::economy
