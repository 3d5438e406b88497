#include "optionchoice.h"

#include <QComboBox>
#include <QLineEdit>

#include "../formpage.h"
#include "../optionstore.h"
#include "../pagecontext.h"
#include "bot/engine/engine.h"
#include "bot/store/rows.h"

namespace mervok::console {

QComboBox *indexOptionChoice(FormPage &page, const QString &label, const QString &name, store::TableId table,
                             const store::Column &column, const store::ini::Key &key)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    PageContext &context = page.context();
    const QString section = QString::fromUtf8(key.section);
    const QString keyName = QString::fromUtf8(key.key);
    if (context.engine)
        for (const QVariant &v : context.engine->rows(table).list(column))
            combo->addItem(v.toString());
    if (context.options)
        combo->setCurrentIndex(context.options->option(section, keyName).toInt());
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [&context, section, keyName](int index) {
        if (context.options && index >= 0)
            context.options->setOption(section, keyName, index);
    });
    page.row(label, combo);
    return combo;
}

QLineEdit *runtimeTextOption(FormPage &page, QString &option, const QString &label, const QString &name)
{
    auto *line = new QLineEdit(option);
    line->setObjectName(name);
    QObject::connect(line, &QLineEdit::textChanged, line, [&option](const QString &t) { option = t; });
    page.row(label, line);
    return line;
}

} // namespace mervok::console
