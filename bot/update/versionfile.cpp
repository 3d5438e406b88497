#include "bot/update/versionfile.h"

#include <QStringList>

#include "common/textcodec.h"

namespace mervok::update {

QUrl webAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" ? url : QUrl();
}

std::optional<VersionFile> VersionFile::parse(const QByteArray &bytes)
{
    const QStringList lines = text::splitLines(text::decodeText(bytes, text::CutUtf8::NotUtf8));
    if (lines.isEmpty() || lines.first() != firstLine())
        return std::nullopt;
    VersionFile file;
    bool ok = false;
    file.build = lines.value(1).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    file.name = lines.value(2).trimmed();
    file.pageUrl = webAddress(lines.value(3));
    file.programUrl = webAddress(lines.value(4));
    return file;
}

} // namespace mervok::update
