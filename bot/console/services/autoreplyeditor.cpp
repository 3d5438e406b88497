#include "autoreplyeditor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "../prompter.h"
#include "bot/engine/engine.h"
#include "bot/services/autoreplyfile.h"
#include "bot/services/autoreplyservice.h"

namespace mervok::console {

namespace {

const QString kScriptWord = QStringLiteral("script ");

} // namespace

AutoReplyEditor::AutoReplyEditor(services::AutoReplyService &service, Prompter *prompter, QWidget *parent)
    : QDialog(parent), m_service(service), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TAutoReplyEditF"));
    setModal(true);
    auto *grid = new QGridLayout;
    m_command = new QLineEdit;
    m_command->setObjectName(QStringLiteral("eCommand"));
    grid->addWidget(new QLabel(QStringLiteral("Команда:")), 0, 0);
    grid->addWidget(m_command, 0, 1, 1, 3);

    m_answerChoice = new QRadioButton(QStringLiteral("Ответ:"));
    m_answerChoice->setObjectName(QStringLiteral("rbAnswer"));
    m_answer = new QLineEdit;
    m_answer->setObjectName(QStringLiteral("eAnswer"));
    m_answer->setMinimumWidth(360);
    grid->addWidget(m_answerChoice, 1, 0);
    grid->addWidget(m_answer, 1, 1, 1, 3);

    m_scriptChoice = new QRadioButton(QStringLiteral("Скрипт:"));
    m_scriptChoice->setObjectName(QStringLiteral("rbScript"));
    m_file = new QLineEdit;
    m_file->setObjectName(QStringLiteral("eFile"));
    m_file->setMaxLength(255);
    m_file->setPlaceholderText(QStringLiteral("Файл:"));
    m_browse = new QToolButton;
    m_browse->setText(QStringLiteral("…"));
    m_browse->setToolTip(QStringLiteral("Файл:"));
    m_editScript = new QToolButton;
    m_editScript->setObjectName(QStringLiteral("btnEditScript"));
    m_editScript->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_editScript->setToolTip(QStringLiteral("Изменить скрипт"));
    grid->addWidget(m_scriptChoice, 2, 0);
    grid->addWidget(m_file, 2, 1);
    grid->addWidget(m_browse, 2, 2);
    grid->addWidget(m_editScript, 2, 3);
    grid->setColumnStretch(1, 1);

    m_enabled = new QCheckBox(QStringLiteral("Команда включена"));
    m_enabled->setObjectName(QStringLiteral("chEnabled"));
    m_enabled->setChecked(true);
    m_inChatOnly = new QCheckBox(QStringLiteral("Только для авторизованных пользователей"));
    m_inChatOnly->setObjectName(QStringLiteral("chInChatOnly"));
    m_inChatOnly->setChecked(true);

    auto *buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QStringLiteral("Добавить"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_enabled);
    layout->addWidget(m_inChatOnly);
    layout->addWidget(buttons);

    m_answerChoice->setChecked(true);
    updateChoice();
    connect(m_answerChoice, &QRadioButton::toggled, this, &AutoReplyEditor::updateChoice);
    connect(m_ok, &QPushButton::clicked, this, &AutoReplyEditor::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_editScript, &QToolButton::clicked, this, &AutoReplyEditor::editScript);
    connect(m_browse, &QToolButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), m_service.engine().dataDir(),
                                                          QStringLiteral("Скрипты чата (*.chatscript)"));
        if (!path.isEmpty())
            m_file->setText(path);
    });
}

void AutoReplyEditor::updateChoice()
{
    const bool answer = m_answerChoice->isChecked();
    m_answer->setEnabled(answer);
    m_file->setEnabled(!answer);
    m_browse->setEnabled(!answer);
}

void AutoReplyEditor::fillFrom(const engine::AutoReply &entry)
{
    m_command->setText(entry.commandWords);
    if (entry.answer.startsWith(kScriptWord)) {
        m_scriptChoice->setChecked(true);
        m_file->setText(entry.answer.mid(kScriptWord.size()));
        m_answer->clear();
    } else {
        m_answerChoice->setChecked(true);
        m_answer->setText(entry.answer);
        m_file->clear();
    }
    m_enabled->setChecked(entry.enabled);
    m_inChatOnly->setChecked(entry.registeredOnly());
}

void AutoReplyEditor::showEvent(QShowEvent *event)
{
    applyMode();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void AutoReplyEditor::applyMode()
{
    if (ARMode == u"ADD") {
        setWindowTitle(QStringLiteral("Добавление команды"));
        m_ok->setText(QStringLiteral("Добавить"));
        m_command->clear();
        m_answer->clear();
        m_command->setFocus();
    } else {
        setWindowTitle(QStringLiteral("Редактирование команды"));
        m_ok->setText(QStringLiteral("Изменить"));
    }
}

bool AutoReplyEditor::confirm()
{
    if (m_command->text().isEmpty()) {
        if (m_prompter)
            m_prompter->warn(this, QString(), QStringLiteral("Не заполнены поля с текстом"));
        return false;
    }
    engine::AutoReply entry;
    entry.commandWords = m_command->text();
    entry.answer = m_answerChoice->isChecked() ? m_answer->text() : kScriptWord + m_file->text();
    // The file keeps the fields apart with "|": a field holding one could not be read back.
    if (entry.commandWords.contains(services::AutoReplyFile::kSeparator) ||
        entry.answer.contains(services::AutoReplyFile::kSeparator)) {
        if (m_prompter)
            m_prompter->warn(this, QString(), QStringLiteral("Команда и ответ не могут содержать символ \"|\""));
        return false;
    }
    entry.enabled = m_enabled->isChecked();
    entry.audience = m_inChatOnly->isChecked() ? engine::AutoReply::kInChatOnly : engine::AutoReply::kEverybody;
    if (ARMode == u"ADD")
        m_service.addAutoReply(entry);
    else
        m_service.setAutoReply(ARIndex, entry);
    accept();
    return true;
}

void AutoReplyEditor::editScript()
{
    m_service.openInScriptEditor(m_file->text());
}

} // namespace mervok::console
