#include "importusersdialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "bot/store/columns.h"
#include "bot/store/database.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"
#include "../pagecontext.h"
#include "userspage.h"

namespace mervok::console {

namespace {

// A value in the form its column holds, or an invalid QVariant when the column cannot take it.
QVariant columnValue(const QString &text, store::ColumnType type)
{
    using store::ColumnType;
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::AutoNumber: {
        bool ok = false;
        const qlonglong v = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    case ColumnType::YesNo: {
        const QString t = text.trimmed().toLower();
        if (t == u"1" || t == u"-1" || t == u"true" || t == u"да" || t == u"yes")
            return true;
        if (t == u"0" || t == u"false" || t == u"нет" || t == u"no")
            return false;
        return {};
    }
    case ColumnType::DateTime: {
        const QString t = text.trimmed();
        for (const QString &format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("d.M.yyyy")}) {
            const QDate d = QDate::fromString(t, format);
            if (d.isValid())
                return d;
        }
        const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case ColumnType::Text:
    case ColumnType::Memo: return text;
    }
    return text;
}

} // namespace

QString UserTextImport::reportLine(const Refusal &refusal)
{
    QString shown = refusal.text;
    if (shown.size() > 80)
        shown = shown.left(77) + QStringLiteral("...");
    return QStringLiteral("Строка %1: %2 — %3").arg(refusal.line).arg(refusal.reason, shown);
}

UserTextImport::Result UserTextImport::run(store::Rows &users, const QString &path) const
{
    if (!QFileInfo::exists(path)) {
        Result r;
        r.failure = QStringLiteral("Файл не найден");
        return r;
    }
    const std::optional<QString> text = store::readTextFile(path);
    if (!text) {
        Result r;
        r.failure = QStringLiteral("Не удалось прочитать файл ") + path;
        return r;
    }
    return run(users, store::splitLines(*text));
}

UserTextImport::Result UserTextImport::run(store::Rows &users, const QStringList &lines) const
{
    Result result;
    if (order.isEmpty() || separator.isEmpty()) {
        result.failure = QStringLiteral("Не задан порядок данных или разделитель");
        return result;
    }
    if (!users.isOpen()) {
        result.failure = QStringLiteral("Таблица пользователей не открыта");
        return result;
    }
    // The columns as the table has them: their spelling and type.
    const QList<store::ColumnInfo> table = users.columns();
    QList<store::ColumnInfo> columns;
    for (const QString &name : order) {
        const QString spelt = users.columnName(name);
        const auto info = std::find_if(table.begin(), table.end(), [&](const store::ColumnInfo &c) { return c.name == spelt; });
        if (spelt.isEmpty() || info == table.end()) {
            result.failure = QStringLiteral("В таблице пользователей нет поля ") + name;
            return result;
        }
        columns.append(*info);
    }
    const QString idName = users.columnName(QStringLiteral("ID"));
    const QString uinName = users.columnName(QStringLiteral("UIN"));
    const int uinAt = int(std::find_if(columns.begin(), columns.end(), [&](const auto &c) { return c.name == uinName; })
                          - columns.begin());
    if (uinAt >= columns.size()) {
        // A user is found by his UIN; rows without one would be nobody's.
        result.failure = QStringLiteral("В порядке данных нет поля UIN");
        return result;
    }
    result.ran = true;

    // Lines that already end with the separator get none of their own (the first line decides).
    const bool ended = !lines.isEmpty() && lines.first().endsWith(separator);
    qlonglong nextId = users.maximum(store::Field::named(idName)).toLongLong();
    QHash<quint32, int> seen; // UIN -> line of the file that brought it
    const int total = int(lines.size());
    for (int i = 0; i < total; ++i) {
        const QString &line = lines.at(i);
        const auto refuse = [&](const QString &reason) { result.refused.append({i + 1, line, reason}); };
        const auto done = [&] {
            if (progress)
                progress(i + 1, total);
        };
        if (line.trimmed().isEmpty()) {
            done();
            continue;
        }
        QStringList values = (ended ? line : line + separator).split(separator);
        values.removeLast(); // what follows the last separator is no value
        if (values.size() != columns.size()) {
            refuse(QStringLiteral("полей %1 вместо %2").arg(values.size()).arg(columns.size()));
            done();
            continue;
        }
        bool ok = false;
        const qulonglong uin = values.at(uinAt).trimmed().toULongLong(&ok);
        if (!ok || uin == 0 || uin > 0xFFFFFFFFull) {
            refuse(QStringLiteral("неверный UIN «%1»").arg(values.at(uinAt)));
            done();
            continue;
        }
        if (const auto earlier = seen.constFind(quint32(uin)); earlier != seen.constEnd()) {
            refuse(QStringLiteral("UIN %1 уже был в строке %2").arg(uin).arg(*earlier));
            done();
            continue;
        }
        if (users.exists(store::Condition::equals(store::Field::named(uinName), qlonglong(uin)))) {
            refuse(QStringLiteral("UIN %1 уже есть в таблице").arg(uin));
            done();
            continue;
        }
        store::Values row;
        QString bad;
        for (int c = 0; c < columns.size() && bad.isEmpty(); ++c) {
            const QVariant v = columnValue(values.at(c), columns.at(c).type);
            if (!v.isValid())
                bad = QStringLiteral("значение «%1» не подходит для поля %2").arg(values.at(c), columns.at(c).name);
            else
                row.append({store::Field::named(columns.at(c).name), v});
        }
        if (!bad.isEmpty()) {
            refuse(bad);
            done();
            continue;
        }
        // The new user's starting values, then his number, then what the line says.
        store::Values full;
        for (const auto &[name, value] : initialValues) {
            const QString spelt = users.columnName(name);
            if (!spelt.isEmpty())
                full.append({store::Field::named(spelt), value});
        }
        const qlonglong id = generateIds ? nextId + 1 : 1;
        full.append({store::Field::named(idName), id});
        for (const auto &[field, value] : row)
            store::setValue(full, field, value);
        if (!users.append(full).isValid()) {
            // The table itself refused: what came before stays, the rest is not tried.
            result.failure = QStringLiteral("Импорт прерван на строке %1: таблица не приняла запись").arg(i + 1);
            done();
            return result;
        }
        if (generateIds)
            ++nextId;
        seen.insert(quint32(uin), i + 1);
        ++result.imported;
        done();
    }
    return result;
}

// --- The window --------------------------------------------------------------------------------

ImportUsersDialog::ImportUsersDialog(PageContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_file(new QLineEdit)
    , m_preview(new QPlainTextEdit)
    , m_separator(new QLineEdit(QStringLiteral(";")))
    , m_available(new QListWidget)
    , m_order(new QListWidget)
    , m_toOrder(new QPushButton(QStringLiteral("→")))
    , m_toAvailable(new QPushButton(QStringLiteral("←")))
    , m_generate(new QCheckBox(QStringLiteral("Генерация ID пользов.")))
    , m_start(new QPushButton(QStringLiteral("Старт")))
    , m_progress(new QProgressBar)
    , m_status(new QLabel(QStringLiteral("Нажмите кнопку \"Старт\"")))
    , m_summary(new QLabel)
    , m_report(new QListWidget)
{
    setObjectName(QStringLiteral("ImportUsersF"));
    setWindowTitle(QStringLiteral("Импорт списка пользователей из TXT файла"));
    setModal(true);
    resize(640, 560);
    m_file->setObjectName(QStringLiteral("eFile"));
    m_preview->setObjectName(QStringLiteral("mPreview"));
    m_preview->setReadOnly(true);
    m_preview->setMaximumHeight(70);
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_separator->setObjectName(QStringLiteral("eSeparator"));
    m_separator->setMaximumWidth(60);
    m_available->setObjectName(QStringLiteral("lbFields"));
    m_order->setObjectName(QStringLiteral("lbOrder"));
    m_toOrder->setObjectName(QStringLiteral("btnToOrder"));
    m_toAvailable->setObjectName(QStringLiteral("btnToFields"));
    m_toOrder->setFixedWidth(44);
    m_toAvailable->setFixedWidth(44);
    m_generate->setObjectName(QStringLiteral("chGenerateId"));
    m_start->setObjectName(QStringLiteral("btnStart"));
    m_progress->setObjectName(QStringLiteral("pbImport"));
    m_progress->setValue(0);
    m_status->setObjectName(QStringLiteral("lbStatus"));
    m_summary->setObjectName(QStringLiteral("lbSummary"));
    m_report->setObjectName(QStringLiteral("lbRefused"));

    auto *browse = new QToolButton;
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Текст (*.txt);;Все файлы (*)"));
        if (!file.isEmpty())
            m_file->setText(file);
    });
    connect(m_file, &QLineEdit::textChanged, this, [this] { showPreview(); });
    connect(m_available, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(m_order, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(m_toOrder, &QPushButton::clicked, this, &ImportUsersDialog::moveToOrder);
    connect(m_toAvailable, &QPushButton::clicked, this, &ImportUsersDialog::moveToAvailable);
    connect(m_start, &QPushButton::clicked, this, [this] { start(); });

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Файл:")), 0, 0);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    grid->addLayout(fileRow, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Предпросмотр:")), 1, 0, Qt::AlignTop);
    grid->addWidget(m_preview, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Разделитель:")), 2, 0);
    auto *sepRow = new QHBoxLayout;
    sepRow->addWidget(m_separator);
    sepRow->addSpacing(16);
    sepRow->addWidget(m_generate);
    sepRow->addStretch(1);
    grid->addLayout(sepRow, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Доступные поля:")), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Порядок данных:")), 3, 3);
    grid->addWidget(m_available, 4, 1);
    auto *moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(m_toOrder);
    moves->addWidget(m_toAvailable);
    moves->addStretch(1);
    grid->addLayout(moves, 4, 2);
    grid->addWidget(m_order, 4, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *startRow = new QHBoxLayout;
    startRow->addWidget(m_start);
    startRow->addWidget(m_progress, 1);

    auto *col = new QVBoxLayout(this);
    col->addLayout(grid, 1);
    col->addLayout(startRow);
    col->addWidget(m_status);
    col->addWidget(m_summary);
    col->addWidget(new QLabel(QStringLiteral("Отклоненные строки:")));
    col->addWidget(m_report);
    m_report->setMaximumHeight(130);
    updateButtons();
}

