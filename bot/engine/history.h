#pragma once
// The per-user message histories: History/<UIN>.txt, one line per incoming message.

#include <QString>

namespace mervok::engine {

class History
{
public:
    explicit History(const QString &dataDir);

    // Creates the folder and the user's file when missing; appends "time: text" when save is on.
    // A file that cannot be written is skipped.
    void appendIncoming(const QString &uin, const QString &time, const QString &text, bool save);

    QString filePath(const QString &uin) const;

private:
    QString m_dir;
};

} // namespace mervok::engine
