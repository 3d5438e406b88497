#pragma once
// Reading the three rates out of the rates table text.

#include <optional>

#include <QString>

namespace mervok::valuta {

struct Rates
{
    QString dollar;
    QString euro;
    QString pound;
};

// The rates of the six lines after the header "#---- Курсы ЦБ РФ ----". A table without the
// header gives empty rates; a header followed by fewer than six lines gives nothing.
std::optional<Rates> parseRatesTable(const QString &table);

// The rate of one table line: the field after the date, e.g. "31.5000" of
// "USD ЦБ РФ,12/05/2009,31.5000,+0.12".
QString rateOfLine(QString line);

} // namespace mervok::valuta
