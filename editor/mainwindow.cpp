#include "editor/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStatusBar>

#include "editor/prompts.h"
#include "editor/scriptedit.h"
#include "script/scriptrun.h"
#include "script/textfiles.h"

namespace mervok::editor {

namespace {

const QString kNewScriptName = QStringLiteral("NewScript.chatscript");

} // namespace

MainWindow::MainWindow(const QString &dataFolder, Prompts *prompts, QWidget *parent)
    : QMainWindow(parent),
      m_dataFolder(QDir(dataFolder).absolutePath()),
      m_ownPrompts(prompts ? nullptr : std::make_unique<Prompts>()),
      m_prompts(prompts ? prompts : m_ownPrompts.get()),
      m_edit(new ScriptEdit(this)),
      m_report(new QListWidget(this)),
      m_reportDock(new QDockWidget(QStringLiteral(" Отчет"), this)),
      m_fileLabel(new QLabel(this)),
      m_linesLabel(new QLabel(this)),
      m_modifiedLabel(new QLabel(this))
{
    setCentralWidget(m_edit);
    resize(900, 620);

    m_reportDock->setObjectName(QStringLiteral("reportPanel"));
    m_reportDock->setFeatures(QDockWidget::DockWidgetClosable);
    m_reportDock->setAllowedAreas(Qt::BottomDockWidgetArea);
    m_reportDock->setWidget(m_report);
    addDockWidget(Qt::BottomDockWidgetArea, m_reportDock);
    m_reportDock->hide();
    m_report->setAlternatingRowColors(true);
    m_report->setUniformItemSizes(true);
    m_report->setMinimumHeight(110);
    connect(m_report, &QListWidget::itemDoubleClicked, this, &MainWindow::onReportDoubleClicked);

    m_fileLabel->setMinimumWidth(240);
    m_linesLabel->setMinimumWidth(110);
    m_modifiedLabel->setMinimumWidth(90);
    statusBar()->addWidget(m_fileLabel, 1);
    statusBar()->addPermanentWidget(m_linesLabel);
    statusBar()->addPermanentWidget(m_modifiedLabel);

    connect(m_edit, &QsciScintilla::textChanged, this, [this] {
        if (!m_loading)
            m_modified = true;
        updateStatus();
    });

    m_runner.onSend = [this](quint32 uin, const QString &text, int line) { onSend(uin, text, line); };
    m_runner.onError = [this](const script::StatementResult &result) { onError(result); };

    buildMenus();
    updateStatus();
}

MainWindow::~MainWindow() = default;

QAction *MainWindow::addAction(QMenu *menu, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setShortcut(shortcut);
    return action;
}

void MainWindow::buildMenus()
{
    QMenu *scriptMenu = menuBar()->addMenu(QStringLiteral("Скрипт"));
    connect(addAction(scriptMenu, QStringLiteral("Создать"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &MainWindow::newScript);
    connect(addAction(scriptMenu, QStringLiteral("Открыть..."), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &MainWindow::openScript);
    connect(addAction(scriptMenu, QStringLiteral("Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &MainWindow::saveScript);
    connect(addAction(scriptMenu, QStringLiteral("Сохранить как...")), &QAction::triggered, this,
            &MainWindow::saveScriptAs);
    scriptMenu->addSeparator();
    connect(addAction(scriptMenu, QStringLiteral("Запустить проверку"), QKeySequence(Qt::Key_F9)),
            &QAction::triggered, this, &MainWindow::runTest);
    m_stepAction = addAction(scriptMenu, QStringLiteral("Шаг вперед"), QKeySequence(Qt::Key_F8));
    connect(m_stepAction, &QAction::triggered, this, &MainWindow::stepTest);
    m_stopAction = addAction(scriptMenu, QStringLiteral("Остановить"), QKeySequence(Qt::Key_F10));
    connect(m_stopAction, &QAction::triggered, this, &MainWindow::stopTest);
    m_stepAction->setEnabled(false);
    m_stopAction->setEnabled(false);
    scriptMenu->addSeparator();
    connect(addAction(scriptMenu, QStringLiteral("Закрыть редактор")), &QAction::triggered, this, &QWidget::close);

    QMenu *editMenu = menuBar()->addMenu(QStringLiteral("Правка"));
    QAction *undo = addAction(editMenu, QStringLiteral("Отменить"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo, &QAction::triggered, m_edit, &QsciScintilla::undo);
    connect(addAction(editMenu, QStringLiteral("Вернуть"), QKeySequence(Qt::CTRL | Qt::Key_R)), &QAction::triggered,
            m_edit, &QsciScintilla::redo);
    editMenu->addSeparator();
    QAction *cut = addAction(editMenu, QStringLiteral("Вырезать"), QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(cut, &QAction::triggered, m_edit, &QsciScintilla::cut);
    QAction *copy = addAction(editMenu, QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy, &QAction::triggered, m_edit, &QsciScintilla::copy);
    QAction *paste = addAction(editMenu, QStringLiteral("Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(paste, &QAction::triggered, m_edit, &QsciScintilla::paste);
    QAction *remove = addAction(editMenu, QStringLiteral("Удалить"), QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(remove, &QAction::triggered, m_edit, &QsciScintilla::removeSelectedText);
    editMenu->addSeparator();
    connect(addAction(editMenu, QStringLiteral("Выделить все"), QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, m_edit, [this] { m_edit->selectAll(); });
    connect(addAction(editMenu, QStringLiteral("Очистить")), &QAction::triggered, m_edit, &QsciScintilla::clear);
    editMenu->addSeparator();
    QAction *comment = addAction(editMenu, QStringLiteral("Закомментировать"));
    connect(comment, &QAction::triggered, m_edit, &ScriptEdit::toggleComment);

    auto *contextMenu = new QMenu(this);
    contextMenu->addAction(undo);
    contextMenu->addSeparator();
    contextMenu->addActions({cut, copy, paste, remove});
    contextMenu->addSeparator();
    contextMenu->addAction(comment);
    m_edit->setContextMenu(contextMenu);

    QMenu *viewMenu = menuBar()->addMenu(QStringLiteral("Вид"));
    QAction *statusBarAction = addAction(viewMenu, QStringLiteral("Строка состояния"));
    statusBarAction->setCheckable(true);
    statusBarAction->setChecked(true);
    connect(statusBarAction, &QAction::toggled, statusBar(), &QWidget::setVisible);
    QAction *panelAction = m_reportDock->toggleViewAction();
    panelAction->setText(QStringLiteral("Панель отчета"));
    viewMenu->addAction(panelAction);
    m_onlyErrorsAction = addAction(viewMenu, QStringLiteral("В сообщениях выводить только ошибки"));
    m_onlyErrorsAction->setCheckable(true);

    QMenu *commandMenu = menuBar()->addMenu(QStringLiteral("Команды"));
    const QStringList commands = {
        QStringLiteral("LoadFile - Открыть файл"),       QStringLiteral("SaveFile - Сохранить файл"),
        QStringLiteral("CreateFile - Создать текстовый файл"), QStringLiteral("DeleteFile - Удалить файл"),
        QStringLiteral("Send - Отправка сообщения"),     QStringLiteral("Reply - Ответное сообщение"),
        QStringLiteral("AddLine - Добавить строку в файл"), QStringLiteral("EditLine - Изменить строку файла"),
        QStringLiteral("DelLine - Удалить строку файла"), QStringLiteral("Line - Выбрать строку в файле")};
    for (const QString &caption : commands) {
        const QString name = caption.left(caption.indexOf(QStringLiteral(" -")));
        const bool selector = name == u"Line";
        connect(addAction(commandMenu, caption), &QAction::triggered, m_edit, [this, name, selector] {
            m_edit->insertCommand(name, selector ? QStringLiteral("[") : QStringLiteral("("),
                                  selector ? QStringLiteral("]") : QStringLiteral(")"));
            m_edit->setFocus();
        });
    }

    QMenu *variableMenu = menuBar()->addMenu(QStringLiteral("Переменные"));
    const QStringList variables = {
        QStringLiteral("UIN - UIN отправителя"),         QStringLiteral("MESSAGE - Входящее сообщение"),
        QStringLiteral("ID - ID отправителя"),           QStringLiteral("NICK - Ник отправителя"),
        QStringLiteral("FILE - Содержимое файла"),       QStringLiteral("RANDOM - Случайная строка файла"),
        QStringLiteral("DATE - Текущая дата"),           QStringLiteral("TIME - Текущее время")};
    for (const QString &caption : variables) {
        const QString name = caption.left(caption.indexOf(QStringLiteral(" -")));
        connect(addAction(variableMenu, caption), &QAction::triggered, m_edit, [this, name] {
            m_edit->insertWord(name);
            m_edit->setFocus();
        });
    }

    QMenu *helpMenu = menuBar()->addMenu(QStringLiteral("Помощь"));
    connect(addAction(helpMenu, QStringLiteral("О программе")), &QAction::triggered, this, [this] {
        m_prompts->message(this, QMessageBox::Information,
                           QStringLiteral("Quillon 1.0\nРедактор скриптов чата: написание и проверка скриптов "
                                          "без отправки сообщений."));
    });
}

QAction *MainWindow::action(const QString &caption) const
{
    const auto actions = findChildren<QAction *>();
    for (QAction *candidate : actions)
        if (candidate->text() == caption)
            return candidate;
    return nullptr;
}

QString MainWindow::statusText(int field) const
{
    const QLabel *labels[] = {m_fileLabel, m_linesLabel, m_modifiedLabel};
    return field >= 0 && field < 3 ? labels[field]->text() : QString();
}

QString MainWindow::newScriptPath() const
{
    return m_dataFolder + QStringLiteral("/Scripts/") + kNewScriptName;
}

void MainWindow::start(const QString &argument)
{
    if (!argument.isEmpty() && QFileInfo(argument).isFile() && openFile(argument))
        return;
    newScript();
}

void MainWindow::newScript()
{
    if (!maybeSave())
        return;
    stopTest();
    QDir().mkpath(QFileInfo(newScriptPath()).path());
    m_loading = true;
    m_edit->clear();
    m_loading = false;
    m_edit->clearBreakpoints();
    m_edit->clearErrorMarks();
    writeText(newScriptPath());
    setCurrentFile(newScriptPath());
}

void MainWindow::openScript()
{
    if (!maybeSave())
        return;
    const QString path = m_prompts->openFileName(this, QFileInfo(m_currentFile).path());
    if (!path.isEmpty())
        openFile(path);
}

bool MainWindow::openFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompts->message(this, QMessageBox::Critical, file.errorString());
        return false;
    }
    const QString text = script::splitLines(script::decodeText(file.readAll())).join(u'\n');
    stopTest();
    m_loading = true;
    m_edit->setText(text);
    m_loading = false;
    m_edit->clearBreakpoints();
    m_edit->clearErrorMarks();
    m_edit->setCursorPosition(0, 0);
    setCurrentFile(QFileInfo(path).absoluteFilePath());
    return true;
}

void MainWindow::saveScript()
{
    if (QFileInfo(m_currentFile).fileName() == kNewScriptName) {
        saveScriptAs();
        return;
    }
    if (writeText(m_currentFile)) {
        m_modified = false;
        updateStatus();
    }
}

void MainWindow::saveScriptAs()
{
    QString path = m_prompts->saveFileName(this, m_currentFile);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".chatscript");
    saveTo(path);
}

bool MainWindow::saveTo(const QString &path)
{
    if (!writeText(path))
        return false;
    setCurrentFile(QFileInfo(path).absoluteFilePath());
    return true;
}

bool MainWindow::writeText(const QString &path)
{
    QSaveFile file(path);
    const QByteArray bytes = m_edit->text().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_prompts->message(this, QMessageBox::Critical, file.errorString());
        return false;
    }
    return true;
}

bool MainWindow::maybeSave()
{
    if (!m_modified)
        return true;
    switch (m_prompts->askToSave(this, QFileInfo(m_currentFile).fileName())) {
    case QMessageBox::Save:
        saveScript();
        return !m_modified;
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::setCurrentFile(const QString &path)
{
    m_currentFile = path;
    m_modified = false;
    setWindowTitle(QStringLiteral("Quillon 1.0 - ") + QFileInfo(path).fileName());
    updateStatus();
}

void MainWindow::updateStatus()
{
    m_fileLabel->setText(QFileInfo(m_currentFile).fileName());
    m_linesLabel->setText(QStringLiteral("Строк: %1").arg(m_edit->lines()));
    m_modifiedLabel->setText(m_modified ? QStringLiteral("Изменен") : QString());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (maybeSave()) {
        stopTest();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::runTest()
{
    if (m_state == TestState::Running)
        return;
    if (!QFileInfo(m_currentFile).isFile()) {
        m_prompts->message(this, QMessageBox::Information, QStringLiteral("Перед проверкой необходимо сохранить скрипт."));
        return;
    }
    m_edit->clearErrorMarks();
    m_errorCount = 0;
    if (m_state == TestState::Idle) {
        script::RunResult failure;
        m_run = script::ScriptRun::open(m_currentFile, {EditorRunner::kTestUin, EditorRunner::kTestMessage}, m_runner,
                                        script::DataFolder::ofScripts(m_dataFolder), {}, &failure);
        if (!m_run) {
            m_prompts->message(this, QMessageBox::Warning, failure.text);
            return;
        }
        if (m_run->lineCount() == 0) {
            m_run.reset();
            return;
        }
    }
    if (!m_reportDock->isVisible()) {
        m_reportDock->show();
        resizeDocks({m_reportDock}, {height() / 4}, Qt::Vertical);
    }
    m_stopAction->setEnabled(true);
    m_stepAction->setEnabled(false);
    m_report->clear();
    m_state = TestState::Running;

    while (!m_run->atEnd()) {
        const script::StatementResult result = m_run->step();
        m_edit->setActiveLine(result.lineNumber - 1);
        if (!m_run->atEnd() && m_edit->hasBreakpoint(result.lineNumber - 1)) {
            m_state = TestState::Paused;
            m_stepAction->setEnabled(true);
            showResult(m_run->lastResult());
            return;
        }
    }
    const script::RunResult result = m_run->result();
    endTest();
    // A failed statement ends the test without a word; the report shows how far it got.
    if (result.status == script::RunResult::Status::Completed)
        showResult(result.text);
}

void MainWindow::stepTest()
{
    if (m_state != TestState::Paused || !m_run)
        return;
    if (m_run->atEnd()) {
        stopTest();
        return;
    }
    const script::StatementResult result = m_run->step();
    m_edit->setActiveLine(result.lineNumber - 1);
    if (m_run->atEnd() && m_run->result().status != script::RunResult::Status::Completed) {
        endTest();
        return;
    }
    // Errors have had their own message already.
    if (!result.isProblem() && !result.text.isEmpty() && !m_onlyErrorsAction->isChecked())
        m_prompts->message(this, QMessageBox::Information, result.text);
}

void MainWindow::stopTest()
{
    endTest();
}

void MainWindow::endTest()
{
    m_run.reset();
    m_state = TestState::Idle;
    m_stepAction->setEnabled(false);
    m_stopAction->setEnabled(false);
    m_edit->setActiveLine(-1);
}

void MainWindow::showResult(const QString &result)
{
    if (m_errorCount == 0 && !result.isEmpty())
        m_prompts->message(this, QMessageBox::Information, QStringLiteral("Результат: ") + result);
}

void MainWindow::onSend(quint32 uin, const QString &text, int lineNumber)
{
    m_report->addItem(QStringLiteral("Строка [%1] Отправка сообщения \"%2\" на %3")
                         .arg(QString::number(lineNumber), text, QString::number(uin)));
    m_report->scrollToBottom();
}

void MainWindow::onError(const script::StatementResult &result)
{
    m_edit->markError(result.lineNumber - 1, result.markStart, result.markLength);
    auto *item = new QListWidgetItem(QStringLiteral("Строка [%1] ").arg(result.lineNumber) + result.text, m_report);
    item->setForeground(result.kind == script::StatementResult::Kind::Error ? QColor(0xB0, 0x00, 0x00)
                                                                             : QColor(0x90, 0x60, 0x00));
    m_report->scrollToBottom();
    ++m_errorCount;
    m_prompts->message(this,
                       result.kind == script::StatementResult::Kind::Error ? QMessageBox::Critical
                                                                            : QMessageBox::Warning,
                       result.text);
}

void MainWindow::onReportDoubleClicked(QListWidgetItem *item)
{
    static const QRegularExpression lineNumber(QStringLiteral("\\[(\\d+)\\]"));
    const QRegularExpressionMatch match = lineNumber.match(item->text());
    if (!match.hasMatch())
        return;
    const int line = match.captured(1).toInt() - 1;
    if (line < 0 || line >= m_edit->lines())
        return;
    m_edit->setCursorPosition(line, 0);
    m_edit->ensureLineVisible(line);
    m_edit->setFocus();
}

} // namespace mervok::editor
