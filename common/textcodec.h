#pragma once
// Text files as the bot and its scripts read and write them: UTF-8 or Windows-1251 on read,
// lines ended by CR LF, LF or a lone CR, and writes that replace a file in one step.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mervok::text {

// What decodeText makes of UTF-8 that stops inside its last character.
enum class CutUtf8 {
    NotUtf8,  // it is not valid UTF-8, so Windows-1251 is tried
    KeepHead, // it is UTF-8 that was cut off: the complete characters before the cut
};

// UTF-8 when the bytes are valid UTF-8 (a leading BOM is dropped), otherwise Windows-1251.
QString decodeText(const QByteArray &bytes, CutUtf8 cut);

// CR LF, LF and a lone CR all end a line; a final line break adds no empty line.
QStringList splitLines(const QString &text);

// Writes bytes through a temporary file and a rename, so the file is either the old or the new.
bool commitFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace mervok::text
