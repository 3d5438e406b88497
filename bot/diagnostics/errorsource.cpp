#include "bot/diagnostics/errorsource.h"

namespace mervok::diagnostics {

ErrorSource ErrorSource::icqClient()
{
    ErrorSource s;
    s.m_kind = Kind::IcqClient;
    return s;
}

ErrorSource ErrorSource::table(const QString &commandText)
{
    ErrorSource s;
    s.m_kind = Kind::Table;
    s.m_commandText = commandText;
    return s;
}

ErrorSource ErrorSource::fromEngineText(const QString &source)
{
    if (source.isEmpty())
        return none();
    bool digitsOnly = true;
    for (QChar c : source) {
        if (!c.isDigit()) {
            digitsOnly = false;
            break;
        }
    }
    return digitsOnly ? icqClient() : table(source);
}

QString ErrorSource::markup() const
{
    switch (m_kind) {
    case Kind::None: return {};
    case Kind::IcqClient: return QStringLiteral(" <font color=\"clRed\">ICQ Client</font>");
    case Kind::Table: return QStringLiteral(" <font color=\"clGray\">") + m_commandText + QStringLiteral("</font>");
    }
    return {};
}

} // namespace mervok::diagnostics
