#include "bot/engine/variablelist.h"

#include <QFileInfo>

#include "bot/store/textfile.h"

namespace mervok::engine {

namespace {

bool isVariableLine(const QString &line)
{
    return line.indexOf(u'=') > 0;
}

} // namespace

bool VariableList::load(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    m_rows.clear();
    for (const QString &line : store::readTextLines(path)) {
        if (!isVariableLine(line))
            continue; // a line without a name replaces nothing; the save keeps it
        const qsizetype eq = line.indexOf(u'=');
        m_rows.append({line.left(eq), line.mid(eq + 1)});
    }
    return true;
}

bool VariableList::save(const QString &path) const
{
    QStringList lines;
    for (const Variable &v : m_rows)
        lines.append(v.name + u'=' + v.value);
    return store::writeTextLinesAtomic(path, store::keepUnderstoodPlaces(path, lines, isVariableLine));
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
