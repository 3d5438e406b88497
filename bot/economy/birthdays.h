#pragma once
// Birthdays: a user who gave his birth date is congratulated and given points once a year, when
// he enters the chat or when an account logs in. Resources/Birthdays.txt holds, per user, the
// date of his next greeting ("UIN=dd.MM.yyyy"); 10.01.1890 marks a user whose date is not given.

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}
namespace mervok::pools {
class PoolManager;
}
namespace mervok::rooms {
class RoomService;
}
namespace mervok::store {
class Row;
}

namespace mervok::economy {

struct BirthdayOptions
{
    bool enabled = true;
    int gift = 100;
    QString greeting = QStringLiteral("Поздравляем Вас с Днем Рождения! И дарим Вам 100 поинтов.");
    bool announce = false;
    QString announcement = QStringLiteral("Сегодня у %user% День Рождения! <gender:Ему:Ей> исполняется %age% лет.");
    bool checkOnEnter = true; // else when an account logs in
};

class BirthdayService : public QObject, public engine::Service
{
    Q_OBJECT
public:
    BirthdayService(engine::Engine &engine, rooms::RoomService *rooms, pools::PoolManager *pools);

    QString name() const override { return QStringLiteral("birthdays"); }
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    BirthdayOptions &options() { return m_options; }

    // True when the user was congratulated just now (points given, list updated, room told).
    bool checkBirthday(quint32 uin);
    // Writes or replaces the user's line with the next occurrence of his birthday.
    void setNextBirthday(quint32 uin, const QDate &birthDate);
    // The test of every user, as when an account logs in; the greetings go through that account.
    int checkEveryone(quint32 accountUin = 0);

    static QString notGivenMarker() { return QStringLiteral("10.01.1890"); }
    // The first date on or after today with the day and month of the birth date.
    static QDate nextOccurrence(const QDate &birthDate, const QDate &today);

private:
    QString listPath() const;
    void saveSettings();
    // The list as read, with each user's line found by UIN.
    struct List
    {
        QStringList lines;
        QHash<quint32, qsizetype> lineOf;
        bool changed = false;
    };
    List readList() const;
    void writeList(const List &list);
    // row: the user's BDate and Room.
    bool check(quint32 uin, const store::Row &row, List &list);
    QString announcementFor(quint32 uin, const QDate &birthDate, const QDate &today);

    engine::Engine &m_engine;
    rooms::RoomService *m_rooms;
    BirthdayOptions m_options;
};

} // namespace mervok::economy
