#pragma once
// Plain text files as scripts see them: a list of lines, UTF-8 on write, UTF-8 or Windows-1251 on read.

#include <QString>
#include <QStringList>

namespace mervok::script {

// UTF-8 when the bytes are valid UTF-8 (a leading BOM is dropped), otherwise Windows-1251.
QString decodeText(const QByteArray &bytes);

// CR LF, LF and a lone CR all end a line; a final line break adds no empty line.
QStringList splitLines(const QString &text);

// Writes the lines, each ended by CR LF, through a temporary file and a rename.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

} // namespace mervok::script
