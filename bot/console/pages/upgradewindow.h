#pragma once
// The window of a database upgrade ("Обновление базы данных"): the table line, the column line
// and a progress bar, on top of the other windows and centred on the screen. It follows the
// start-up's upgrade of an older file, and the database page's upgrade of one table.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace mervok::engine {
class Engine;
}

namespace mervok::console {

class UpgradeWindow : public QDialog
{
    Q_OBJECT
public:
    explicit UpgradeWindow(QWidget *parent = nullptr);

    // Shown from the first change of the engine's start-up upgrade; closed when it succeeded, left
    // on the screen with its last lines when a table could not be upgraded.
    void follow(engine::Engine &engine);

    QString tableLine() const;
    QString columnLine() const;
    int position() const;
    int maximum() const;

public slots:
    // Each change is painted at once: the upgrade runs on this thread and would hide every step.
    void showState(const QString &tableLine, const QString &columnLine, int position, int maximum);
    void setTableLine(const QString &text);
    void setColumnLine(const QString &text);
    void setProgress(int position, int maximum);
    // Centred on the screen, on top, painted.
    void showCentred();

private:
    QLabel *m_table;
    QLabel *m_column;
    QProgressBar *m_bar;
};

} // namespace mervok::console
