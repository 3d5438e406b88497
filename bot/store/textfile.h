#pragma once
// Reading and writing the bot's text files: UTF-8 on write, UTF-8 or Windows-1251 on read,
// and every write replaces the file atomically so a crash leaves the old or the new file.

#include <functional>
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
// A file that exists but cannot be read, is too large or is no text is marked unreadable (below);
// reading it well later lifts the mark.
std::optional<QString> readTextFile(const QString &path, qint64 maxBytes = kMaxTextFileBytes);

// Files found unreadable in this run. What the bot made of such a file (nothing, or defaults) is not
// what it holds, so no write of this module replaces it: the operator's file stays as it was.
bool isUnreadable(const QString &path);
// The operator's text for a file marked unreadable; empty when it is not.
QString unreadableReason(const QString &path);
void markUnreadable(const QString &path, const QString &why);
void clearUnreadable(const QString &path);
// The texts of the files below folder found unreadable since the last call, each once, for the
// error list.
QStringList takeUnreadableReports(const QString &folder);

// The file's lines; CR LF, LF and a lone CR all end a line. A missing file gives no lines.
QStringList readTextLines(const QString &path, qint64 maxBytes = kMaxTextFileBytes);

// Splits text into lines the same way readTextLines does; a final line break adds no empty line.
QStringList splitLines(const QString &text);

// Writes text as UTF-8 through a temporary file and a rename. Creates the folder when needed.
// ownerOnly: a new file is created readable by its owner only (text::makePrivateFolder for folders).
bool writeTextFileAtomic(const QString &path, const QString &text, QString *error = nullptr, bool ownerOnly = false);

// Joins lines with CR LF, each line ended, and writes them atomically.
bool writeTextLinesAtomic(const QString &path, const QStringList &lines, QString *error = nullptr,
                          bool ownerOnly = false);

// Writes bytes atomically; the building block of the two above. Refuses a file marked unreadable.
// ownerOnly: a new file is created readable by its owner only.
bool writeFileAtomic(const QString &path, const QByteArray &bytes, QString *error = nullptr, bool ownerOnly = false);

// The lines to write when a file whose reader understands only some lines is saved: the lines of the
// file on disk the reader does not understand (comments, blanks, damaged lines) stay where they
// were, and each line it does understand is replaced, in order, by the next of newLines; the rest
// of newLines follows at the end.
QStringList keepUnderstoodPlaces(const QString &path, const QStringList &newLines,
                                 const std::function<bool(const QString &)> &understood);

} // namespace mervok::store