void ImportUsersDialog::showEvent(QShowEvent *event)
{
    fillAvailable();
    QDialog::showEvent(event);
}

void ImportUsersDialog::fillAvailable()
{
    // Every column of Users in table order, each time the window is shown; those already in the
    // order stay there.
    QSet<QString> ordered;
    for (int i = 0; i < m_order->count(); ++i)
        ordered.insert(m_order->item(i)->text());
    m_available->clear();
    if (m_context.database) {
        for (const store::ColumnInfo &c : m_context.database->rows(store::TableId::Users).columns()) {
            if (!ordered.contains(c.name))
                m_available->addItem(c.name);
        }
    }
    updateButtons();
}

QString ImportUsersDialog::previewText() const
{
    return m_preview->toPlainText();
}

void ImportUsersDialog::showPreview()
{
    const QString path = m_file->text().trimmed();
    if (!QFileInfo(path).isFile())
        return;
    // The first three lines; a big file is not read whole for them.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = store::splitLines(store::decodeText(file.read(16 * 1024)));
    m_preview->setPlainText(lines.mid(0, 3).join(u'\n'));
}

void ImportUsersDialog::updateButtons()
{
    m_toOrder->setEnabled(!m_available->selectedItems().isEmpty());
    m_toAvailable->setEnabled(!m_order->selectedItems().isEmpty());
}

