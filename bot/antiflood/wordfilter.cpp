#include "bot/antiflood/wordfilter.h"

#include <limits>

#include <QFileInfo>

#include "bot/antiflood/penalties.h"
#include "bot/engine/engine.h"
#include "bot/engine/hooks.h"
#include "bot/store/columns.h"
#include "bot/store/listfiles.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"
#include "bot/users/userdirectory.h"

namespace mervok::antiflood {

using store::Settings;
using store::Users;

WordFilter::WordFilter(engine::Engine &engine, Penalties &penalties)
    : m_engine(engine)
    , m_penalties(penalties)
{
}

void WordFilter::start(engine::Engine &engine)
{
    engine.listFiles().add({fileName(), QStringLiteral("Resources"),
                            [this](const QString &path) {
                                m_words = store::readTextLines(path);
                                return true;
                            },
                            [this](const QString &path) { return store::writeTextLinesAtomic(path, m_words); },
                            [this] { m_words.clear(); },
                            // No file is made for an empty list; an emptied one is written empty.
                            [this, &engine] {
                                return !m_words.isEmpty() || QFileInfo::exists(engine.listFiles().pathOf(fileName()));
                            }});
    engine.listFiles().loadFile(fileName());
    engine.hooks().applyWordFilter.set(name(), [this](const QString &text, quint32 uin) { return apply(text, uin); });
}

void WordFilter::shutdown(engine::Engine &engine)
{
    engine.hooks().applyWordFilter.reset();
}

QString WordFilter::filtered(const QString &text, const QStringList &words, bool replace, const QString &replacement,
                             Qt::CaseSensitivity cs)
{
    QString out = text;
    const QString with = replace ? replacement : QString();
    for (const QString &word : words) {
        // QString::replace goes left to right and resumes after what it inserted, so a
        // replacement that contains the word is not replaced again.
        if (!word.isEmpty())
            out.replace(word, with, cs);
    }
    return out;
}

QString WordFilter::apply(const QString &text, quint32 uin)
{
    if (!m_engine.profileBool(Settings::WordFilter) || m_words.isEmpty())
        return text;
    const QString out = filtered(text, m_words, m_engine.profileBool(Settings::FilterReplace),
                                 m_engine.profileText(Settings::FilterReplaceText),
                                 m_engine.profileBool(Settings::UseFilterCase) ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (out == text || !m_engine.users().exists(uin))
        return out;
    if (m_engine.profileBool(Settings::KickUserFilter)) {
        m_penalties.systemKick(uin);
        m_engine.sendToUser(uin, m_engine.profileText(Settings::sAutoKickMsg));
    }
    if (m_engine.profileBool(Settings::FilterChangeRate)) {
        const qint64 by = m_engine.profileInt(Settings::FilterChangeRateValue);
        m_engine.users().rows().addWithin({Users::UIN, qlonglong(uin)}, Users::Rate, -by,
                                          std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }
    return out;
}

} // namespace mervok::antiflood
