#include "optionbinding.h"

#include <QAbstractButton>

#include "controlvalue.h"
#include "optionstore.h"

namespace mervok::console {

OptionBinding::OptionBinding(QWidget *widget, OptionStore &options, const QString &section, const QString &key)
    : Binding(BindingKind::SettingsFile, widget)
    , m_options(options)
    , m_section(section)
    , m_key(key)
{
    ControlValue::onEdited(widget, this, [this] {
        if (QWidget *c = control()) {
            QVariant v = ControlValue::read(c);
            // Booleans are kept as 1 and 0 in the file.
            if (qobject_cast<QAbstractButton *>(c))
                v = v.toBool() ? 1 : 0;
            m_options.setOption(m_section, m_key, v);
            emit edited(true);
        }
    });
}

void OptionBinding::load()
{
    if (QWidget *c = control())
        ControlValue::write(c, m_options.option(m_section, m_key));
}

} // namespace mervok::console
