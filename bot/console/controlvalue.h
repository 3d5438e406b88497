#pragma once
// Reads and writes the value of the editing controls the bindings use (check and radio buttons,
// line edits, spin boxes, memos, combo boxes) and reports the operator's edits of them.

#include <functional>

#include <QVariant>

class QObject;
class QWidget;

namespace mervok::console {

class ControlValue
{
public:
    // A bool for check and radio buttons, an int for spin boxes and combo boxes (the chosen index),
    // text for line edits and memos (memo lines joined by CR LF, the way Memo columns keep them).
    static QVariant read(const QWidget *control);
    // Sets the control without reporting an edit.
    static void write(QWidget *control, const QVariant &value);
    // Calls edited after each change the operator makes (not after write()).
    static void onEdited(QWidget *control, QObject *context, const std::function<void()> &edited);
};

} // namespace mervok::console
