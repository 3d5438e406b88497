#include "common/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
    // Notepad's "Unicode" and "Unicode big endian": only the mark tells them apart from 8-bit text.
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        const bool little = view.at(0) == '\xFF';
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        return utf16(view.sliced(2));
    }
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

bool looksLikeText(const QString &text)
{
    qsizetype controls = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return false;
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != u'\v') || u == 0x7F
            || u == 0xFFFD)
            ++controls;
    }
    return controls * 20 <= text.size();
}

ReadResult readText(const QString &path, qint64 maxBytes, CutUtf8 cut)
{
    ReadResult result;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = ReadResult::Unreadable;
        result.error = file.errorString();
        return result;
    }
    if (file.size() > maxBytes) {
        result.status = ReadResult::TooLarge;
        result.error = QStringLiteral("больше %1 байт").arg(maxBytes);
        return result;
    }
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.status = ReadResult::Unreadable;
        result.error = file.errorString();
        return result;
    }
    if (bytes.size() > maxBytes) {
        result.status = ReadResult::TooLarge;
        result.error = QStringLiteral("больше %1 байт").arg(maxBytes);
        return result;
    }
    result.text = decodeText(bytes, cut);
    if (!looksLikeText(result.text)) {
        result.text.clear();
        result.status = ReadResult::NotText;
        result.error = QStringLiteral("не текст или неизвестная кодировка");
        return result;
    }
    result.status = ReadResult::Ok;
    return result;
}

namespace {

bool isControl(char16_t u)
{
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

} // namespace

QString escapeControls(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && !isControl(text.at(first).unicode()))
        ++first;
    if (first == text.size())
        return text;
    QString out = text.left(first);
    out.reserve(text.size() + 8);
    static const char hex[] = "0123456789abcdef";
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (!isControl(u)) {
            out += QChar(u);
            continue;
        }
        switch (u) {
        case u'\n': out += QLatin1StringView("\\n"); break;
        case u'\r': out += QLatin1StringView("\\r"); break;
        case u'\t': out += QLatin1StringView("\\t"); break;
        default:
            if (u < 0x80) {
                out += QLatin1StringView("\\x");
            } else {
                out += QLatin1StringView("\\u");
                out += QLatin1Char(hex[(u >> 12) & 0xF]);
                out += QLatin1Char(hex[(u >> 8) & 0xF]);
            }
            out += QLatin1Char(hex[(u >> 4) & 0xF]);
            out += QLatin1Char(hex[u & 0xF]);
        }
    }
    return out;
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

bool commitFile(const QString &path, const QByteArray &bytes, QString *error, bool ownerOnly)
{
    QSaveFile file(path);
    const bool fresh = !QFileInfo::exists(path);
    // The temporary file is narrowed before the first byte is written, so no one else can read it
    // even while it is written.
    if (!file.open(QIODevice::WriteOnly)
        || (ownerOnly && fresh && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool makePrivateFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    // The parents are ordinary folders; only the last one is private.
    const QString parent = QFileInfo(clean).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
#ifdef Q_OS_UNIX
    if (::mkdir(QFile::encodeName(clean).constData(), 0700) == 0)
        return true;
    return QFileInfo(clean).isDir(); // made meanwhile by someone else
#else
    return QDir().mkdir(clean) || QFileInfo(clean).isDir();
#endif
}

bool openPrivateAppend(QFile &file)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
#endif
}

} // namespace mervok::text
