#pragma once
// The word filter of chat lines: every word or phrase of the operator's list "Filter.txt"
// (Resources) is replaced by the replacement text or deleted, with or without letter case, in
// list order; a replacement is not searched again. A line the filter changed costs its sender
// rating and, when the operator wants it, his room (a kick by the system with its own text).
// The pipeline asks through Hooks::applyWordFilter; the switches are columns of the active
// Settings row, read at each line.

#include <QString>
#include <QStringList>

#include "bot/engine/service.h"

namespace mervok::engine {
class Engine;
}

namespace mervok::antiflood {

class Penalties;

class WordFilter : public engine::Service
{
public:
    WordFilter(engine::Engine &engine, Penalties &penalties);

    static QString fileName() { return QStringLiteral("Filter.txt"); }

    QString name() const override { return QStringLiteral("wordfilter"); }
    // Registers the list file and answers the pipeline's question.
    void start(engine::Engine &engine) override;
    void shutdown(engine::Engine &engine) override;

    // ApplyWordFilter: the line as the room receives it.
    QString apply(const QString &text, quint32 uin);

    // The list as the window edits it; used as it is, blanks included (an empty line matches
    // nothing).
    const QStringList &words() const { return m_words; }
    void setWords(const QStringList &words) { m_words = words; }

    // The filtering alone, without penalties.
    static QString filtered(const QString &text, const QStringList &words, bool replace, const QString &replacement,
                            Qt::CaseSensitivity cs);

private:
    engine::Engine &m_engine;
    Penalties &m_penalties;
    QStringList m_words;
};

} // namespace mervok::antiflood
