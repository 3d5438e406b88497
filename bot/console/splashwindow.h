#pragma once
// The window shown while the bot starts: the stage text over a progress bar.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace mervok::console {

class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

    QString stageText() const;
    int progress() const;

public slots:
    // Repaints at once: start-up runs on this thread and would otherwise hide every stage.
    void setStage(const QString &text, int progress);
    void setProgress(int progress);

private:
    QLabel *m_stage;
    QProgressBar *m_bar;
};

} // namespace mervok::console
