#include "newspage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "../pagecontext.h"
#include "../prompter.h"
#include "bot/news/newsservice.h"

namespace mervok::console {

namespace {
const QString kDateForm = QStringLiteral("dd.MM.yyyy");
}

NewsEditor::NewsEditor(const news::NewsItem &item, bool adding, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(adding ? QStringLiteral("Добавление новости") : QStringLiteral("Редактирование новости"));
    auto *form = new QFormLayout;
    m_available = new QCheckBox(QStringLiteral("Новость доступна для пользователей"), this);
    m_available->setChecked(item.available);
    m_title = new QLineEdit(item.title, this);
    m_title->setObjectName(QStringLiteral("edNewsTitle"));
    m_date = new QDateEdit(this);
    m_date->setDisplayFormat(kDateForm);
    m_date->setCalendarPopup(true);
    const QDate date = QDate::fromString(item.date, kDateForm);
    m_date->setDate(date.isValid() ? date : QDate::currentDate());
    m_oneLine = new QRadioButton(QStringLiteral("Содержимое в одной строке"), this);
    m_inFile = new QRadioButton(QStringLiteral("Содержимое в файле"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edNewsText"));
    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("edNewsFile"));
    m_file->setMaxLength(255);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    if (const std::optional<QString> path = item.filePath()) {
        m_inFile->setChecked(true);
        m_file->setText(*path);
    } else {
        m_oneLine->setChecked(true);
        m_text->setText(item.content);
    }
    auto kind = [this] {
        m_text->setEnabled(m_oneLine->isChecked());
        m_file->setEnabled(m_inFile->isChecked());
    };
    connect(m_oneLine, &QRadioButton::toggled, this, kind);
    kind();
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Файл новости"));
        if (!path.isEmpty())
            m_file->setText(path);
    });
    m_reads = new QSpinBox(this);
    m_reads->setRange(0, std::numeric_limits<int>::max());
    m_reads->setValue(item.reads);
    m_author = new QLineEdit(item.author, this);

    form->addRow(m_available);
    form->addRow(QStringLiteral("Заголовок:"), m_title);
    form->addRow(QStringLiteral("Дата:"), m_date);
    form->addRow(m_oneLine);
    form->addRow(QStringLiteral("Текст:"), m_text);
    form->addRow(m_inFile);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    form->addRow(QStringLiteral("Файл:"), fileRow);
    form->addRow(QStringLiteral("Просмотров:"), m_reads);
    form->addRow(QStringLiteral("Автор:"), m_author);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *col = new QVBoxLayout(this);
    col->addLayout(form);
    col->addWidget(buttons);
    resize(480, sizeHint().height());
}

news::NewsItem NewsEditor::item() const
{
    news::NewsItem n;
    n.available = m_available->isChecked();
    n.title = m_title->text();
    n.date = m_date->date().toString(kDateForm);
    n.content = m_inFile->isChecked() ? QStringLiteral("file ") + m_file->text() : m_text->text();
    n.reads = m_reads->value();
    n.author = m_author->text();
    return n;
}

