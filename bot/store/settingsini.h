#pragma once
// The bot's settings file "Settings.ini": every stored option of the administration window with
// its default, so that a missing key, a missing file or a damaged one still gives a value.

#include <QList>
#include <QString>

#include "bot/store/inifile.h"
#include "bot/store/settingskeys.h"

namespace mervok::store {

class SettingsIni
{
public:
    using Key = ini::Key;

    // The option of the outgoing message list and the chat-line filter each pair a flag with a
    // value. The value keeps the historical key; the flag has a key of its own so that neither
    // overwrites the other.
    static constexpr const char *kOnlyCustomMsgCountFlag = "UseOnlyCustomMsgCount";
    static constexpr const char *kIgnoreMsgSymbolFlag = "UseIgnoreMsgSymbol";

    SettingsIni();

    // Every known key in the order it is written.
    static const QList<Key> &knownKeys();
    // The built-in default of a key; empty for a key that is not known.
    static QString defaultValue(const QString &section, const QString &key);

    // Reads and writes of a declared key: what features use.
    QString value(const Key &key) const { return value(QString::fromUtf8(key.section), QString::fromUtf8(key.key)); }
    bool boolValue(const Key &key) const;
    int intValue(const Key &key) const;
    void setValue(const Key &key, const QString &value);
    void setBoolValue(const Key &key, bool value);
    void setIntValue(const Key &key, int value);

    // The same by section and key named at run time (the window's bound controls, the pools'
    // section). A key that is not declared is reported loudly (see names.h); its stored text, if
    // any, is still given.
    QString value(const QString &section, const QString &key) const;
    static bool isKnown(const QString &section, const QString &key);
    // 1 and 0; any other number counts as on and text that is no number gives the default.
    bool boolValue(const QString &section, const QString &key) const;
    // The number, or the default when the stored text is not a number.
    int intValue(const QString &section, const QString &key) const;

    void setValue(const QString &section, const QString &key, const QString &value);
    void setBoolValue(const QString &section, const QString &key, bool value);
    void setIntValue(const QString &section, const QString &key, int value);

    // Puts every key back to its default and forgets keys that are not known.
    void reset();

    // Reads what can be read; every other key keeps its default. False when the file is missing
    // or cannot be read at all (the defaults are then in place).
    bool load(const QString &path);
    // The same from text already read.
    void loadText(const QString &text);
    // Writes every known key, then any unknown keys the file held, replacing the file atomically.
    // Leaves a file that could not be read at load as it is (and succeeds): see isUnreadable.
    bool save(const QString &path, QString *error = nullptr) const;
    QString toText() const;

    const IniFile &document() const { return m_values; }

private:
    IniFile mergedDocument() const;

    IniFile m_values; // only what was read or set; defaults come from the table
};

} // namespace mervok::store
