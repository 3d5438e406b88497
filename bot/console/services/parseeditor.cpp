#include "parseeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "../prompter.h"
#include "bot/services/siteparseservice.h"
#include "bot/store/listviewfile.h"

namespace mervok::console {

namespace {

QLineEdit *line(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMinimumWidth(320);
    return edit;
}

QLabel *hint(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setEnabled(false);
    return label;
}

} // namespace

ParseEditor::ParseEditor(services::SiteParseService &service, Prompter *prompter, QWidget *parent)
    : QDialog(parent), m_service(service), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TParseF"));
    setWindowTitle(QStringLiteral("Парсинг"));
    auto *layout = new QVBoxLayout(this);
    const auto groupBox = [&](const QString &title) {
        auto *box = new QGroupBox(title);
        auto *form = new QFormLayout(box);
        layout->addWidget(box);
        return form;
    };

    QFormLayout *use = groupBox(QStringLiteral("1. Команда использования"));
    m_word = line(QStringLiteral("eParseCommand"));
    use->addRow(QStringLiteral("Команда:"), m_word);
    m_open = new QCheckBox(QStringLiteral("Доступна для пользователей"));
    m_open->setObjectName(QStringLiteral("chParseOpen"));
    use->addRow(m_open);

    QFormLayout *load = groupBox(QStringLiteral("2. Загрузка страницы"));
    m_address = line(QStringLiteral("eParseUrl"));
    load->addRow(QStringLiteral("URL:"), m_address);
    m_encoding = new QComboBox;
    m_encoding->setObjectName(QStringLiteral("cbParseEncoding"));
    m_encoding->addItems(services::ParseCommand::encodingNames());
    load->addRow(QStringLiteral("Кодировка:"), m_encoding);
    load->addRow(hint(QStringLiteral("Адрес может содержать {message} — параметр, отправленный пользователем после "
                                     "команды.")));

    QFormLayout *search = groupBox(QStringLiteral("3. Поиск по странице"));
    m_start = line(QStringLiteral("eParseStart"));
    search->addRow(QStringLiteral("Начало:"), m_start);
    m_end = line(QStringLiteral("eParseEnd"));
    search->addRow(QStringLiteral("Конец:"), m_end);
    m_size = new QComboBox;
    m_size->setObjectName(QStringLiteral("cbParseSize"));
    m_size->addItems(services::ParseCommand::sizeNames());
    search->addRow(QStringLiteral("Размер текста:"), m_size);
    search->addRow(hint(QStringLiteral("Размер текста учитывается только альтернативным методом парсинга.")));

    QFormLayout *result = groupBox(QStringLiteral("4. Готовый результат"));
    m_prefix = line(QStringLiteral("eParsePrefix"));
    result->addRow(QStringLiteral("Префикс:"), m_prefix);
    m_ending = line(QStringLiteral("eParseEnding"));
    result->addRow(QStringLiteral("Окончание:"), m_ending);
    result->addRow(hint(QStringLiteral("Ответ пользователю: префикс, результат и окончание.")));

    auto *buttons = new QDialogButtonBox;
    QPushButton *saveButton = buttons->addButton(QStringLiteral("Сохранить"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("btnParseSave"));
    saveButton->setDefault(true);
    QPushButton *close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        const bool editing = m_row >= 0;
        if (save() && editing)
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    clearInputs();
}

void ParseEditor::clearInputs()
{
    setCommand(services::ParseCommand{});
    m_prefix->clear();
    m_ending->clear();
}

void ParseEditor::editRow(int row)
{
    m_row = row >= 0 && row < m_service.commands().size() ? row : -1;
    if (m_row < 0)
        clearInputs();
    else
        setCommand(m_service.commands().at(m_row));
}

services::ParseCommand ParseEditor::command() const
{
    services::ParseCommand c;
    c.word = m_word->text();
    c.open = m_open->isChecked();
    c.address = m_address->text();
    c.startMarker = m_start->text();
    c.endMarker = m_end->text();
    c.size = m_size->currentText();
    c.prefix = m_prefix->text().isEmpty() ? QStringLiteral("-") : m_prefix->text();
    c.ending = m_ending->text().isEmpty() ? QStringLiteral("-") : m_ending->text();
    c.encoding = m_encoding->currentText();
    return c;
}

void ParseEditor::setCommand(const services::ParseCommand &c)
{
    m_word->setText(c.word);
    m_open->setChecked(c.open);
    m_address->setText(c.address);
    m_start->setText(c.startMarker);
    m_end->setText(c.endMarker);
    m_size->setCurrentIndex(std::max(0, int(m_size->findText(c.size))));
    m_prefix->setText(c.prefix);
    m_ending->setText(c.ending);
    m_encoding->setCurrentIndex(std::max(0, int(m_encoding->findText(c.encoding))));
}

bool ParseEditor::save()
{
    const services::ParseCommand c = command();
    // Parse.dat ends the command word at the first "=" and every other field at "¦".
    const QString bar = QString(store::ListViewFile::kSeparator);
    const bool unkeepable =
        c.word.isEmpty() || c.word.contains(u'=') ||
        QStringList{c.word, c.address, c.startMarker, c.endMarker, c.prefix, c.ending}.join(QString()).contains(bar);
    if (unkeepable) {
        if (m_prompter)
            m_prompter->warn(
                this, QString(),
                QStringLiteral("Команда не может быть пустой или содержать \"=\"; поля не могут содержать \"") + bar +
                    u'"');
        return false;
    }
    if (m_row >= 0) {
        m_service.setCommand(m_row, c);
        return true;
    }
    m_service.addCommand(c);
    clearInputs();
    m_word->setFocus();
    return true;
}

} // namespace mervok::console
