#include "bot/notes/notebook.h"

#include <QDir>
#include <QFile>

#include "bot/store/textfile.h"

namespace mervok::notes {

Notebook::Notebook(const QString &notesFolder, quint32 uin)
    : m_indexPath(notesFolder + u'/' + QString::number(uin) + QStringLiteral(".txt"))
    , m_folder(notesFolder + u'/' + QString::number(uin))
{
}

bool Notebook::hasIndex() const
{
    return QFile::exists(m_indexPath);
}

bool Notebook::loadIndex()
{
    m_entries.clear();
    if (!hasIndex())
        return false;
    const QStringList lines = store::readTextLines(m_indexPath);
    auto limit = [&lines](int at, QLatin1StringView key) {
        const QString line = lines.value(at);
        return line.startsWith(key) ? line.mid(key.size()).trimmed().toInt() : 0;
    };
    m_max = limit(0, QLatin1StringView("MAX="));
    m_size = limit(1, QLatin1StringView("SIZE="));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype eq = line.lastIndexOf(u'=');
        m_entries.append(eq < 0 ? NoteEntry{line, QString()} : NoteEntry{line.left(eq), line.mid(eq + 1)});
    }
    QDir().mkpath(m_folder);
    return true;
}

bool Notebook::createIndex(int maxNotes, int maxLength)
{
    m_max = maxNotes;
    m_size = maxLength;
    m_entries.clear();
    QDir().mkpath(m_folder);
    return saveIndex();
}

bool Notebook::saveIndex() const
{
    QStringList lines{QStringLiteral("MAX=") + QString::number(m_max), QStringLiteral("SIZE=") + QString::number(m_size)};
    for (const NoteEntry &e : m_entries)
        lines.append(e.title + u'=' + e.value);
    return store::writeTextLinesAtomic(m_indexPath, lines);
}

int Notebook::listedCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const NoteEntry &e) { return e.value == u"T"; }));
}

QString Notebook::notePath(int k) const
{
    return m_folder + u'/' + QString::number(k) + QStringLiteral(".txt");
}

bool Notebook::noteExists(int k) const
{
    return k > 0 && QFile::exists(notePath(k));
}

QStringList Notebook::readNote(int k) const
{
    return noteExists(k) ? store::readTextLines(notePath(k)) : QStringList();
}

bool Notebook::writeNote(int k, const QStringList &lines) const
{
    return k > 0 && store::writeTextLinesAtomic(notePath(k), lines);
}

bool Notebook::deleteNote(int k)
{
    if (!noteExists(k))
        return false;
    const int before = int(m_entries.size());
    if (!QFile::remove(notePath(k)))
        return false;
    if (k <= m_entries.size())
        m_entries.removeAt(k - 1);
    saveIndex();
    // Later files move down one number: note j is always index line j + 2 and file <j>.txt.
    for (int j = k + 1; j <= before || QFile::exists(notePath(j)); ++j) {
        if (QFile::exists(notePath(j)))
            QFile::rename(notePath(j), notePath(j - 1));
    }
    return true;
}

QString Notebook::cleanTitle(const QString &title)
{
    QString t = title;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\n', u' ');
    t.replace(u'\r', u' ');
    return t;
}

} // namespace mervok::notes
