#pragma once
// The window skins: Qt style sheets in the "Skins" folder of the data folder, listed by name,
// applied to the whole application or taken off again.

#include <QString>
#include <QStringList>

namespace mervok::console {

class SkinCatalog
{
public:
    static QString folderName() { return QStringLiteral("Skins"); }
    // What the skin list shows when the folder holds no skin.
    static QString noSkinsText() { return QStringLiteral("Скинов нет"); }

    // Reads the folder: every *.qss file, sorted by name; the skin's name is the file's base name.
    void load(const QString &skinsFolder);
    // Copies the skins that ship with the program into an empty or missing skins folder, so a fresh
    // data folder starts with them. Files already there are kept.
    static void seed(const QString &skinsFolder, const QString &shippedFolder);

    QStringList names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    QString styleSheet(int index) const;
    // Points the relative url() pictures of a sheet at the skin's folder, or at the built-in arrow
    // pictures; other urls stay as they are.
    static QString resolvePictures(const QString &sheet, const QString &skinFolder);

    // Applies the skin at index to the application (false when there is none at that index) or, with
    // use off, the plain look.
    bool apply(bool use, int index) const;
    bool isApplied() const { return m_applied; }

private:
    QString m_folder;
    QStringList m_names;
    QStringList m_files;
    mutable bool m_applied = false;
};

} // namespace mervok::console
