#include "controlvalue.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace mervok::console {

QVariant ControlValue::read(const QWidget *control)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(control))
        return b->isChecked();
    if (auto *s = qobject_cast<const QSpinBox *>(control))
        return s->value();
    if (auto *c = qobject_cast<const QComboBox *>(control))
        return c->isEditable() ? QVariant(c->currentText()) : QVariant(c->currentIndex());
    if (auto *e = qobject_cast<const QLineEdit *>(control))
        return e->text();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(control))
        return m->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return {};
}

void ControlValue::write(QWidget *control, const QVariant &value)
{
    const QSignalBlocker block(control);
    if (auto *b = qobject_cast<QAbstractButton *>(control)) {
        const QString t = value.toString().trimmed().toLower();
        b->setChecked(value.typeId() == QMetaType::Bool ? value.toBool()
                                                         : (t == QLatin1String("1") || t == QLatin1String("true")));
    } else if (auto *s = qobject_cast<QSpinBox *>(control)) {
        s->setValue(value.toInt());
    } else if (auto *c = qobject_cast<QComboBox *>(control)) {
        if (c->isEditable())
            c->setCurrentText(value.toString());
        else
            c->setCurrentIndex(value.isValid() ? value.toInt() : -1);
    } else if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->setText(value.toString());
        e->setCursorPosition(0);
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(control)) {
        QString text = value.toString();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m->setPlainText(text);
    }
}

void ControlValue::onEdited(QWidget *control, QObject *context, const std::function<void()> &edited)
{
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        QObject::connect(b, &QAbstractButton::toggled, context, [edited](bool) { edited(); });
    else if (auto *s = qobject_cast<QSpinBox *>(control))
        QObject::connect(s, &QSpinBox::valueChanged, context, [edited](int) { edited(); });
    else if (auto *c = qobject_cast<QComboBox *>(control)) {
        if (c->isEditable())
            QObject::connect(c, &QComboBox::currentTextChanged, context, [edited](const QString &) { edited(); });
        else
            QObject::connect(c, &QComboBox::currentIndexChanged, context, [edited](int) { edited(); });
    } else if (auto *e = qobject_cast<QLineEdit *>(control))
        QObject::connect(e, &QLineEdit::textEdited, context, [edited](const QString &) { edited(); });
    else if (auto *m = qobject_cast<QPlainTextEdit *>(control))
        QObject::connect(m, &QPlainTextEdit::textChanged, context, [edited] { edited(); });
}

} // namespace mervok::console
