#include "bot/services/autoreplyfile.h"

#include "bot/store/textfile.h"

namespace mervok::services {

namespace {

// The picture the examples show; it is no audience of its own, so they answer everybody.
constexpr int kExamplePicture = 68;

QString oneLine(QString field)
{
    field.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    field.replace(u'\r', u' ');
    field.replace(u'\n', u' ');
    return field;
}

} // namespace

std::optional<engine::AutoReply> AutoReplyFile::parseLine(const QString &line)
{
    engine::AutoReply entry;
    const qsizetype first = line.indexOf(kSeparator);
    if (first < 0) {
        entry.commandWords = line;
        entry.enabled = false;
        entry.audience = engine::AutoReply::kInChatOnly;
        return entry;
    }
    entry.commandWords = line.left(first);
    const qsizetype second = line.indexOf(kSeparator, first + 1);
    entry.answer = second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
    const QString rest = second < 0 ? QString() : line.mid(second + 1);
    const qsizetype third = rest.indexOf(kSeparator);
    const QString mark = third < 0 ? QString() : rest.left(third);
    if (!mark.isEmpty()) {
        entry.enabled = mark == u"1";
        bool ok = false;
        entry.audience = rest.mid(third + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
        return entry;
    }
    // The older three-field form.
    entry.enabled = rest == u"1";
    entry.audience = engine::AutoReply::kInChatOnly;
    return entry;
}

QString AutoReplyFile::formatLine(const engine::AutoReply &entry)
{
    return oneLine(entry.commandWords) + kSeparator + oneLine(entry.answer) + kSeparator +
           (entry.enabled ? u'1' : u'0') + kSeparator + QString::number(entry.audience);
}

bool AutoReplyFile::read(const QString &path, QList<engine::AutoReply> *entries)
{
    const std::optional<QString> text = store::readTextFile(path);
    if (!text)
        return false;
    entries->clear();
    for (const QString &line : store::splitLines(*text)) {
        if (line.isEmpty())
            continue;
        const std::optional<engine::AutoReply> entry = parseLine(line);
        if (!entry)
            return false;
        entries->append(*entry);
    }
    return true;
}

bool AutoReplyFile::write(const QString &path, const QList<engine::AutoReply> &entries, QString *error)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (const engine::AutoReply &entry : entries)
        lines.append(formatLine(entry));
    return store::writeTextLinesAtomic(path, lines, error);
}

QList<engine::AutoReply> AutoReplyFile::examples()
{
    return {
        {QStringLiteral("Команда 1"), QStringLiteral("Ответ 1"), false, kExamplePicture},
        {QStringLiteral("Команда 2"), QStringLiteral("Ответ 2"), false, kExamplePicture},
        {QStringLiteral("Команда 3"), QStringLiteral("file document.txt"), false, kExamplePicture},
        {QStringLiteral("Команда 4"), QStringLiteral("random document.txt"), false, kExamplePicture},
    };
}

} // namespace mervok::services
