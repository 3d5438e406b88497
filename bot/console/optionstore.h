#pragma once
// What the settings-file options are read from and written to: the engine's in-memory copy of
// Settings.ini, which the engine writes to disk at shutdown and on every save.

#include <QString>
#include <QVariant>

namespace mervok::console {

class OptionStore
{
public:
    virtual ~OptionStore() = default;
    // The key's value, or its default when the file has no such key.
    virtual QVariant option(const QString &section, const QString &key) const = 0;
    virtual void setOption(const QString &section, const QString &key, const QVariant &value) = 0;
};

} // namespace mervok::console
