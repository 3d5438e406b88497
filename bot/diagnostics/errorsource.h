#pragma once
// Who raised an error-list entry: nobody in particular, an ICQ client, or a database table.

#include <QString>

namespace mervok::diagnostics {

class ErrorSource
{
public:
    enum class Kind { None, IcqClient, Table };

    ErrorSource() = default;
    static ErrorSource none() { return {}; }
    static ErrorSource icqClient();
    // commandText: what the table was opened with (its name for a plain table).
    static ErrorSource table(const QString &commandText);

    // The engine hands sources on as text: empty for none, an account's UIN (digits only) for the
    // ICQ client of that account, anything else the command text of a table.
    static ErrorSource fromEngineText(const QString &source);

    Kind kind() const { return m_kind; }
    QString commandText() const { return m_commandText; }

    // The part of the line between the kind label and ": ".
    QString markup() const;

private:
    Kind m_kind = Kind::None;
    QString m_commandText;
};

} // namespace mervok::diagnostics
