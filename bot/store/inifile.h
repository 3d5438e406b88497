#pragma once
// A generic INI document: sections in square brackets and key=value lines, matched without
// regard to case, kept in file order so that a rewrite changes only what was changed.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::store {

class IniFile
{
public:
    // Parses text. Comments and lines that are neither a section nor a key=value pair are kept in
    // their place and written back as they were; blank lines are not kept (the writer puts its
    // own between sections). Keys before the first section belong to the section with an empty name.
    void parse(const QString &text);
    // Reads a file (UTF-8, or Windows-1251 when it is not valid UTF-8). A file that is missing,
    // unreadable or larger than maxBytes leaves the document empty and returns false.
    bool load(const QString &path, qint64 maxBytes = 4 * 1024 * 1024);

    QString toText() const;
    bool save(const QString &path, QString *error = nullptr) const;

    bool contains(const QString &section, const QString &key) const;
    // The stored value, or fallback when the key is missing.
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    // Replaces the value of an existing key (keeping its place and spelling) or appends it.
    void setValue(const QString &section, const QString &key, const QString &value);
    bool remove(const QString &section, const QString &key);
    void clear();

    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // A value as written on the line, and back: values with surrounding blanks, surrounding
    // double quotes or line breaks are written quoted with \\, \", \n and \r escaped, so that every
    // value reads back exactly; a plain value is written as it is.
    static QString encodeValue(const QString &value);
    static QString decodeValue(const QString &raw);

private:
    struct Entry
    {
        QString key;
        QString value;
        bool kept = false; // a line kept as it was (value holds it); it has no key
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
        QHash<QString, qsizetype> index; // case-folded key -> position in entries
    };

    Section &sectionFor(const QString &name);
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    static qsizetype findEntry(const Section &section, const QString &key);

    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // case-folded name -> position in m_sections
};

} // namespace mervok::store
