#pragma once
// Two controls the registration pages bind by hand: a drop-down of a column's values stored as
// the chosen position in a Settings.ini key, and a line for a text option the engine keeps only
// while it runs.

#include <QString>

#include "bot/store/columns.h"
#include "bot/store/settingskeys.h"

class QComboBox;
class QLineEdit;

namespace mervok::console {

class FormPage;

QComboBox *indexOptionChoice(FormPage &page, const QString &label, const QString &name, store::TableId table,
                             const store::Column &column, const store::ini::Key &key);
QLineEdit *runtimeTextOption(FormPage &page, QString &option, const QString &label, const QString &name);

} // namespace mervok::console
