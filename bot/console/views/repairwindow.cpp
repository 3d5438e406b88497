#include "repairwindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace mervok::console {

RepairWindow *RepairWindow::create(diagnostics::DiagnosticsService &diagnostics, const QString &href, QWidget *window)
{
    const int row = diagnostics.errorList().rowOfLink(href);
    if (row < 0)
        return nullptr;
    // Entries hold the operator's own values; the dialog shows them as plain text.
    QString line = diagnostics.errorList().line(row);
    line.remove(QRegularExpression(QStringLiteral("<a [^>]*>.*?</a>")));
    const QString entry = QTextDocumentFragment::fromHtml(line).toPlainText().trimmed();
    if (href.startsWith(u"cbii")) {
        auto *list = window ? window->findChild<QComboBox *>(href.mid(4)) : nullptr;
        if (!list || list->count() == 0)
            return nullptr;
        auto *w = new RepairWindow(diagnostics, row, window);
        w->m_list = list;
        w->build(QStringLiteral("Выберите пункт по умолчанию"), entry);
        return w;
    }
    auto dialog = diagnostics.repairDialog(href);
    if (!dialog)
        return nullptr;
    auto *w = new RepairWindow(diagnostics, row, window);
    w->m_dialog = std::move(dialog);
    w->build(w->m_dialog->header, entry);
    return w;
}

RepairWindow::RepairWindow(diagnostics::DiagnosticsService &diagnostics, int row, QWidget *parent)
    : QDialog(parent)
    , m_diagnostics(diagnostics)
    , m_row(row)
{
    setObjectName(QStringLiteral("RepairForm"));
    setAttribute(Qt::WA_DeleteOnClose);
}

void RepairWindow::build(const QString &header, const QString &entry)
{
    setWindowTitle(header);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(header);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto *text = new QLabel(entry);
    text->setObjectName(QStringLiteral("lEntry"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(caption);
    layout->addWidget(text);

    if (m_dialog) {
        auto *form = new QFormLayout;
        for (int i = 0; i < m_dialog->fields.size(); ++i) {
            auto *edit = new QLineEdit(m_dialog->values.value(i));
            edit->setObjectName(QStringLiteral("eRepair") + m_dialog->fields.at(i));
            form->addRow(m_dialog->fields.at(i) + u':', edit);
            m_edits.append(edit);
        }
        layout->addLayout(form);
    } else if (m_list) {
        m_items = new QListWidget;
        m_items->setObjectName(QStringLiteral("lbRepairItems"));
        for (int i = 0; i < m_list->count(); ++i)
            m_items->addItem(m_list->itemText(i));
        m_items->setCurrentRow(0);
        layout->addWidget(m_items);
    }
    m_problem = new QLabel;
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_problem->hide();
    layout->addWidget(m_problem);

    auto *fix = new QPushButton(QStringLiteral("Исправить"));
    fix->setObjectName(QStringLiteral("bRepair"));
    fix->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"));
    cancel->setObjectName(QStringLiteral("bCancel"));
    connect(fix, &QPushButton::clicked, this, [this] {
        if (apply())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fix);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(440, sizeHint().height());
}

bool RepairWindow::apply()
{
    if (m_dialog) {
        for (int i = 0; i < m_edits.size(); ++i)
            m_dialog->values[i] = m_edits.at(i)->text();
        QString error;
        if (!m_diagnostics.applyRepairDialog(m_row, *m_dialog, &error)) {
            m_problem->setText(error);
            m_problem->show();
            return false;
        }
        return true;
    }
    if (!m_list || !m_items || m_items->currentRow() < 0)
        return false;
    m_list->setCurrentIndex(m_items->currentRow());
    m_diagnostics.errorList().removeLine(m_row);
    return true;
}

} // namespace mervok::console
