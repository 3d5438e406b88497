#pragma once
// The window "Обновление программы": the current and the available version with the version
// history, then the download of the update program with its progress bar and cancel.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace mervok::update {
class UpdateChecker;
class UpdateInstaller;
} // namespace mervok::update

namespace mervok::console {

class Prompter;

class UpdateWindow : public QDialog
{
    Q_OBJECT
public:
    UpdateWindow(update::UpdateChecker &checker, update::UpdateInstaller &installer, Prompter &prompter,
                 QWidget *parent = nullptr);

    // Fetches the version history; called when the window opens.
    void loadHistory();
    // "Загрузить новую версию".
    void startDownload();
    // "Отменить загрузку": cancels it and closes the window.
    void cancelDownload();

    QStackedWidget *pages() const { return m_pages; }
    QLabel *caption() const { return m_caption; }
    QLabel *status() const { return m_status; }
    QProgressBar *progress() const { return m_progress; }
    QPlainTextEdit *history() const { return m_history; }
    QLabel *availableVersion() const { return m_available; }

signals:
    // The update program is verified and started: the program must end.
    void closeProgramRequested();

private:
    void onFailed();
    void onNotRun(const QString &message);
    void onReady();

    update::UpdateChecker &m_checker;
    update::UpdateInstaller &m_installer;
    Prompter &m_prompter;
    QStackedWidget *m_pages;
    QLabel *m_caption;
    QLabel *m_available;
    QPlainTextEdit *m_history;
    QProgressBar *m_progress;
    QLabel *m_status;
    QPushButton *m_cancelDownload;
};

} // namespace mervok::console
