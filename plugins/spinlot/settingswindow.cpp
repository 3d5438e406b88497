#include "settingswindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "pluginkit.h"

namespace mervok::spinlot {

namespace {

const QString kDefaultReplacement = QStringLiteral("*CENSORED*");

} // namespace

SettingsWindow::SettingsWindow(QString wordsPath, QWidget *parent)
    : QWidget(parent, Qt::Window), m_wordsPath(std::move(wordsPath))
{
    setWindowTitle(QStringLiteral("Настройки плагина"));
    setObjectName(QStringLiteral("SpinlotSettings"));

    auto *wordsLabel = new QLabel(QStringLiteral("Матерные слова: (каждое в отд. строке)"), this);
    m_words = new QPlainTextEdit(this);
    m_words->setObjectName(QStringLiteral("mWords"));
    m_words->setLineWrapMode(QPlainTextEdit::NoWrap);
    wordsLabel->setBuddy(m_words);

    m_replacement = new QLineEdit(kDefaultReplacement, this);
    m_replacement->setObjectName(QStringLiteral("eReplacement"));
    auto *replacementRow = new QFormLayout;
    replacementRow->addRow(QStringLiteral("Заменять на:"), m_replacement);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *saveButton = buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("bSave"));
    saveButton->setDefault(true);
    QPushButton *closeButton = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            close();
    });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wordsLabel);
    layout->addWidget(m_words, 1);
    layout->addLayout(replacementRow);
    layout->addWidget(buttons);

    resize(380, 440);
}

void SettingsWindow::load()
{
    QFile file(m_wordsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_replacement->setText(kDefaultReplacement);
        m_words->clear();
        return;
    }
    QStringList lines = plugins::splitLines(plugins::decodeFileText(file.readAll()));
    m_replacement->setText(lines.isEmpty() ? QString() : lines.takeFirst());
    m_words->setPlainText(lines.join(u'\n'));
}

bool SettingsWindow::save()
{
    QStringList lines{m_replacement->text()};
    // Blank lines would become empty words that match everywhere.
    for (const QString &word : m_words->toPlainText().split(u'\n')) {
        if (!word.trimmed().isEmpty())
            lines.append(word);
    }
    QSaveFile file(m_wordsPath);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        written = file.commit();
    }
    if (!written) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Не удалось сохранить файл matwords.txt: %1").arg(file.errorString()));
    }
    return written;
}

} // namespace mervok::spinlot
