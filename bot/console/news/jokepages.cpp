#include "jokepages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

#include "../pagecontext.h"
#include "../prompter.h"
#include "../tablemodel.h"
#include "bot/engine/engine.h"
#include "bot/news/jokeservice.h"
#include "bot/store/database.h"
#include "bot/store/rows.h"

namespace mervok::console {

// --- The joke editor --------------------------------------------------------------------------

JokeEditor::JokeEditor(PageContext &context, int jokeId, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_id(jokeId)
{
    using store::Jokes;
    setWindowTitle(QStringLiteral("Анекдот"));
    store::Row joke;
    if (context.engine)
        joke = context.engine->rows(store::TableId::Jokes).read({Jokes::ID, jokeId});
    m_valid = joke.exists();
    m_text = new QPlainTextEdit(m_valid ? joke.text(Jokes::JokeText) : QString(), this);
    m_text->setObjectName(QStringLiteral("memJokeText"));
    m_date = new QDateEdit(m_valid ? joke.value(Jokes::AddDate).toDate() : QDate(), this);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_rate = new QSpinBox(this);
    m_rate->setObjectName(QStringLiteral("seJokeRate"));
    m_rate->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_rate->setValue(m_valid ? int(joke.integer(Jokes::Rate)) : 0);
    m_step = new QSpinBox(this);
    m_step->setObjectName(QStringLiteral("seJokeRateStep"));
    m_step->setRange(1, 10);
    auto *up = new QPushButton(QStringLiteral("+"), this);
    up->setObjectName(QStringLiteral("btnJokeRateUp"));
    auto *down = new QPushButton(QStringLiteral("−"), this);
    down->setObjectName(QStringLiteral("btnJokeRateDown"));
    connect(up, &QPushButton::clicked, this, [this] { m_rate->setValue(m_rate->value() + m_step->value()); });
    connect(down, &QPushButton::clicked, this, [this] { m_rate->setValue(m_rate->value() - m_step->value()); });
    m_author = new QLineEdit(m_valid ? joke.text(Jokes::Author) : QString(), this);
    m_category = new QComboBox(this);
    m_category->setEditable(true);
    if (auto *jokes = context.services.news.jokes) {
        for (const news::JokeCategory &c : jokes->categories())
            m_category->addItem(c.name);
    }
    m_category->setCurrentText(m_valid ? joke.text(Jokes::Category) : QString());

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("ID:"), new QLabel(QString::number(jokeId), this));
    form->addRow(QStringLiteral("Создан:"), m_date);
    auto *rateRow = new QHBoxLayout;
    rateRow->addWidget(m_rate, 1);
    rateRow->addWidget(down);
    rateRow->addWidget(up);
    rateRow->addWidget(new QLabel(QStringLiteral("шаг:"), this));
    rateRow->addWidget(m_step);
    form->addRow(QStringLiteral("Рейтинг:"), rateRow);
    form->addRow(QStringLiteral("Автор:"), m_author);
    form->addRow(QStringLiteral("Категория:"), m_category);
    auto *saveButton = new QPushButton(QStringLiteral("Сохранить"), this);
    saveButton->setObjectName(QStringLiteral("btnSaveJoke"));
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto *col = new QVBoxLayout(this);
    col->addWidget(m_text, 1);
    col->addLayout(form);
    col->addLayout(buttons);
    resize(520, 420);
}

bool JokeEditor::save()
{
    using store::Jokes;
    if (!m_valid || !m_context.engine)
        return false;
    return m_context.engine->rows(store::TableId::Jokes)
        .update({Jokes::ID, m_id}, {{Jokes::JokeText, m_text->toPlainText()}, {Jokes::AddDate, m_date->date()},
                                    {Jokes::Rate, m_rate->value()}, {Jokes::Author, m_author->text()},
                                    {Jokes::Category, m_category->currentText()}});
}

// --- Список анекдотов -------------------------------------------------------------------------

JokesPage::JokesPage(PageContext &context, news::JokeService &jokes, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_jokes(jokes)
    , m_model(new TableModel(*context.database, QStringLiteral("Jokes"), this))
    , m_grid(new QTableView(this))
{
    m_grid->setObjectName(QStringLiteral("dbgJokes"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setAlternatingRowColors(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const int text = m_model->columnOf(QStringLiteral("JokeText"));
    if (text >= 0)
        m_grid->setColumnWidth(text, 380);

    news::JokeOptions &o = jokes.options();
    auto check = [this](const QString &name, const QString &caption, bool &option) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(name);
        box->setChecked(option);
        connect(box, &QCheckBox::toggled, this, [&option](bool on) { option = on; });
        return box;
    };
    auto *options = new QGroupBox(QStringLiteral("Настройки"), this);
    auto *form = new QFormLayout(options);
    form->addRow(check(QStringLiteral("chJokesOn"), QStringLiteral("Сервис включен"), o.serviceOn));
    form->addRow(check(QStringLiteral("chUseRate"), QStringLiteral("Разрешить оценку анекдотов"), o.useRate));
    auto *rateUp = new QSpinBox(options);
    rateUp->setObjectName(QStringLiteral("seRateUp"));
    rateUp->setRange(-1000, 1000);
    rateUp->setValue(o.rateUp);
    connect(rateUp, &QSpinBox::valueChanged, this, [&o](int v) { o.rateUp = v; });
    form->addRow(QStringLiteral("Увеличивать рейтинг на:"), rateUp);
    form->addRow(check(QStringLiteral("chSendNextJoke"), QStringLiteral("После - запрос нового анекдота"), o.sendNextJoke));
    form->addRow(check(QStringLiteral("chAddJokeLikeToReport"), QStringLiteral("Добавлять в отчет оценки польз."),
                       o.addJokeLikeToReport));

    auto *filterBox = new QGroupBox(QStringLiteral("Фильтр по рейтингу"), this);
    auto *filterRow = new QHBoxLayout(filterBox);
    filterRow->addWidget(new QLabel(QStringLiteral("Rate"), filterBox));
    m_op = new QComboBox(filterBox);
    m_op->setObjectName(QStringLiteral("cbRateOp"));
    m_op->addItems({QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<="),
                    QStringLiteral(">"), QStringLiteral("<")});
    m_op->setCurrentText(jokes.filter().op);
    m_number = new QSpinBox(filterBox);
    m_number->setObjectName(QStringLiteral("seRateFilter"));
    m_number->setRange(-1000000, 1000000);
    m_number->setValue(jokes.filter().number);
    auto *filter = new QPushButton(QStringLiteral("Фильтр"), filterBox);
    filter->setObjectName(QStringLiteral("btnJokeFilter"));
    filter->setCheckable(true);
    filter->setChecked(jokes.filter().on);
    connect(filter, &QPushButton::toggled, this, &JokesPage::applyFilter);
    filterRow->addWidget(m_op);
    filterRow->addWidget(m_number);
    filterRow->addWidget(filter);
    filterRow->addStretch();

    auto *templ = new QGroupBox(QStringLiteral("Шаблон анекдота"), this);
    auto *templLayout = new QVBoxLayout(templ);
    auto *templText = new QPlainTextEdit(jokes.jokeTemplate(), templ);
    templText->setObjectName(QStringLiteral("memJokeContent"));
    templText->setMaximumHeight(110);
    connect(templText, &QPlainTextEdit::textChanged, this, [this, templText] {
        m_jokes.setJokeTemplate(templText->toPlainText());
    });
    templLayout->addWidget(templText);
    templLayout->addWidget(new QLabel(
        QStringLiteral("%id%, %content%, %author%, %rate%, %date%, %category%"), templ));

    connect(m_grid, &QTableView::doubleClicked, this, [this] { editSelected(); });
    auto *edit = new QPushButton(QStringLiteral("Редактировать анекдот"), this);
    edit->setObjectName(QStringLiteral("btnEditJoke"));
    connect(edit, &QPushButton::clicked, this, &JokesPage::editSelected);
    auto *editRow = new QHBoxLayout;
    editRow->addStretch();
    editRow->addWidget(edit);

    auto *top = new QHBoxLayout;
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(options);
    leftColumn->addWidget(filterBox);
    top->addLayout(leftColumn);
    top->addWidget(templ, 1);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 6, 6, 6);
    col->addLayout(top);
    col->addWidget(m_grid, 1);
    col->addLayout(editRow);
}

void JokesPage::editSelected()
{
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid())
        return;
    const int id = m_model->index(i.row(), m_model->columnOf(QStringLiteral("ID"))).data().toInt();
    JokeEditor editor(m_context, id, this);
    if (editor.isValid() && editor.exec() == QDialog::Accepted)
        m_model->refresh();
}

void JokesPage::showEvent(QShowEvent *event)
{
    m_model->refresh();
    QWidget::showEvent(event);
}

void JokesPage::applyFilter(bool on)
{
    news::JokeFilter &f = m_jokes.filter();
    f.op = m_op->currentText();
    f.number = m_number->value();
    f.on = on;
    if (on)
        m_model->setFilter(f.expression());
    else
        m_model->clearFilter();
}

// --- Категории --------------------------------------------------------------------------------

JokeCategoriesPage::JokeCategoriesPage(PageContext &, news::JokeService &jokes, QWidget *parent)
    : QWidget(parent)
    , m_jokes(jokes)
{
    auto *col = new QVBoxLayout(this);
    col->addWidget(new QLabel(QStringLiteral("Категории анекдотов (отмеченные доступны пользователям):"), this));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lvJokeCategories"));
    col->addWidget(m_list, 1);
    auto *row = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edJokeCategory"));
    m_name->setPlaceholderText(QStringLiteral("Название категории"));
    auto *add = new QPushButton(QStringLiteral("Добавить"), this);
    auto *remove = new QPushButton(QStringLiteral("Удалить"), this);
    row->addWidget(m_name, 1);
    row->addWidget(add);
    row->addWidget(remove);
    col->addLayout(row);
    connect(add, &QPushButton::clicked, this, [this] {
        // "|" would cut the line of the file.
        const QString name = m_name->text().trimmed().remove(u'|');
        if (name.isEmpty())
            return;
        auto *item = new QListWidgetItem(name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        m_name->clear();
        takeFromList();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        delete m_list->currentItem();
        takeFromList();
    });
    connect(m_list, &QListWidget::itemChanged, this, [this] { takeFromList(); });
    show();
}

void JokeCategoriesPage::show()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const news::JokeCategory &c : m_jokes.categories()) {
        auto *item = new QListWidgetItem(c.name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.open ? Qt::Checked : Qt::Unchecked);
    }
}

void JokeCategoriesPage::takeFromList()
{
    QList<news::JokeCategory> categories;
    for (int i = 0; i < m_list->count(); ++i)
        categories.append({m_list->item(i)->text(), m_list->item(i)->checkState() == Qt::Checked});
    m_jokes.setCategories(categories);
}

void JokeCategoriesPage::hideEvent(QHideEvent *event)
{
    m_jokes.saveCategories();
    QWidget::hideEvent(event);
}

// --- Импорт -----------------------------------------------------------------------------------

JokeImportPage::JokeImportPage(PageContext &context, news::JokeService &jokes, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_jokes(jokes)
{
    auto *col = new QVBoxLayout(this);
    auto *fileBox = new QGroupBox(QStringLiteral("Файл"), this);
    auto *fileRow = new QHBoxLayout(fileBox);
    m_file = new QLineEdit(fileBox);
    m_file->setObjectName(QStringLiteral("edImportFile"));
    m_file->setReadOnly(true);
    auto *browse = new QPushButton(QStringLiteral("Выберите файл..."), fileBox);
    browse->setObjectName(QStringLiteral("btnChooseImport"));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    col->addWidget(fileBox);

    auto *modeBox = new QGroupBox(QStringLiteral("Формат файла"), this);
    auto *modeForm = new QGridLayout(modeBox);
    m_lines = new QRadioButton(QStringLiteral("Каждый анекдот в отдельной строке"), modeBox);
    m_lines->setObjectName(QStringLiteral("rbLines"));
    m_lines->setChecked(true);
    m_bySeparator = new QRadioButton(QStringLiteral("Через разделитель:"), modeBox);
    m_bySeparator->setObjectName(QStringLiteral("rbSeparator"));
    m_separator = new QLineEdit(QStringLiteral(";"), modeBox);
    m_separator->setObjectName(QStringLiteral("edSeparator"));
    m_separator->setMaximumWidth(80);
    modeForm->addWidget(m_lines, 0, 0, 1, 2);
    modeForm->addWidget(m_bySeparator, 1, 0);
    modeForm->addWidget(m_separator, 1, 1, Qt::AlignLeft);
    col->addWidget(modeBox);

    auto *valuesBox = new QGroupBox(QStringLiteral("Данные анекдотов"), this);
    auto *grid = new QGridLayout(valuesBox);
    m_useAuthor = new QCheckBox(QStringLiteral("Автор:"), valuesBox);
    m_author = new QLineEdit(QStringLiteral("Admin"), valuesBox);
    m_useDate = new QCheckBox(QStringLiteral("Дата:"), valuesBox);
    m_date = new QDateEdit(context.now().date(), valuesBox);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_useRate = new QCheckBox(QStringLiteral("Рейтинг:"), valuesBox);
    m_rate = new QSpinBox(valuesBox);
    m_rate->setRange(-1000000, 1000000);
    m_rate->setValue(1);
    m_useCategory = new QCheckBox(QStringLiteral("Категория:"), valuesBox);
    m_category = new QComboBox(valuesBox);
    for (const news::JokeCategory &c : jokes.categories())
        m_category->addItem(c.name);
    int r = 0;
    for (auto [box, field] : {std::pair<QCheckBox *, QWidget *>{m_useAuthor, m_author}, {m_useDate, m_date},
                              {m_useRate, m_rate}, {m_useCategory, m_category}}) {
        grid->addWidget(box, r, 0);
        grid->addWidget(field, r++, 1);
    }
    grid->setColumnStretch(1, 1);
    col->addWidget(valuesBox);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbImport"));
    m_progress->setValue(0);
    m_start = new QPushButton(QStringLiteral("Старт"), this);
    m_start->setObjectName(QStringLiteral("btnStartImport"));
    m_start->setEnabled(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_start);
    col->addLayout(bottom);
    col->addStretch();

    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Выберите файл"), QString(),
                                                          QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
        if (!path.isEmpty())
            choose(path);
    });
    connect(m_start, &QPushButton::clicked, this, &JokeImportPage::start);
}

void JokeImportPage::choose(const QString &path)
{
    m_path = path;
    m_file->setText(path);
    m_start->setEnabled(!path.isEmpty());
}

void JokeImportPage::start()
{
    news::JokeImport import;
    import.path = m_path;
    import.mode = m_bySeparator->isChecked() ? news::JokeImport::Mode::Separator : news::JokeImport::Mode::Lines;
    import.separator = m_separator->text();
    if (m_useAuthor->isChecked())
        import.author = m_author->text();
    if (m_useDate->isChecked())
        import.date = m_date->date();
    if (m_useRate->isChecked())
        import.rate = m_rate->value();
    if (m_useCategory->isChecked() && !m_category->currentText().isEmpty())
        import.category = m_category->currentText();
    m_progress->setValue(0);
    const int n = m_jokes.importJokes(import, [this](int done, int total) {
        m_progress->setMaximum(total);
        m_progress->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (n < 0)
        return;
    m_context.prompter->inform(this, QStringLiteral("Импорт анекдотов завершен"));
    choose(QString());
}

} // namespace mervok::console
