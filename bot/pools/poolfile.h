#pragma once
// The account pool file "Resources/PoolList.dat": one line per pool, UIN "=" password "¦" limit,
// read at start-up and written with owner-only permissions because it holds the passwords.

#include <QList>
#include <QString>

namespace mervok::pools {

struct PoolEntry
{
    quint32 uin = 0;
    QString password;
    int limit = 25;

    bool operator==(const PoolEntry &) const = default;
};

class PoolFile
{
public:
    static constexpr int kDefaultLimit = 25;
    // The separator between password and limit: U+00A6, not the ASCII bar.
    static constexpr char16_t kLimitSeparator = u'\u00A6';

    static QString relativePath() { return QStringLiteral("Resources/PoolList.dat"); }

    // One line: the first "=" ends the UIN, the first "¦" after it ends the password (so a
    // password may hold "="), the rest is the limit. A line without a UIN that is a 32-bit
    // number gives nothing; a missing or unreadable limit gives the default.
    static bool parseLine(const QString &line, PoolEntry *entry);
    static QString formatLine(const PoolEntry &entry);

    // The entries of the file in order; lines that are no pool are skipped. A file that exists but
    // cannot be read gives no entries and is marked unreadable (store::isUnreadable).
    static QList<PoolEntry> parse(const QString &text);
    static QList<PoolEntry> load(const QString &path, bool *exists = nullptr);
    // Rewrites the file atomically; the new file is readable and writable by its owner only. Lines
    // that are no pool (comments, blanks) stay where they were. A file that exists but could not be
    // read at load is left as it is (and that is no failure: the load reported it).
    static bool save(const QString &path, const QList<PoolEntry> &entries, QString *error = nullptr);
};

} // namespace mervok::pools
