#include "common/textcodec.h"

#include <QSaveFile>
#include <QStringDecoder>

namespace mervok::text {

namespace {

// The length of bytes without an incomplete UTF-8 sequence at its end.
qsizetype completeUtf8Prefix(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes.at(n - back));
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        int needed = 0;
        if ((c & 0xE0) == 0xC0)
            needed = 2;
        else if ((c & 0xF0) == 0xE0)
            needed = 3;
        else if ((c & 0xF8) == 0xF0)
            needed = 4;
        return needed > back ? n - back : n;
    }
    return n;
}

} // namespace

QString decodeText(const QByteArray &bytes, CutUtf8 cut)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    // A UTF-8 file cut off inside its last character (a copy that stopped short) is still UTF-8:
    // decoding all of it as Windows-1251 would garble every line. A Windows-1251 file whose only
    // non-ASCII byte is its last one is not taken for that, as the rest holds no UTF-8 at all.
    const qsizetype keep = cut == CutUtf8::KeepHead ? completeUtf8Prefix(view) : view.size();
    if (keep < view.size()) {
        const QByteArrayView head = view.first(keep);
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString headText = strict(head);
        if (!strict.hasError() && headText.size() < head.size())
            return headText;
    }
    // Files written by the Windows installations of the bot are in its code page.
    QStringDecoder cp1251("windows-1251");
    if (cp1251.isValid()) {
        text = cp1251(view);
        if (!cp1251.hasError())
            return text;
    }
    // Neither fits: keep what UTF-8 could make of it, with replacement characters.
    return QString::fromUtf8(view);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool commitFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace mervok::text
