#pragma once
// Adverts: short texts with a show period that the bot puts into what it sends, either one at
// random under a separator after the answers (the append mode) or in place of an advert's
// variable written into any text (the variable mode). Users who bought "no adverts" get none.
//
// Depends on: the engine (hooks of the pipeline and delivery, the console's advert switch, users,
// the clock, list files).

#include <functional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::news {

struct Advert
{
    QString variable;
    QString text;
    QString start; // "dd.MM.yyyy HH:mm:ss"
    QString end;
    bool available = true;

    bool operator==(const Advert &) const = default;
    // Show start <= now <= show end; false when either cannot be read.
    bool inPeriod(const QDateTime &now) const;
    static QString formatTime(const QDateTime &time);
    static QDateTime parseTime(const QString &text);
};

class AdvertService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    explicit AdvertService(engine::Engine &engine);

    QString name() const override { return QStringLiteral("adverts"); }

    // "Сервис включен" is the console's advert switch, which the pipeline reads too.
    bool serviceOn() const;
    void setServiceOn(bool on);
    // The append mode; off is the variable mode (the two are alternatives).
    bool appendMode = false;
    QString separator = QString(18, u'_');

    QList<Advert> &adverts() { return m_adverts; }
    // Writes AdsList.dat now (the editor's changes reach the file at once).
    bool save();

    // PickAdvert with its random start row; startRow fixes it (tests and benchmarks).
    QString pickAdvert(int startRow = -1);
    // ReplaceAdvertVariables.
    QString replaceVariables(const QString &text, quint32 uin);

    static QString formatList(const QList<Advert> &adverts);
    static QList<Advert> parseList(const QString &text);

private:
    // The period test with each written time read once: reading a date is the costly part of a
    // pick, which runs for every incoming message.
    bool inPeriod(const Advert &advert, const QDateTime &now) const;
    QDateTime timeOf(const QString &text) const;

    engine::Engine &m_engine;
    QList<Advert> m_adverts;
    mutable QHash<QString, QDateTime> m_times;
};

} // namespace mervok::news
