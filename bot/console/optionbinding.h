#pragma once
// A control bound to a key of Settings.ini: it shows the engine's value of the key and sets it on
// every edit; the file itself is written by the engine (shutdown, "Сохранить изменения", autosave).

#include "binding.h"

namespace mervok::console {

class OptionStore;

class OptionBinding : public Binding
{
    Q_OBJECT
public:
    OptionBinding(QWidget *control, OptionStore &options, const QString &section, const QString &key);

    QString section() const { return m_section; }
    QString key() const { return m_key; }
    void load() override;

private:
    OptionStore &m_options;
    QString m_section;
    QString m_key;
};

} // namespace mervok::console
