#pragma once
// One user's notes on disk: the index Services/Notes/<UIN>.txt ("MAX=", "SIZE=", then a line
// "title=T" per note) and the note files Services/Notes/<UIN>/<k>.txt (a header line, then the
// note's text). Note k is index line k + 2 and file <k>.txt; deleting a note moves the later
// files one number down so that this stays true.
//
// A title never holds a line break (it is turned into a blank), and the index line is split at
// its last "=", so a title holding "=" reads back as it was written.

#include <QList>
#include <QString>
#include <QStringList>

namespace mervok::notes {

struct NoteEntry
{
    QString title;
    QString value; // "T" for a note that is listed
};

class Notebook
{
public:
    Notebook(const QString &notesFolder, quint32 uin);

    bool hasIndex() const;
    // Reads the index; false when there is none.
    bool loadIndex();
    // Writes a new index with these limits and makes the note folder.
    bool createIndex(int maxNotes, int maxLength);
    bool saveIndex() const;

    int maxNotes() const { return m_max; }
    int maxLength() const { return m_size; }
    QList<NoteEntry> &entries() { return m_entries; }
    int listedCount() const;

    QString notePath(int k) const;
    bool noteExists(int k) const;
    // The note file's lines (header first); empty when missing.
    QStringList readNote(int k) const;
    bool writeNote(int k, const QStringList &lines) const;
    // Deletes note k (file and index line) and moves the later files down; false when its file
    // is missing (nothing is changed then).
    bool deleteNote(int k);

    static QString cleanTitle(const QString &title);

private:
    QString m_indexPath;
    QString m_folder;
    int m_max = 0;
    int m_size = 0;
    QList<NoteEntry> m_entries;
};

} // namespace mervok::notes
