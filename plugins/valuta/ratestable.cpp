#include "ratestable.h"

#include "pluginkit.h"

namespace mervok::valuta {

namespace {

const QString kHeader = QStringLiteral("#---- Курсы ЦБ РФ ----");
constexpr int kLinesAfterHeader = 6;

// The table's own layout: whatever follows the rate (change and further short fields) starts
// at the next comma and takes up to twenty characters.
constexpr int kTailLength = 20;

} // namespace

QString rateOfLine(QString line)
{
    line.remove(0, line.indexOf(u'/') + 1);
    line.remove(0, line.indexOf(u',') + 1);
    const qsizetype tail = line.indexOf(u',');
    if (tail >= 0)
        line.remove(tail, kTailLength);
    return line;
}

std::optional<Rates> parseRatesTable(const QString &table)
{
    const QStringList lines = plugins::splitLines(table);
    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).compare(kHeader, Qt::CaseInsensitive) == 0) {
            header = i;
            break;
        }
    }
    if (header < 0)
        return Rates{};
    if (lines.size() - header - 1 < kLinesAfterHeader)
        return std::nullopt;

    QString dollarLine, euroLine, poundLine;
    for (qsizetype i = header + 1; i <= header + kLinesAfterHeader; ++i) {
        const QString &line = lines.at(i);
        if (line.contains(QStringLiteral("USD ЦБ РФ")))
            dollarLine = line;
        if (line.contains(QStringLiteral("EUR ЦБ РФ")))
            euroLine = line;
        if (line.contains(QStringLiteral("GBP ЦБ РФ")))
            poundLine = line;
    }
    return Rates{rateOfLine(dollarLine), rateOfLine(euroLine), rateOfLine(poundLine)};
}

} // namespace mervok::valuta
