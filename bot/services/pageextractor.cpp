#include "bot/services/pageextractor.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>

namespace mervok::services {

namespace {

bool isWindows1251(const QString &encoding)
{
    return encoding.compare(QStringLiteral("Windows-1251"), Qt::CaseInsensitive) == 0;
}

QString withLineBreaks(QString text)
{
    static const QRegularExpression br(QStringLiteral("<br/?>"), QRegularExpression::CaseInsensitiveOption);
    return text.replace(br, QStringLiteral("\n"));
}

// "-" stands for nothing; "<br>" in any case is a line break.
QString frame(const QString &text)
{
    if (text == u"-")
        return {};
    QString out = text;
    return out.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
}

} // namespace

QString PageExtractor::replacePairs(QString text, const QList<TextPair> &pairs)
{
    for (const TextPair &pair : pairs) {
        if (!pair.first.isEmpty())
            text.replace(pair.first, pair.second);
    }
    return text;
}

bool PageExtractor::takesParameter(const QString &address)
{
    return address.contains(kParameterPlace, Qt::CaseInsensitive);
}

QString PageExtractor::addressWith(const QString &address, const QString &parameter, const QString &encoding)
{
    QByteArray bytes;
    if (isWindows1251(encoding)) {
        QStringEncoder encoder("Windows-1251");
        bytes = encoder.encode(parameter);
        if (encoder.hasError())
            bytes = parameter.toUtf8();
    } else {
        bytes = parameter.toUtf8();
    }
    // Only letters, digits, "-", ".", "_" and "~" stay as they are.
    const QString encoded = QString::fromLatin1(bytes.toPercentEncoding());
    QString out = address;
    return out.replace(kParameterPlace, encoded, Qt::CaseInsensitive);
}

bool PageExtractor::keepsPathSteps(const QString &address, const QString &built)
{
    QString neutral = address;
    neutral.replace(kParameterPlace, QStringLiteral("x"), Qt::CaseInsensitive);
    const QStringList before = QUrl(neutral).path(QUrl::FullyEncoded).split(u'/');
    const QStringList after = QUrl(built).path(QUrl::FullyEncoded).split(u'/');
    if (before.size() != after.size())
        return false;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const bool step = after.at(i) == u"." || after.at(i) == u"..";
        if (step && before.at(i) != after.at(i))
            return false;
    }
    return true;
}

QString PageExtractor::decodePage(const QByteArray &page, const QString &encoding)
{
    if (isWindows1251(encoding)) {
        QStringDecoder decoder("Windows-1251");
        return decoder.decode(page);
    }
    return QString::fromUtf8(page);
}

QString PageExtractor::extractNormal(const QString &page, const QString &startMarker, const QString &endMarker)
{
    QString text = page;
    const qsizetype start = text.indexOf(startMarker);
    if (start >= 0)
        text.remove(0, start + startMarker.size());
    const qsizetype end = text.indexOf(endMarker);
    if (end >= 0)
        text.truncate(end);
    return text;
}

QString PageExtractor::extractAlternative(const QString &page, const QString &startMarker, const QString &endMarker,
                                          int limit)
{
    if (limit <= 0)
        limit = 255;
    const qsizetype start = page.indexOf(startMarker);
    const qsizetype from = start < 0 ? 0 : start + startMarker.size();
    const qsizetype last = std::min<qsizetype>(from + limit, page.size());
    for (qsizetype at = from; at <= last; ++at) {
        if (QStringView(page).sliced(at).startsWith(endMarker))
            return page.mid(from, at - from);
    }
    return page.mid(last, endMarker.size());
}

QString PageExtractor::finish(QString extracted, const ParseCommand &command, const ParseOptions &options)
{
    if (options.autoWordWrap)
        extracted = withLineBreaks(extracted);
    if (options.deleteTexts) {
        for (const QString &text : options.textsToDelete) {
            if (!text.isEmpty())
                extracted.remove(text);
        }
    }
    if (options.replaceTexts)
        extracted = replacePairs(extracted, options.resultReplacements);
    return frame(command.prefix) + extracted + frame(command.ending);
}

} // namespace mervok::services
