#pragma once
// Reading and writing the bot's text files: UTF-8 on write, UTF-8 or Windows-1251 on read,
// and every write replaces the file atomically so a crash leaves the old or the new file.

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mervok::store {

// Files larger than this are refused on read: nothing the bot keeps comes close.
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

// UTF-8 when the bytes are valid UTF-8 (a leading BOM is dropped), otherwise Windows-1251.
QString decodeText(const QByteArray &bytes);

// The whole file as text, or nothing when it cannot be read or is larger than maxBytes.
std::optional<QString> readTextFile(const QString &path, qint64 maxBytes = kMaxTextFileBytes);

// The file's lines; CR LF, LF and a lone CR all end a line. A missing file gives no lines.
QStringList readTextLines(const QString &path, qint64 maxBytes = kMaxTextFileBytes);

// Splits text into lines the same way readTextLines does; a final line break adds no empty line.
QStringList splitLines(const QString &text);

// Writes text as UTF-8 through a temporary file and a rename. Creates the folder when needed.
bool writeTextFileAtomic(const QString &path, const QString &text, QString *error = nullptr);

// Joins lines with CR LF, each line ended, and writes them atomically.
bool writeTextLinesAtomic(const QString &path, const QStringList &lines, QString *error = nullptr);

// Writes bytes atomically; the building block of the two above.
bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace mervok::store
