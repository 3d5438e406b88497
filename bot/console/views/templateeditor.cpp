#include "templateeditor.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "bot/console/prompter.h"
#include "bot/engine/templatelist.h"
#include "bot/store/listviewfile.h"
#include "bot/store/textfile.h"

namespace mervok::console {

TemplateEditor::TemplateEditor(engine::TemplateList &templates, int row, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_templates(templates)
    , m_prompter(prompter)
    , m_row(row >= 0 && row < templates.size() ? row : -1)
    , m_name(new QLineEdit)
    , m_content(new QPlainTextEdit)
    , m_chat(new QCheckBox(QStringLiteral("В чате")))
    , m_private(new QCheckBox(QStringLiteral("В приватном сообщении")))
{
    setObjectName(QStringLiteral("TTemplateF"));
    setWindowTitle(m_row < 0 ? QStringLiteral("Создание шаблона") : QStringLiteral("Редактирование шаблона"));
    resize(480, 400);
    m_name->setObjectName(QStringLiteral("eTemplateName"));
    m_content->setObjectName(QStringLiteral("mmTemplateText"));
    m_chat->setObjectName(QStringLiteral("chInChat"));
    m_private->setObjectName(QStringLiteral("chInPrivate"));
    if (m_row >= 0) {
        const engine::MessageTemplate &t = templates.rows().at(m_row);
        m_name->setText(t.name);
        m_content->setPlainText(engine::TemplateList::toEditorText(t.content));
        m_chat->setChecked(t.chat);
        m_private->setChecked(t.privateMessage);
    }

    auto button = [](const QString &text, const QString &name) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *load = button(QStringLiteral("Загрузить из файла"), QStringLiteral("btnLoadFromFile"));
    QPushButton *save = button(QStringLiteral("Сохранить в файл"), QStringLiteral("btnSaveToFile"));
    QPushButton *clearText = button(QStringLiteral("Очистить текст"), QStringLiteral("btnClearText"));
    QPushButton *ok = button(QStringLiteral("OK"), QStringLiteral("btnOK"));
    QPushButton *cancel = button(QStringLiteral("Отмена"), QStringLiteral("btnCancel"));

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(load);
    fileRow->addWidget(save);
    fileRow->addWidget(clearText);
    fileRow->addStretch(1);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(m_chat);
    boxes->addWidget(m_private);
    boxes->addStretch(1);
    auto *closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(ok);
    closing->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Название:")));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(QStringLiteral("Содержимое шаблона:")));
    layout->addWidget(m_content, 1);
    layout->addLayout(fileRow);
    layout->addLayout(boxes);
    layout->addLayout(closing);

    connect(load, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
        if (!path.isEmpty())
            loadFromFile(path);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                          QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
        if (!path.isEmpty())
            saveToFile(path);
    });
    connect(clearText, &QPushButton::clicked, m_content, &QPlainTextEdit::clear);
    connect(ok, &QPushButton::clicked, this, &TemplateEditor::storeTemplate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TemplateEditor::run(engine::TemplateList &templates, int row, Prompter &prompter, QWidget *parent)
{
    TemplateEditor editor(templates, row, prompter, parent);
    return editor.exec() == QDialog::Accepted;
}

bool TemplateEditor::storeTemplate()
{
    const QString name = m_name->text();
    const QString content = m_content->toPlainText();
    if (name.isEmpty() || content.isEmpty()) {
        m_prompter.inform(this, QStringLiteral("Необходимо заполнить все поля"));
        return false;
    }
    // The template's line in Templates.dat ends its name at the first "=" and each further
    // column at "¦"; either inside would mix up the columns when the file is read back.
    const QChar bar = store::ListViewFile::kSeparator;
    if (name.contains(u'=') || name.contains(bar) || content.contains(bar)) {
        m_prompter.inform(this, QStringLiteral("Название не может содержать символы \"=\" и \"") + bar
                                    + QStringLiteral("\", содержимое - символ \"") + bar + u'"');
        return false;
    }
    m_templates.store(m_row, {name, engine::TemplateList::fromEditorText(content), m_chat->isChecked(),
                              m_private->isChecked()});
    accept();
    return true;
}

bool TemplateEditor::loadFromFile(const QString &path)
{
    const auto text = store::readTextFile(path);
    if (!text)
        return false;
    m_content->setPlainText(store::splitLines(*text).join(u'\n'));
    return true;
}

bool TemplateEditor::saveToFile(const QString &path)
{
    return store::writeTextLinesAtomic(path, m_content->toPlainText().split(u'\n'));
}

} // namespace mervok::console
