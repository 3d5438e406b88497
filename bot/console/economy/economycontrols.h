#pragma once
// The bound controls of the economy's option pages: each edits one option in place.

#include <QLineEdit>
#include <QObject>
#include <QSpinBox>

namespace mervok::console::economycontrols {

inline QSpinBox *boundSpin(QObject *owner, const QString &name, int &value)
{
    auto *s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(0, 1000000000);
    s->setValue(value);
    s->setMaximumWidth(140);
    QObject::connect(s, &QSpinBox::valueChanged, owner, [&value](int v) { value = v; });
    return s;
}

inline QLineEdit *boundLine(QObject *owner, const QString &name, QString &value)
{
    auto *e = new QLineEdit(value);
    e->setObjectName(name);
    QObject::connect(e, &QLineEdit::textChanged, owner, [&value](const QString &t) { value = t; });
    return e;
}

} // namespace mervok::console::economycontrols
