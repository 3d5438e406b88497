#pragma once
// Reading a step value: a keyword that names its owner, followed directly by the data the dialog
// needs on its next turn (a number, a UIN, a column name).

#include <optional>

#include <QString>

namespace mervok::engine {

class StepValue
{
public:
    // The whole value is the keyword.
    static bool is(const QString &step, QStringView keyword);
    // The value begins with the keyword; the rest is the data.
    static bool startsWith(const QString &step, QStringView keyword);
    // The data after the keyword, or nothing when the value does not begin with it.
    static std::optional<QString> data(const QString &step, QStringView keyword);
    // The data read as a whole number, or nothing when it is none.
    static std::optional<qint64> number(const QString &step, QStringView keyword);
    // A user's answer read as a whole number, blanks around it allowed; nothing when it is none
    // (or, for answerInt, when it does not fit an int).
    static std::optional<qint64> answerNumber(const QString &text);
    static std::optional<int> answerInt(const QString &text);
    // A step made of a keyword and its data.
    static QString make(QStringView keyword, const QString &data = QString());
};

} // namespace mervok::engine
