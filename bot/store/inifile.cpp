#include "bot/store/inifile.h"

#include "bot/store/textfile.h"

namespace mervok::store {

namespace {

QString folded(const QString &name)
{
    return name.toCaseFolded();
}

bool needsQuotes(const QString &value)
{
    if (value.isEmpty())
        return false;
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        return true;
    return value.contains(u'\n') || value.contains(u'\r');
}

} // namespace

QString IniFile::encodeValue(const QString &value)
{
    if (!needsQuotes(value))
        return value;
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    out += u'"';
    return out;
}

QString IniFile::decodeValue(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.size() < 2 || text.front() != u'"' || text.back() != u'"')
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype end = text.size() - 1;
    for (qsizetype i = 1; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < end) {
            const QChar next = text.at(i + 1);
            switch (next.unicode()) {
            case u'\\': out += u'\\'; ++i; continue;
            case u'"': out += u'"'; ++i; continue;
            case u'n': out += u'\n'; ++i; continue;
            case u'r': out += u'\r'; ++i; continue;
            default: break;
            }
        }
        out += c;
    }
    return out;
}

void IniFile::clear()
{
    m_sections.clear();
    m_sectionIndex.clear();
}

void IniFile::parse(const QString &text)
{
    clear();
    QString current;
    for (const QString &rawLine : splitLines(text)) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u';') || line.startsWith(u'#')) {
            sectionFor(current).entries.append(Entry{QString(), rawLine, true});
            continue;
        }
        if (line.startsWith(u'[')) {
            // A header cut short by a damaged file still names its section.
            const qsizetype close = line.indexOf(u']');
            current = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            sectionFor(current);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        if (key.isEmpty()) {
            // Not understood, but the operator's: it goes back into the file unchanged.
            sectionFor(current).entries.append(Entry{QString(), rawLine, true});
            continue;
        }
        setValue(current, key, decodeValue(line.mid(eq + 1)));
    }
}

bool IniFile::load(const QString &path, qint64 maxBytes)
{
    clear();
    const auto text = readTextFile(path, maxBytes);
    if (!text)
        return false;
    parse(*text);
    return true;
}

QString IniFile::toText() const
{
    QString out;
    bool first = true;
    for (const Section &section : m_sections) {
        if (section.name.isEmpty() && section.entries.isEmpty())
            continue;
        if (!first)
            out += QStringLiteral("\r\n");
        first = false;
        if (!section.name.isEmpty() || &section != &m_sections.front())
            out += u'[' + section.name + QStringLiteral("]\r\n");
        for (const Entry &entry : section.entries)
            out += (entry.kept ? entry.value : entry.key + u'=' + encodeValue(entry.value)) + QStringLiteral("\r\n");
    }
    return out;
}

bool IniFile::save(const QString &path, QString *error) const
{
    return writeTextFileAtomic(path, toText(), error);
}

IniFile::Section &IniFile::sectionFor(const QString &name)
{
    if (Section *s = findSection(name))
        return *s;
    m_sectionIndex.insert(folded(name), m_sections.size());
    m_sections.append(Section{name, {}, {}});
    return m_sections.back();
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    const auto it = m_sectionIndex.constFind(folded(name));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections.at(*it);
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

qsizetype IniFile::findEntry(const Section &section, const QString &key)
{
    return section.index.value(folded(key), -1);
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    return s && findEntry(*s, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    const Section *s = findSection(section);
    if (!s)
        return fallback;
    const qsizetype i = findEntry(*s, key);
    return i >= 0 ? s->entries.at(i).value : fallback;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = &sectionFor(section);
    const qsizetype i = findEntry(*s, key);
    if (i >= 0) {
        s->entries[i].value = value;
    } else {
        s->index.insert(folded(key), s->entries.size());
        s->entries.append(Entry{key, value});
    }
}

bool IniFile::remove(const QString &section, const QString &key)
{
    Section *s = findSection(section);
    if (!s)
        return false;
    const qsizetype i = findEntry(*s, key);
    if (i < 0)
        return false;
    s->entries.removeAt(i);
    s->index.remove(folded(key));
    for (auto it = s->index.begin(); it != s->index.end(); ++it) {
        if (*it > i)
            --*it;
    }
    return true;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names.append(section.name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section)) {
        for (const Entry &entry : s->entries) {
            if (!entry.kept)
                names.append(entry.key);
        }
    }
    return names;
}

} // namespace mervok::store