namespace {

// The selected name of one list into the other at the other's selected position.
void moveSelected(QListWidget *from, QListWidget *to)
{
    const QList<QListWidgetItem *> chosen = from->selectedItems();
    if (chosen.isEmpty())
        return;
    QListWidgetItem *item = from->takeItem(from->row(chosen.first()));
    const QList<QListWidgetItem *> at = to->selectedItems();
    const int position = at.isEmpty() ? to->count() : to->row(at.first());
    to->insertItem(position, item);
    to->clearSelection();
    from->clearSelection();
}

} // namespace

void ImportUsersDialog::moveToOrder()
{
    moveSelected(m_available, m_order);
    updateButtons();
}

void ImportUsersDialog::moveToAvailable()
{
    moveSelected(m_order, m_available);
    updateButtons();
}

void ImportUsersDialog::setStatus(const QString &text)
{
    m_status->setText(text);
    m_status->repaint();
}

UserTextImport::Result ImportUsersDialog::start()
{
    if (m_order->count() == 0 || !m_context.database)
        return {};
    if (m_context.loggedIn()) {
        // Writing users while the chat serves them would race the bot's own writes.
        setStatus(QStringLiteral("Импорт недоступен во включенном чате"));
        return {};
    }
    const QString path = m_file->text().trimmed();
    if (!QFileInfo::exists(path)) {
        setStatus(QStringLiteral("Файл не найден"));
        return {};
    }
    UserTextImport import;
    import.separator = m_separator->text();
    for (int i = 0; i < m_order->count(); ++i)
        import.order.append(m_order->item(i)->text());
    import.generateIds = m_generate->isChecked();
    const QString today = m_context.now().date().toString(Qt::ISODate);
    import.initialValues = UsersPage::newUserValues(today);
    m_report->clear();
    m_summary->clear();
    m_progress->setValue(0);
    import.progress = [this, shown = -1](int done, int total) mutable {
        if (done == 1) {
            m_progress->setMaximum(qMax(1, total));
            setStatus(QStringLiteral("Импорт пользователей..."));
        }
        // Painted at each hundredth of the file: a big file would spend its time painting.
        const int hundredth = int(qint64(done) * 100 / qMax(1, total));
        m_progress->setValue(done);
        if (hundredth != shown) {
            shown = hundredth;
            m_progress->repaint();
        }
    };
    // One transaction for the file: a line each is no longer a write to the disk each. It is
    // committed whatever happened, so the rows before a refused write stay, as they would line by line.
    store::Database &db = *m_context.database;
    const bool grouped = db.transaction();
    UserTextImport::Result result = import.run(db.rows(store::TableId::Users), path);
    if (grouped && !db.commit()) {
        db.rollback();
        result.imported = 0;
        result.failure = QStringLiteral("Не удалось записать пользователей в базу данных");
    }
    if (!result.ran) {
        setStatus(result.failure);
        return result;
    }
    for (const UserTextImport::Refusal &r : result.refused)
        m_report->addItem(UserTextImport::reportLine(r));
    setStatus(result.failure.isEmpty() ? QStringLiteral("Импорт завершен") : result.failure);
    m_summary->setText(QStringLiteral("Добавлено пользователей: %1, отклонено строк: %2")
                           .arg(result.imported)
                           .arg(result.refused.size()));
    return result;
}

} // namespace mervok::console
