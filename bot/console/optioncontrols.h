#pragma once
// The small controls option pages are made of: each edits one option in place.

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace mervok::console::optioncontrols {

inline QCheckBox *check(const QString &name, const QString &text, bool &option, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(option);
    QObject::connect(box, &QCheckBox::toggled, parent, [&option](bool on) { option = on; });
    return box;
}

inline QSpinBox *spin(const QString &name, int low, int high, int &option, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(option);
    QObject::connect(box, &QSpinBox::valueChanged, parent, [&option](int v) { option = v; });
    return box;
}

inline QLineEdit *edit(const QString &name, QString &option, QWidget *parent)
{
    auto *line = new QLineEdit(option, parent);
    line->setObjectName(name);
    QObject::connect(line, &QLineEdit::textEdited, parent, [&option](const QString &text) { option = text; });
    return line;
}

// The page's groups in a scrolling column.
inline QVBoxLayout *scrolled(QWidget *page, QWidget **inner)
{
    *inner = new QWidget;
    auto *column = new QVBoxLayout(*inner);
    auto *scroll = new QScrollArea;
    scroll->setWidget(*inner);
    scroll->setWidgetResizable(true);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return column;
}

} // namespace mervok::console::optioncontrols
