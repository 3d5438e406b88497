#include "bot/moderation/banlists.h"

#include <QDir>
#include <QFileInfo>

#include "bot/engine/clock.h"
#include "bot/engine/engine.h"
#include "bot/store/listfiles.h"
#include "bot/store/textfile.h"

namespace mervok::moderation {

using store::Users;

namespace {

const QString kDash = QStringLiteral("-");
const QString kOwner = QStringLiteral("moderation");

// The short date the list is written in; older files may have a two-digit year or no leading zeros.
std::optional<QDate> parseDate(const QString &text)
{
    for (const char *format : {"d.M.yyyy", "d.M.yy"}) {
        QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(format));
        if (d.isValid()) {
            if (format[4] == 'y' && format[5] == 'y' && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return std::nullopt;
}

TemporaryBanEntry parseEntry(const QString &line)
{
    const QStringList f = line.split(u'|');
    TemporaryBanEntry e;
    e.uin = f.value(0).trimmed();
    e.until = f.size() > 1 ? f.at(1) : kDash;
    e.reason = f.size() > 2 ? f.at(2) : kDash;
    // A reason with "|" in it keeps its tail in the last field rather than losing it.
    e.by = f.size() > 3 ? f.mid(3).join(u'|') : kDash;
    return e;
}

QString lineOf(const TemporaryBanEntry &e)
{
    return e.uin + u'|' + e.until + u'|' + e.reason + u'|' + e.by;
}

// A field never holds a line break or the separator: either would split the entry when read back.
QString fieldText(const QString &text)
{
    QString out = text;
    out.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'|', u'/');
    return out.isEmpty() ? kDash : out;
}

} // namespace

BanLists::BanLists(engine::Engine &engine) : m_engine(engine) {}

void BanLists::install()
{
    engine::Hooks &h = m_engine.hooks();
    h.isBlackListed.add(kOwner, [this](quint32 uin) { return inBlackList(uin); });
    h.isWhiteListed.add(kOwner, [this](quint32 uin) { return inWhiteList(uin); });
    h.temporaryBan.add(kOwner, [this](quint32 uin) -> std::optional<engine::TemporaryBan> {
        if (std::optional<QString> text = checkTempBan(uin))
            return engine::TemporaryBan{*text};
        return std::nullopt;
    });
    h.openTemporaryBan.set(kOwner, [this](quint32, quint32 target) { addTempBan(target, kDash, kDash, kDash, false); });
    h.liftTemporaryBan.set(kOwner, [this](quint32, quint32 target) { return removeTempBan(target); });
    h.addToBlackList.set(kOwner, [this](quint32 uin) { addToBlackList(uin); });
    h.addToWhiteList.set(kOwner, [this](quint32 uin) { addToWhiteList(uin); });
    h.addPersonalBlackList.set(kOwner, [this](quint32 owner, quint32 uin) { return addPersonalBlackList(owner, uin); });
    h.blocksPrivateMessage.add(kOwner, [this](quint32 owner, quint32 sender) { return blocks(owner, sender); });

    m_engine.listFiles().add(
        {whiteListFileName(), QStringLiteral("Resources"), [this](const QString &path) { return loadWhiteList(path); },
         [this](const QString &path) { return saveWhiteList(path); }, [this] { setWhiteList({}); }});
}

std::optional<quint32> BanLists::uinOfLine(const QString &line)
{
    bool ok = false;
    const qulonglong v = line.trimmed().toULongLong(&ok);
    if (!ok || v == 0 || v > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(v);
}

// --- Temporary bans -------------------------------------------------------------------------------

QString BanLists::tempBanPath() const
{
    return m_engine.dataPath(QStringLiteral("Resources/") + tempBanFileName());
}

const QList<TemporaryBanEntry> &BanLists::entries()
{
    // Every message of a registered user asks: the file is parsed again only when it changed.
    const QFileInfo info(tempBanPath());
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (m_entriesRead && stamp == m_entriesStamp && size == m_entriesSize)
        return m_entries;
    m_entries.clear();
    for (const QString &line : store::readTextLines(tempBanPath())) {
        if (!line.trimmed().isEmpty())
            m_entries.append(parseEntry(line));
    }
    m_entriesStamp = stamp;
    m_entriesSize = size;
    m_entriesRead = true;
    return m_entries;
}

bool BanLists::writeEntries(const QList<TemporaryBanEntry> &list)
{
    QStringList lines;
    lines.reserve(list.size());
    for (const TemporaryBanEntry &e : list)
        lines.append(lineOf(e));
    QString error;
    if (!store::writeTextLinesAtomic(tempBanPath(), lines, &error)) {
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось записать файл ") + tempBanFileName(),
                          error);
        m_entriesRead = false;
        return false;
    }
    m_entries = list;
    const QFileInfo info(tempBanPath());
    m_entriesStamp = info.lastModified();
    m_entriesSize = info.size();
    m_entriesRead = true;
    return true;
}

int BanLists::indexOf(const QList<TemporaryBanEntry> &list, quint32 uin)
{
    for (int i = 0; i < list.size(); ++i) {
        if (uinOfLine(list.at(i).uin) == uin)
            return i;
    }
    return -1;
}

QString BanLists::addTempBan(quint32 uin, const QString &until, const QString &reason, const QString &by, bool announce)
{
    QList<TemporaryBanEntry> list = entries();
    const TemporaryBanEntry update{QString::number(uin), fieldText(until), fieldText(reason), fieldText(by)};
    const int at = indexOf(list, uin);
    if (at >= 0) {
        if (announce)
            return QStringLiteral("Пользователь уже в бан-листе");
        TemporaryBanEntry &e = list[at];
        if (update.until != kDash)
            e.until = update.until;
        if (update.reason != kDash)
            e.reason = update.reason;
        if (update.by != kDash)
            e.by = update.by;
        writeEntries(list);
        return QStringLiteral("UPDATE");
    }
    list.append(update);
    writeEntries(list);
    return announce ? QStringLiteral("Пользователь добавлен в бан-лист") : QString();
}

QString BanLists::removeTempBan(quint32 uin)
{
    QList<TemporaryBanEntry> list = entries();
    bool removed = false;
    for (int at = indexOf(list, uin); at >= 0; at = indexOf(list, uin)) {
        list.removeAt(at);
        removed = true;
    }
    if (!removed)
        return {};
    writeEntries(list);
    return QStringLiteral("Пользователь разбанен");
}

std::optional<QString> BanLists::checkTempBan(quint32 uin)
{
    const QList<TemporaryBanEntry> &list = entries();
    const int at = indexOf(list, uin);
    if (at < 0)
        return std::nullopt;
    const TemporaryBanEntry e = list.at(at);
    // Banned through the end date; the first check on a later day lifts it. An end that is no date
    // (still being entered, or a penalty without an end) does not run out.
    if (const std::optional<QDate> end = parseDate(e.until); end && m_engine.clock().now().date() > *end) {
        removeTempBan(uin);
        return std::nullopt;
    }
    QString text = QStringLiteral("Вы забанены до ") + e.until;
    if (e.reason != kDash)
        text += QStringLiteral(". Причина: ") + e.reason;
    return text;
}

bool BanLists::hasTempBan(quint32 uin)
{
    const QList<TemporaryBanEntry> &list = entries();
    const int at = indexOf(list, uin);
    if (at < 0)
        return false;
    const std::optional<QDate> end = parseDate(list.at(at).until);
    return !end || m_engine.clock().now().date() <= *end;
}

QList<TemporaryBanEntry> BanLists::tempBans()
{
    return entries();
}

bool BanLists::removeTempBanAt(int index)
{
    QList<TemporaryBanEntry> list = entries();
    if (index < 0 || index >= list.size())
        return false;
    list.removeAt(index);
    return writeEntries(list);
}

QString BanLists::endDateAfterDays(int days) const
{
    return m_engine.clock().now().date().addDays(days).toString(QStringLiteral("dd.MM.yyyy"));
}

// --- Black and white lists ---------------------------------------------------------------------------

bool BanLists::inBlackList(quint32 uin)
{
    const QString text = m_engine.profileText(store::Settings::BlackList);
    if (text != m_blackText) {
        m_blackText = text;
        m_black.clear();
        for (const QString &line : store::splitLines(text)) {
            if (const std::optional<quint32> u = uinOfLine(line))
                m_black.insert(*u);
        }
    }
    return m_black.contains(uin);
}

bool BanLists::addToBlackList(quint32 uin)
{
    if (inBlackList(uin))
        return true;
    QString text = m_engine.profileText(store::Settings::BlackList);
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += QStringLiteral("\r\n");
    text += QString::number(uin);
    return m_engine.setProfileValue(store::Settings::BlackList, text);
}

void BanLists::setWhiteList(const QStringList &lines)
{
    m_whiteLines = lines;
    m_white.clear();
    for (const QString &line : lines) {
        if (const std::optional<quint32> u = uinOfLine(line))
            m_white.insert(*u);
    }
}

void BanLists::addToWhiteList(quint32 uin)
{
    if (m_white.contains(uin))
        return;
    QStringList lines = m_whiteLines;
    lines.append(QString::number(uin));
    setWhiteList(lines);
}

bool BanLists::loadWhiteList(const QString &path)
{
    QStringList lines = store::readTextLines(path);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    setWhiteList(lines);
    return true;
}

bool BanLists::saveWhiteList(const QString &path) const
{
    return store::writeTextLinesAtomic(path, m_whiteLines);
}

// --- Personal black lists ----------------------------------------------------------------------------

QString BanLists::personalListPath(quint32 owner) const
{
    return m_engine.dataPath(QStringLiteral("Resources/BlackLists/") + QString::number(owner) + QStringLiteral(".txt"));
}

QString BanLists::addPersonalBlackList(quint32 owner, quint32 uin)
{
    const QString path = personalListPath(owner);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList lines = store::readTextLines(path);
    for (const QString &line : lines) {
        if (uinOfLine(line) == uin)
            return QStringLiteral("Пользователь уже в черном списке");
    }
    lines.append(QString::number(uin));
    QString error;
    if (!store::writeTextLinesAtomic(path, lines, &error)) {
        m_engine.addError(engine::errorKind::command, QStringLiteral("Не удалось записать файл ") + path, error);
        return QStringLiteral("Не удалось добавить пользователя в черный список");
    }
    return QStringLiteral("Пользователь добавлен в черный список");
}

bool BanLists::blocks(quint32 owner, quint32 sender)
{
    const QString path = personalListPath(owner);
    if (!QFileInfo::exists(path))
        return false;
    for (const QString &line : store::readTextLines(path)) {
        if (uinOfLine(line) == sender)
            return true;
    }
    return false;
}

// --- The permanent ban -----------------------------------------------------------------------------

QString BanLists::setBan(quint32 uin, bool on)
{
    users::UserDirectory &users = m_engine.users();
    if (!users.exists(uin) || !users.update(uin, {{Users::Ban, on}}))
        return QStringLiteral("Пользователь не найден");
    return on ? QStringLiteral("Пользователь ") + users.nickAndIdOf(uin) + QStringLiteral(" добавлен в бан лист")
              : QStringLiteral("С пользователя ") + users.nickAndIdOf(uin) + QStringLiteral(" бан снят");
}

} // namespace mervok::moderation
