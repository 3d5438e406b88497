#include "script/textfiles.h"

#include "common/textcodec.h"

namespace mervok::script {

QString decodeText(const QByteArray &bytes)
{
    return text::decodeText(bytes, text::CutUtf8::NotUtf8);
}

QStringList splitLines(const QString &text)
{
    return text::splitLines(text);
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return text::commitFile(path, bytes, error);
}

} // namespace mervok::script
