#pragma once
// Text files as the bot and its scripts read and write them: UTF-8 or Windows-1251 on read
// (UTF-16 when a byte-order mark says so), lines ended by CR LF, LF or a lone CR, and writes that
// replace a file in one step.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

namespace mervok::text {

// What decodeText makes of UTF-8 that stops inside its last character.
enum class CutUtf8 {
    NotUtf8,  // it is not valid UTF-8, so Windows-1251 is tried
    KeepHead, // it is UTF-8 that was cut off: the complete characters before the cut
};

// UTF-16LE or UTF-16BE when the bytes start with its byte-order mark; otherwise UTF-8 when they
// are valid UTF-8 (a leading BOM is dropped), otherwise Windows-1251.
QString decodeText(const QByteArray &bytes, CutUtf8 cut);

// False for what no text file holds: a NUL, or a text in which more than one character in twenty
// is a control character other than tab, line and page breaks (a binary file read as text).
bool looksLikeText(const QString &text);

// What reading a text file found. A file that exists but is not Ok must not be written over:
// whatever the reader made of it is not what the file holds.
struct ReadResult
{
    enum Status {
        Ok,
        Missing,    // there is no file (or it is a folder)
        Unreadable, // it cannot be opened or read (permissions, an I/O error)
        TooLarge,   // larger than the reader's limit
        NotText,    // binary, or in an encoding that cannot be told
    };
    Status status = Missing;
    QString text;
    QString error; // why, for the operator; empty when Ok or Missing

    bool ok() const { return status == Ok; }
    // True when the file is there but its content could not be taken in.
    bool failed() const { return status != Ok && status != Missing; }
};

ReadResult readText(const QString &path, qint64 maxBytes, CutUtf8 cut);

// A text as one line of a log: control characters (C0, DEL, C1 and the line and paragraph
// separators) are written as escapes ("\n", "\r", "\t", "\x1b", "\u0085", "\u2028"), so that what a
// user sent can neither start a line of its own nor reach the operator's terminal.
QString escapeControls(const QString &text);

// CR LF, LF and a lone CR all end a line; a final line break adds no empty line.
QStringList splitLines(const QString &text);

// Writes bytes through a temporary file and a rename, so the file is either the old or the new.
// A file that does not exist yet is created readable by its owner only when ownerOnly is set; an
// existing file keeps its mode either way.
bool commitFile(const QString &path, const QByteArray &bytes, QString *error = nullptr, bool ownerOnly = false);

// Folders and files that hold users' messages, mail and notes, or the bot's secrets, are created
// for the owner only (0700 and 0600). What exists already keeps its mode.
bool makePrivateFolder(const QString &path);
// Opens (creating when needed) a file for appending; a new file is created owner-only.
bool openPrivateAppend(QFile &file);

} // namespace mervok::text
