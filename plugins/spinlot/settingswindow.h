#pragma once
// The game's settings window: edits the word list file matwords.txt (the replacement text on
// its first line, then one word per line).

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace mervok::spinlot {

class SettingsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWindow(QString wordsPath, QWidget *parent = nullptr);

    // Fills the window from the file; called each time the window is opened.
    void load();
    bool save();

private:
    QString m_wordsPath;
    QPlainTextEdit *m_words = nullptr;
    QLineEdit *m_replacement = nullptr;
};

} // namespace mervok::spinlot
