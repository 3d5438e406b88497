#include "fieldcommandeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "../pagecontext.h"
#include "../prompter.h"
#include "bot/engine/engine.h"
#include "bot/store/table.h"

namespace mervok::console {

FieldCommandEditor::FieldCommandEditor(PageContext &context, QWidget *parent)
    : QGroupBox(QStringLiteral("Команды редактирования полей анкеты"), parent)
    , m_context(context)
    , m_columns(new QComboBox)
    , m_available(new QCheckBox(QStringLiteral("Команда доступна")))
    , m_word(new QLineEdit)
    , m_save(new QPushButton(QStringLiteral("Сохранить")))
{
    setObjectName(QStringLiteral("gbFieldCommands"));
    m_columns->setObjectName(QStringLiteral("cbEditFields"));
    m_columns->setMinimumWidth(220);
    m_columns->setMaximumWidth(320);
    m_available->setObjectName(QStringLiteral("chFieldCommandEnabled"));
    m_word->setObjectName(QStringLiteral("eFieldCommand"));
    m_word->setMaximumWidth(260);
    m_save->setObjectName(QStringLiteral("btnSaveFieldCommand"));

    auto *form = new QFormLayout(this);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(7);
    if (engine::Engine *engine = context.engine) {
        // Not stored: every run starts with the commands allowed.
        auto *allowed = new QCheckBox(QStringLiteral("Разрешить редактирование анкет данным способом"));
        allowed->setObjectName(QStringLiteral("chEnabledEditFields"));
        allowed->setChecked(engine->consoleOptions().enabledEditFields);
        connect(allowed, &QCheckBox::toggled, this, [engine](bool on) { engine->consoleOptions().enabledEditFields = on; });
        form->addRow(allowed);
    }
    form->addRow(QStringLiteral("Поле:"), m_columns);
    form->addRow(QStringLiteral("Команда:"), m_word);
    form->addRow(m_available);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addStretch();
    form->addRow(buttons);

    connect(m_columns, &QComboBox::currentTextChanged, this, [this](const QString &column) { selectColumn(column); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!save() && m_context.prompter)
            m_context.prompter->warn(window(), QString(), QStringLiteral("Не удалось сохранить файл ")
                                                              + commands::FieldEditCommands::relativePath());
    });
    refresh();
}

QString FieldCommandEditor::filePath() const
{
    return m_context.dataDir.isEmpty() ? QString()
                                       : m_context.dataDir + QLatin1Char('/') + commands::FieldEditCommands::relativePath();
}

void FieldCommandEditor::refresh()
{
    const QString path = filePath();
    m_commands = path.isEmpty() ? commands::FieldEditCommands()
                                : commands::FieldEditCommands::load(path).value_or(commands::FieldEditCommands());
    const QString chosen = m_columns->currentText();
    {
        const QSignalBlocker blocker(m_columns);
        m_columns->clear();
        if (store::Table *users = m_context.table(QStringLiteral("Users")); users && users->isOpen())
            for (const auto &c : users->columns())
                m_columns->addItem(c.name);
        const int again = m_columns->findText(chosen);
        m_columns->setCurrentIndex(again >= 0 ? again : (m_columns->count() > 0 ? 0 : -1));
    }
    const bool usable = m_columns->count() > 0 && !path.isEmpty();
    for (QWidget *w : {static_cast<QWidget *>(m_columns), static_cast<QWidget *>(m_available),
                       static_cast<QWidget *>(m_word), static_cast<QWidget *>(m_save)})
        w->setEnabled(usable);
    selectColumn(m_columns->currentText());
}

void FieldCommandEditor::selectColumn(const QString &column)
{
    if (column.isEmpty()) {
        m_available->setChecked(false);
        m_word->clear();
        return;
    }
    const commands::FieldEditLine line = m_commands.entry(column);
    m_available->setChecked(line.enabled);
    m_word->setText(line.word);
}

bool FieldCommandEditor::save()
{
    const QString column = m_columns->currentText();
    const QString path = filePath();
    if (column.isEmpty() || path.isEmpty())
        return false;
    m_commands.setEntry({column, m_available->isChecked(), m_word->text()});
    return m_commands.save(path);
}

void FieldCommandEditor::showEvent(QShowEvent *event)
{
    QGroupBox::showEvent(event);
    refresh();
}

} // namespace mervok::console
