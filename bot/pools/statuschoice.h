#pragma once
// What the status window has chosen: the status, the X-status with its text and the birthday
// flag. Status and X-status are kept in "Resources/Options.ini" between runs.

#include <QString>

namespace mervok::pools {

struct StatusChoice
{
    int status = 0;  // index of the status table
    int xStatus = 0; // X-status number, 0 = "Нет"
    QString xStatusText;
    bool birthday = false; // "Шарик дня рождения"

    static QString relativePath() { return QStringLiteral("Resources/Options.ini"); }

    // Missing or unreadable keys, and numbers outside the tables, give 0.
    void load(const QString &path);
    // Keeps every other key the file holds.
    bool save(const QString &path, QString *error = nullptr) const;

    // The X-status label: its caption, then " [" + text + "]" when there is a text, cut to 50
    // characters.
    QString xStatusLabel() const;
};

} // namespace mervok::pools
