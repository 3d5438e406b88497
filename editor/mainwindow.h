#pragma once
// quillon's window: edits one chat-script file and runs it as a test that sends nothing,
// with breakpoints, stepping and a report of every would-be message and error.

#include <memory>

#include <QMainWindow>

#include "editor/editorrunner.h"

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QDockWidget;

namespace mervok::script {
class ScriptRun;
}

namespace mervok::editor {

class Prompts;
class ScriptEdit;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum class TestState { Idle, Running, Paused };

    // dataFolder holds Scripts/ and the files that test runs read and write. Without prompts
    // the ordinary message boxes and file dialogs are used.
    explicit MainWindow(const QString &dataFolder, Prompts *prompts = nullptr, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The file named on the command line when it exists, otherwise a new script.
    void start(const QString &argument);

    bool openFile(const QString &path);
    bool saveTo(const QString &path);

    QString currentFile() const { return m_currentFile; }
    QString newScriptPath() const;
    ScriptEdit *editor() const { return m_edit; }
    QListWidget *report() const { return m_report; }
    QDockWidget *reportPanel() const { return m_reportDock; }
    TestState testState() const { return m_state; }
    int errorCount() const { return m_errorCount; }
    // The menu entry with this caption, for tests and the screenshots.
    QAction *action(const QString &caption) const;
    QString statusText(int field) const;

public slots:
    void newScript();
    void openScript();
    void saveScript();
    void saveScriptAs();
    void runTest();
    void stepTest();
    void stopTest();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    QAction *addAction(QMenu *menu, const QString &caption, const QKeySequence &shortcut = {});
    bool writeText(const QString &path);
    bool maybeSave();
    void setCurrentFile(const QString &path);
    void updateStatus();
    void endTest();
    void showResult(const QString &result);
    void onReportDoubleClicked(QListWidgetItem *item);
    void onSend(quint32 uin, const QString &text, int lineNumber);
    void onError(const script::StatementResult &result);

    QString m_dataFolder;
    std::unique_ptr<Prompts> m_ownPrompts;
    Prompts *m_prompts;
    ScriptEdit *m_edit;
    QListWidget *m_report;
    QDockWidget *m_reportDock;
    QLabel *m_fileLabel;
    QLabel *m_linesLabel;
    QLabel *m_modifiedLabel;
    QAction *m_stepAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_onlyErrorsAction = nullptr;

    QString m_currentFile;
    bool m_modified = false;
    bool m_loading = false;

    EditorRunner m_runner;
    std::unique_ptr<script::ScriptRun> m_run;
    TestState m_state = TestState::Idle;
    int m_errorCount = 0;
};

} // namespace mervok::editor
