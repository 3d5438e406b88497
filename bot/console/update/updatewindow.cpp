#include "updatewindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "bot/console/prompter.h"
#include "bot/update/programversion.h"
#include "bot/update/updatechecker.h"
#include "bot/update/updateinstaller.h"

namespace mervok::console {

namespace {

QPushButton *button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

} // namespace

UpdateWindow::UpdateWindow(update::UpdateChecker &checker, update::UpdateInstaller &installer, Prompter &prompter,
                           QWidget *parent)
    : QDialog(parent)
    , m_checker(checker)
    , m_installer(installer)
    , m_prompter(prompter)
    , m_pages(new QStackedWidget)
    , m_caption(new QLabel(QStringLiteral("  Доступна новая версия")))
    , m_available(new QLabel(checker.newVersionName()))
    , m_history(new QPlainTextEdit)
    , m_progress(new QProgressBar)
    , m_status(new QLabel)
    , m_cancelDownload(button(QStringLiteral("btCancelDownload"), QStringLiteral("Отменить загрузку")))
{
    setObjectName(QStringLiteral("UpdateF"));
    setWindowTitle(QStringLiteral("Обновление программы"));
    setModal(true);
    resize(460, 380);

    auto *layout = new QVBoxLayout(this);
    m_caption->setObjectName(QStringLiteral("lbPanelCaption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_caption->setAutoFillBackground(true);
    m_caption->setBackgroundRole(QPalette::Midlight);
    m_caption->setMinimumHeight(26);
    layout->addWidget(m_caption);
    layout->addWidget(m_pages, 1);

    // "Начало"
    auto *start = new QWidget;
    start->setObjectName(QStringLiteral("tsStart"));
    auto *startLayout = new QVBoxLayout(start);
    auto *versions = new QFormLayout;
    auto *current = new QLabel(update::ProgramVersion::displayText());
    current->setObjectName(QStringLiteral("lbCurrentVersion"));
    m_available->setObjectName(QStringLiteral("lbAvailableVersion"));
    m_available->setTextFormat(Qt::PlainText);
    versions->addRow(QStringLiteral("Текущая версия:"), current);
    versions->addRow(QStringLiteral("Доступная версия:"), m_available);
    startLayout->addLayout(versions);
    m_history->setObjectName(QStringLiteral("mmHistory"));
    m_history->setReadOnly(true);
    startLayout->addWidget(m_history, 1);
    auto *warning = new QLabel(QStringLiteral("После окончания загрузки новой версии, программа будет закрыта!"));
    warning->setObjectName(QStringLiteral("lbCloseWarning"));
    warning->setWordWrap(true);
    startLayout->addWidget(warning);
    auto *startButtons = new QHBoxLayout;
    startButtons->addStretch(1);
    QPushButton *download = button(QStringLiteral("btDownload"), QStringLiteral("Загрузить новую версию"));
    QPushButton *cancel = button(QStringLiteral("btCancel"), QStringLiteral("Отмена"));
    startButtons->addWidget(download);
    startButtons->addWidget(cancel);
    startLayout->addLayout(startButtons);
    m_pages->addWidget(start);

    // "Обновление"
    auto *progressPage = new QWidget;
    progressPage->setObjectName(QStringLiteral("tsUpdate"));
    auto *progressLayout = new QVBoxLayout(progressPage);
    progressLayout->addStretch(1);
    m_status->setObjectName(QStringLiteral("lbStatus"));
    progressLayout->addWidget(m_status);
    m_progress->setObjectName(QStringLiteral("pbDownload"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    progressLayout->addWidget(m_progress);
    progressLayout->addStretch(1);
    auto *progressButtons = new QHBoxLayout;
    progressButtons->addStretch(1);
    progressButtons->addWidget(m_cancelDownload);
    progressLayout->addLayout(progressButtons);
    m_pages->addWidget(progressPage);

    connect(download, &QPushButton::clicked, this, &UpdateWindow::startDownload);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancelDownload, &QPushButton::clicked, this, &UpdateWindow::cancelDownload);
    connect(&m_checker, &update::UpdateChecker::historyReady, this, [this](const QString &text) {
        m_history->setPlainText(text);
    });
    connect(&m_checker, &update::UpdateChecker::historyFailed, this, [this] {
        m_history->setPlainText(update::UpdateChecker::historyFailedText());
    });
    connect(&m_installer, &update::UpdateInstaller::progress, this, [this](qint64 received, qint64 total) {
        // Kilobytes keep the bar within an int for any file the bound allows.
        const int max = total > 0 ? int(total / 1024) + 1 : 0;
        m_progress->setRange(0, max);
        if (max > 0)
            m_progress->setValue(int(received / 1024));
    });
    connect(&m_installer, &update::UpdateInstaller::failed, this, &UpdateWindow::onFailed);
    connect(&m_installer, &update::UpdateInstaller::notRun, this, &UpdateWindow::onNotRun);
    connect(&m_installer, &update::UpdateInstaller::readyToClose, this, &UpdateWindow::onReady);
}

void UpdateWindow::loadHistory()
{
    m_history->clear();
    m_checker.fetchHistory();
}

void UpdateWindow::startDownload()
{
    m_pages->setCurrentIndex(1);
    m_caption->setText(QStringLiteral("  Процесс обновления"));
    m_status->setText(QStringLiteral("Загрузка последней версии..."));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_cancelDownload->setEnabled(true);
    m_installer.start(m_checker.updateProgramUrl());
}

void UpdateWindow::cancelDownload()
{
    // The cancel reports a failure; the window is closing, so it need not show it.
    disconnect(&m_installer, &update::UpdateInstaller::failed, this, &UpdateWindow::onFailed);
    m_installer.cancel();
    connect(&m_installer, &update::UpdateInstaller::failed, this, &UpdateWindow::onFailed);
    reject();
}

void UpdateWindow::onFailed()
{
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_status->setText(QStringLiteral("Не удалось загрузить обновление"));
    m_caption->setText(QStringLiteral("  Ошибка"));
    m_cancelDownload->setText(QStringLiteral("Закрыть"));
}

void UpdateWindow::onNotRun(const QString &message)
{
    m_status->setText(QStringLiteral("Обновление загружено, но не запущено"));
    m_caption->setText(QStringLiteral("  Ошибка"));
    m_cancelDownload->setText(QStringLiteral("Закрыть"));
    m_prompter.warn(this, windowTitle(), message);
}

void UpdateWindow::onReady()
{
    m_status->setText(QStringLiteral("Закрытие программы..."));
    m_cancelDownload->setEnabled(false);
    m_prompter.inform(this, QStringLiteral("Загрузка обновления завершена, программа будет закрыта."));
    accept();
    emit closeProgramRequested();
}

} // namespace mervok::console
