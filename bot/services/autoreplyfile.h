#pragma once
// Reads and writes "AutoReply.dat": one auto-reply per line, command words, answer, enabled mark
// and audience joined by "|" (older files have no audience and mean "only users in the chat").

#include <optional>

#include <QList>
#include <QString>

#include "bot/engine/autoreply.h"

namespace mervok::services {

class AutoReplyFile
{
public:
    static QString fileName() { return QStringLiteral("AutoReply.dat"); }
    static constexpr QChar kSeparator = u'|';

    // One line into an entry; nothing when the audience field is not a whole number.
    static std::optional<engine::AutoReply> parseLine(const QString &line);
    // Always the four-field form. A line break inside a field would start a new entry, so it is
    // written as a blank.
    static QString formatLine(const engine::AutoReply &entry);

    // The entries of a file, empty lines skipped. A line whose audience is not a number stops the
    // reading: *entries keeps what was read before it and the result is false.
    static bool read(const QString &path, QList<engine::AutoReply> *entries);
    static bool write(const QString &path, const QList<engine::AutoReply> &entries, QString *error = nullptr);

    // The list a first start shows: four disabled examples for everybody.
    static QList<engine::AutoReply> examples();
};

} // namespace mervok::services