NewsPage::NewsPage(PageContext &context, news::NewsService &news, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_news(news)
{
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("lvNews"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Заголовок"), QStringLiteral("Дата"),
                                       QStringLiteral("Содержимое новости"), QStringLiteral("Просмотров"),
                                       QStringLiteral("Автор")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    m_grid->setAlternatingRowColors(true);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { edit(row); });
    // The row's check box is the news' availability.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 0 && item->row() < m_news.items().size())
            m_news.items()[item->row()].available = item->checkState() == Qt::Checked;
    });

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    auto *add = button(QStringLiteral("btnAddNews"), QStringLiteral("Добавить"));
    auto *change = button(QStringLiteral("btnEditNews"), QStringLiteral("Изменить"));
    auto *remove = button(QStringLiteral("btnDeleteNews"), QStringLiteral("Удалить"));
    auto *clear = button(QStringLiteral("btnClearNews"), QStringLiteral("Очистить"));
    auto *up = button(QStringLiteral("btnNewsUp"), QStringLiteral("Переместить вверх"));
    auto *down = button(QStringLiteral("btnNewsDown"), QStringLiteral("Переместить вниз"));
    connect(add, &QPushButton::clicked, this, [this] {
        news::NewsItem fresh;
        fresh.date = m_context.now().date().toString(kDateForm);
        NewsEditor editor(fresh, true, this);
        if (editor.exec() == QDialog::Accepted) {
            m_news.items().append(editor.item());
            showList();
        }
    });
    connect(change, &QPushButton::clicked, this, [this] { edit(m_grid->currentRow()); });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_grid->currentRow();
        if (row >= 0 && row < m_news.items().size()) {
            m_news.items().removeAt(row);
            showList();
        }
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_context.prompter->ask(this, QStringLiteral("Предупреждение"),
                                    QStringLiteral("Вы действительно хотите удалить все новости?"))) {
            m_news.items().clear();
            showList();
        }
    });
    connect(up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { move(1); });
    auto *listButtons = new QHBoxLayout;
    for (QPushButton *b : {add, change, remove, clear})
        listButtons->addWidget(b);
    listButtons->addStretch();
    listButtons->addWidget(up);
    listButtons->addWidget(down);

    news::NewsOptions &o = news.options();
    auto *options = new QGroupBox(QStringLiteral("Настройки"), this);
    auto *optionsLayout = new QVBoxLayout(options);
    auto *on = new QCheckBox(QStringLiteral("Сервис включен"), options);
    on->setObjectName(QStringLiteral("chNewsOn"));
    on->setChecked(o.serviceOn);
    connect(on, &QCheckBox::toggled, this, [&o](bool v) { o.serviceOn = v; });
    auto *after = new QCheckBox(QStringLiteral("После добавления новости рассылать ее онлайн пользователям"), options);
    after->setObjectName(QStringLiteral("chNewsBroadcastAfterAdd"));
    after->setChecked(o.broadcastAfterAdd);
    connect(after, &QCheckBox::toggled, this, [&o](bool v) { o.broadcastAfterAdd = v; });
    optionsLayout->addWidget(on);
    optionsLayout->addWidget(after);

    auto *mailing = new QGroupBox(QStringLiteral("Рассылка"), this);
    auto *mailingForm = new QGridLayout(mailing);
    m_target = new QComboBox(mailing);
    m_target->setObjectName(QStringLiteral("cbNewsTarget"));
    m_target->addItems({QStringLiteral("Всем"), QStringLiteral("Всем, кто в сети"), QStringLiteral("Всем, кто не в сети"),
                        QStringLiteral("Всем, кто из города:")});
    m_target->setCurrentIndex(int(o.target));
    m_city = new QComboBox(mailing);
    m_city->setObjectName(QStringLiteral("cbNewsCity"));
    m_city->setEditable(true);
    m_city->setEnabled(o.target == news::NewsTarget::City);
    connect(m_target, &QComboBox::currentIndexChanged, this, [this, &o](int index) {
        o.target = news::NewsTarget(std::clamp(index, 0, 3));
        const bool city = o.target == news::NewsTarget::City;
        m_city->setEnabled(city);
        if (city) {
            const QString kept = m_city->currentText();
            m_city->clear();
            m_city->addItems(m_news.cities());
            m_city->setCurrentText(kept);
        }
    });
    connect(m_city, &QComboBox::currentTextChanged, this, [&o](const QString &city) { o.city = city; });
    auto *delay = new QSpinBox(mailing);
    delay->setObjectName(QStringLiteral("seNewsDelay"));
    delay->setRange(0, 10);
    delay->setValue(o.delay);
    delay->setToolTip(QStringLiteral("Пауза после каждого сообщения, по 4 секунды"));
    connect(delay, &QSpinBox::valueChanged, this, [&o](int v) { o.delay = v; });
    m_text = new QPlainTextEdit(o.broadcastText, mailing);
    m_text->setObjectName(QStringLiteral("memNewsText"));
    m_text->setMaximumHeight(90);
    m_length = new QLabel(mailing);
    auto showLength = [this, &o] {
        o.broadcastText = m_text->toPlainText();
        m_length->setText(QString::number(o.broadcastText.size()) + QStringLiteral(" символов"));
        m_text->setToolTip(m_length->text());
    };
    connect(m_text, &QPlainTextEdit::textChanged, this, showLength);
    showLength();
    auto *send = button(QStringLiteral("btnSendNews"), QStringLiteral("Разослать"));
    m_progress = new QProgressBar(mailing);
    m_progress->setObjectName(QStringLiteral("pbNews"));
    m_progress->setValue(0);
    connect(send, &QPushButton::clicked, this, [this] {
        m_progress->setValue(0);
        m_news.broadcastNews();
    });
    connect(&m_news, &news::NewsService::broadcastProgress, this, [this](int done, int total) {
        m_progress->setMaximum(std::max(1, total));
        m_progress->setValue(done);
    });
    mailingForm->addWidget(new QLabel(QStringLiteral("Кому:"), mailing), 0, 0);
    mailingForm->addWidget(m_target, 0, 1);
    mailingForm->addWidget(m_city, 0, 2);
    mailingForm->addWidget(new QLabel(QStringLiteral("Задержка:"), mailing), 0, 3);
    mailingForm->addWidget(delay, 0, 4);
    mailingForm->addWidget(new QLabel(QStringLiteral("Текст:"), mailing), 1, 0, Qt::AlignTop);
    mailingForm->addWidget(m_text, 1, 1, 1, 4);
    mailingForm->addWidget(m_length, 2, 1);
    mailingForm->addWidget(m_progress, 3, 0, 1, 4);
    mailingForm->addWidget(send, 3, 4);
    mailingForm->setColumnStretch(1, 1);
    mailingForm->setColumnStretch(2, 1);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 6, 6, 6);
    col->addWidget(m_grid, 1);
    col->addLayout(listButtons);
    col->addWidget(options);
    col->addWidget(mailing);
    showList();
}

void NewsPage::showEvent(QShowEvent *event)
{
    showList(); // the chat may have changed the list or its read counts
    QWidget::showEvent(event);
}

void NewsPage::showList()
{
    const QSignalBlocker block(m_grid);
    const int current = m_grid->currentRow();
    const QList<news::NewsItem> &items = m_news.items();
    m_grid->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        const news::NewsItem &n = items.at(r);
        const QStringList cells = {n.title, n.date, n.content, QString::number(n.reads), n.author};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            if (c == 0) {
                cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
                cell->setCheckState(n.available ? Qt::Checked : Qt::Unchecked);
            }
            m_grid->setItem(r, c, cell);
        }
    }
    if (current >= 0 && current < items.size())
        m_grid->selectRow(current);
}

void NewsPage::edit(int row)
{
    if (row < 0 || row >= m_news.items().size())
        return;
    NewsEditor editor(m_news.items().at(row), false, this);
    if (editor.exec() == QDialog::Accepted) {
        m_news.items()[row] = editor.item();
        showList();
    }
}

void NewsPage::move(int delta)
{
    const int row = m_grid->currentRow();
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= m_news.items().size())
        return;
    m_news.items().swapItemsAt(row, to);
    showList();
    m_grid->selectRow(to);
}

} // namespace mervok::console
