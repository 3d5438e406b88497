#include "formpage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "bot/store/table.h"
#include "pagecontext.h"

namespace mervok::console {

FormPage::FormPage(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(10);
}

QGroupBox *FormPage::group(const QString &title)
{
    auto *box = new QGroupBox(title);
    m_form = new QFormLayout(box);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    m_form->setHorizontalSpacing(14);
    m_form->setVerticalSpacing(7);
    m_column->addWidget(box);
    return box;
}

void FormPage::note(const QString &text)
{
    if (!m_form)
        group(QString());
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setProperty("role", QStringLiteral("note"));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Disabled, QPalette::WindowText));
    label->setPalette(p);
    m_form->addRow(label);
}

void FormPage::row(const QString &label, QWidget *field)
{
    if (!m_form)
        group(QString());
    m_form->addRow(label, field);
}

void FormPage::row(QWidget *field)
{
    if (!m_form)
        group(QString());
    m_form->addRow(field);
}

QWidget *FormPage::profileField(const QString &column, const QString &text, const QString &objectName)
{
    return columnField(true, column, text, objectName);
}

QWidget *FormPage::commandField(const QString &column, const QString &text, const QString &objectName)
{
    return columnField(false, column, text, objectName);
}

QWidget *FormPage::columnField(bool profile, const QString &column, const QString &text, const QString &objectName)
{
    store::Table *t = m_context.table(profile ? QStringLiteral("Settings") : QStringLiteral("Commands"));
    store::ColumnType type = store::ColumnType::Text;
    if (t && t->isOpen()) {
        const QString real = t->columnName(column);
        for (const auto &c : t->columns())
            if (c.name == real)
                type = c.type;
    }
    QWidget *control = nullptr;
    switch (type) {
    case store::ColumnType::YesNo: {
        auto *check = new QCheckBox(text);
        control = check;
        row(check);
        break;
    }
    case store::ColumnType::Integer:
    case store::ColumnType::AutoNumber:
        if (column.contains(QLatin1String("UIN"), Qt::CaseInsensitive)) {
            // UINs outgrow a spin box; a digits-only line is what the operator types them into.
            auto *line = new QLineEdit;
            line->setValidator(new QIntValidator(0, 2147483647, line));
            line->setMaximumWidth(160);
            control = line;
        } else {
            auto *spin = new QSpinBox;
            spin->setRange(-2147483647, 2147483647);
            spin->setMaximumWidth(120);
            control = spin;
        }
        row(text, control);
        break;
    case store::ColumnType::Memo: {
        auto *memo = new QPlainTextEdit;
        memo->setTabChangesFocus(true);
        memo->setMinimumHeight(90);
        control = memo;
        row(text, memo);
        break;
    }
    default:
        control = new QLineEdit;
        row(text, control);
        break;
    }
    control->setObjectName(objectName.isEmpty() ? (profile ? QStringLiteral("db") : QStringLiteral("cmd")) + column
                                                : objectName);
    control->setProperty("boundColumn", column);
    if (profile)
        m_context.bindProfile(control, column);
    else
        m_context.bindCommand(control, column);
    return control;
}

QCheckBox *FormPage::optionCheck(const QString &section, const QString &key, const QString &text,
                                 const QString &objectName)
{
    auto *check = new QCheckBox(text);
    check->setObjectName(objectName);
    row(check);
    m_context.bindOption(check, section, key);
    return check;
}

QSpinBox *FormPage::optionNumber(const QString &section, const QString &key, const QString &text,
                                 const QString &objectName, int minimum, int maximum)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(objectName);
    spin->setRange(minimum, maximum);
    spin->setMaximumWidth(120);
    row(text, spin);
    m_context.bindOption(spin, section, key);
    return spin;
}

QLineEdit *FormPage::optionText(const QString &section, const QString &key, const QString &text,
                                const QString &objectName)
{
    auto *line = new QLineEdit;
    line->setObjectName(objectName);
    row(text, line);
    m_context.bindOption(line, section, key);
    return line;
}

QRadioButton *FormPage::optionRadio(const QString &section, const QString &key, const QString &text,
                                   const QString &objectName)
{
    auto *radio = new QRadioButton(text);
    radio->setObjectName(objectName);
    row(radio);
    m_context.bindOption(radio, section, key);
    return radio;
}

QCheckBox *FormPage::runtimeCheck(bool &option, const QString &text, const QString &objectName)
{
    auto *check = new QCheckBox(text);
    check->setObjectName(objectName);
    check->setChecked(option);
    connect(check, &QCheckBox::toggled, this, [&option](bool on) { option = on; });
    row(check);
    return check;
}

void FormPage::block(QWidget *widget, int stretch)
{
    m_column->addWidget(widget, stretch);
    m_form = nullptr;
}

void FormPage::finish()
{
    m_column->addStretch(1);
}

} // namespace mervok::console
