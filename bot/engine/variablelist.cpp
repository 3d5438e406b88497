#include "bot/engine/variablelist.h"

#include <QFileInfo>

#include "bot/store/textfile.h"

namespace mervok::engine {

bool VariableList::load(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    m_rows.clear();
    for (const QString &line : store::readTextLines(path)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue; // a line without a name replaces nothing
        m_rows.append({line.left(eq), line.mid(eq + 1)});
    }
    return true;
}

bool VariableList::save(const QString &path) const
{
    QStringList lines;
    for (const Variable &v : m_rows)
        lines.append(v.name + u'=' + v.value);
    return store::writeTextLinesAtomic(path, lines);
}

QString VariableList::apply(const QString &text) const
{
    QString out = text;
    for (const Variable &v : m_rows) {
        if (!v.name.isEmpty())
            out.replace(v.name, v.value, Qt::CaseSensitive);
    }
    return out;
}

} // namespace mervok::engine
