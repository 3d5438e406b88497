#pragma once
// A row of smiley buttons drawn from the console's picture list; a click hands on the smiley's code
// so the owner can insert it at the cursor of its text box.

#include <QStringList>
#include <QWidget>

namespace mervok::console {

class SmileyPanel : public QWidget
{
    Q_OBJECT
public:
    // The smileys of the test window (every code the console draws).
    static const QStringList &testWindowCodes();
    // The buttons of the message window, in their order.
    static const QStringList &messageWindowCodes();
    // The picture of a code, -1 for a code the console has no picture for.
    static int pictureOf(const QString &code);

    explicit SmileyPanel(const QStringList &codes, QWidget *parent = nullptr);

signals:
    void codeChosen(const QString &code);
};

} // namespace mervok::console
