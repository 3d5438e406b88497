#pragma once
// One parse command: a command word, the page it fetches, the markers around the wanted text, and
// what is put around the result.

#include <QString>
#include <QStringList>

namespace mervok::services {

struct ParseCommand
{
    QString word;                               // "Команда:"
    bool open = true;                           // "Доступна для пользователей"
    QString address;                            // "URL:", may hold "{message}"
    QString startMarker;                        // "Начало:"
    QString endMarker;                          // "Конец:"
    QString size = sizeNames().at(1);           // "Размер текста:"
    QString prefix = QStringLiteral("-");       // "Префикс:", "-" for none
    QString ending = QStringLiteral("-");       // "Окончание:", "-" for none
    QString encoding = QStringLiteral("UTF-8"); // "Кодировка:", "UTF-8" or "Windows-1251"

    bool operator==(const ParseCommand &) const = default;

    // The choices of "Размер текста:" in the editor's order.
    static const QStringList &sizeNames()
    {
        static const QStringList names = {
            QStringLiteral("Крошечный (менее 20 символов)"), QStringLiteral("Небольшой (20-200 символов)"),
            QStringLiteral("Обычный (200-500 символов)"), QStringLiteral("Огромный (более 500 символов)")};
        return names;
    }
    static const QStringList &encodingNames()
    {
        static const QStringList names = {QStringLiteral("UTF-8"), QStringLiteral("Windows-1251")};
        return names;
    }
    // The size's limit in characters; 0 for a text that is no size.
    static int sizeLimit(const QString &size)
    {
        static const int limits[] = {20, 200, 500, 7000};
        const int i = int(sizeNames().indexOf(size));
        return i < 0 ? 0 : limits[i];
    }
};

} // namespace mervok::services
