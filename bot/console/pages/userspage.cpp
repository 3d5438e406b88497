#include "userspage.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "bot/store/database.h"
#include "bot/store/table.h"
#include "bot/store/tabletransfer.h"
#include "bot/engine/engine.h"
#include "../pagecontext.h"
#include "../prompter.h"
#include "../tablemodel.h"
#include "importusersdialog.h"
#include "tablepageactions.h"
#include "usereditor.h"

namespace mervok::console {

namespace {

QString users()
{
    return QStringLiteral("Users");
}

struct Preset
{
    const char *caption;
    const char *expression;
};

// Kicked users (Room = 0) are in neither of the last two.
const Preset kPresets[] = {
    {"-", ""},
    {"Забаненные пользователи", "Ban=True"},
    {"Игнорируемые пользователи", "Mute=True"},
    {"Пользователи онлайн", "Room>0"},
    {"Пользователи оффлайн", "Room=-1"},
};

} // namespace

UsersPage::UsersPage(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_model(new TableModel(*context.database, users(), this))
    , m_grid(new QTableView)
    , m_mass(new QMenu(this))
    , m_filterPanel(new QWidget)
    , m_preset(new QComboBox)
    , m_column(new QComboBox)
    , m_operator(new QComboBox)
    , m_value(new QLineEdit)
    , m_count(new QLabel)
{
    auto *warning = new QLabel(QStringLiteral("Редактировать данные при включенном чате не рекомендуется"));
    warning->setObjectName(QStringLiteral("lbUsersNote"));
    warning->setProperty("role", QStringLiteral("warning"));

    m_grid->setObjectName(QStringLiteral("dbgUsers"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setDefaultSectionSize(96);
    TablePageActions::fitCaptions(*m_grid);
    m_grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { editSelected(); });

    const auto button = [](const QString &name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        return b;
    };
    auto *addEnd = button(QStringLiteral("btnAddUserEnd"), QStringLiteral("Добавить в конец таблицы"));
    auto *addBefore = button(QStringLiteral("btnAddUserBefore"), QStringLiteral("Добавить перед выбранным"));
    auto *edit = button(QStringLiteral("btnEditUser"), QStringLiteral("Изменить"));
    auto *remove = button(QStringLiteral("btnDeleteUser"), QStringLiteral("Удалить"));
    auto *ban = button(QStringLiteral("btnBanUser"), QStringLiteral("Забанить"));
    auto *unban = button(QStringLiteral("btnUnbanUser"), QStringLiteral("Разбанить"));
    auto *filter = button(QStringLiteral("btnUserFilter"), QStringLiteral("Фильтр"));
    filter->setCheckable(true);
    auto *mass = new QToolButton;
    mass->setObjectName(QStringLiteral("btnMassActions"));
    mass->setText(QStringLiteral("Массовые действия"));
    mass->setPopupMode(QToolButton::InstantPopup);
    mass->setMenu(m_mass);
    mass->setToolButtonStyle(Qt::ToolButtonTextOnly);

    connect(addEnd, &QPushButton::clicked, this, [this] { addUser(false); });
    connect(addBefore, &QPushButton::clicked, this, [this] { addUser(true); });
    connect(edit, &QPushButton::clicked, this, [this] { editSelected(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(ban, &QPushButton::clicked, this, [this] { setBanOfSelected(true); });
    connect(unban, &QPushButton::clicked, this, [this] { setBanOfSelected(false); });
    connect(filter, &QPushButton::toggled, m_filterPanel, &QWidget::setVisible);

    const struct
    {
        const char *id;
        const char *caption;
        const char *column;
        QVariant value;
    } massEntries[] = {
        {"miKickAll", "Выкинуть всех из комнат", "Room", -1},
        {"miBanAll", "Забанить всех", "Ban", true},
        {"miUnbanAll", "Разбанить всех", "Ban", false},
        {"miMuteAll", "Игнорировать всех", "Mute", true},
        {"miUnmuteAll", "Убрать всех из игнора", "Mute", false},
        {"miResetSteps", "Отменить пошаговые действия", "step", QStringLiteral("nil")},
    };
    for (const auto &e : massEntries) {
        QAction *a = m_mass->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QString::fromLatin1(e.id));
        const QString column = QString::fromLatin1(e.column);
        const QVariant value = e.value;
        connect(a, &QAction::triggered, this, [this, column, value] { runMassAction(column, value); });
    }

    // The filter panel.
    m_filterPanel->setObjectName(QStringLiteral("pnUserFilter"));
    m_preset->setObjectName(QStringLiteral("cbFilterPreset"));
    for (const auto &p : kPresets)
        m_preset->addItem(QString::fromUtf8(p.caption));
    m_column->setObjectName(QStringLiteral("cbUserFields"));
    m_column->addItems(m_model->columnNames());
    m_operator->setObjectName(QStringLiteral("cbFilterOperator"));
    m_operator->addItems({QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral("<"),
                          QStringLiteral(">="), QStringLiteral("<=")});
    m_value->setObjectName(QStringLiteral("eFilterValue"));
    m_value->setPlaceholderText(QStringLiteral("значение"));
    auto *apply = button(QStringLiteral("btnApplyFilter"), QStringLiteral("Применить"));
    auto *reset = button(QStringLiteral("btnResetFilter"), QStringLiteral("Сбросить"));
    auto *hide = button(QStringLiteral("btnHideFilter"), QStringLiteral("Скрыть"));
    m_count->setObjectName(QStringLiteral("lbUserCount"));
    connect(m_preset, &QComboBox::activated, this, [this](int i) { applyPreset(i); });
    connect(apply, &QPushButton::clicked, this, [this] { applyCondition(); });
    connect(m_value, &QLineEdit::returnPressed, this, [this] { applyCondition(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetFilter(); });
    connect(hide, &QPushButton::clicked, filter, [filter] { filter->setChecked(false); });

    auto *fl = new QGridLayout(m_filterPanel);
    fl->setContentsMargins(0, 4, 0, 0);
    fl->addWidget(new QLabel(QStringLiteral("Фильтр:")), 0, 0);
    fl->addWidget(m_preset, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Условие:")), 0, 2);
    fl->addWidget(m_column, 0, 3);
    fl->addWidget(m_operator, 0, 4);
    fl->addWidget(m_value, 0, 5);
    fl->addWidget(apply, 0, 6);
    fl->addWidget(reset, 0, 7);
    fl->addWidget(hide, 0, 8);
    fl->setColumnStretch(5, 1);
    m_filterPanel->setVisible(false);

    auto *actions = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(addEnd), static_cast<QWidget *>(addBefore),
                       static_cast<QWidget *>(edit), static_cast<QWidget *>(remove)})
        actions->addWidget(w);
    actions->addStretch(1);
    auto *second = new QHBoxLayout;
    second->addWidget(ban);
    second->addWidget(unban);
    second->addSpacing(12);
    second->addWidget(filter);
    second->addWidget(mass);
    second->addWidget(transferButton(QStringLiteral("btnUsersImport"), QStringLiteral("Импорт"),
                                     {{QStringLiteral("XML, ADTG"), [this] { importXml(); }},
                                      {QStringLiteral("TXT"), [this] { importText(); }}}));
    second->addWidget(transferButton(QStringLiteral("btnUsersExport"), QStringLiteral("Экспорт"),
                                     {{QStringLiteral("XML"), [this] { exportFile(QStringLiteral("Users.xml")); }},
                                      {QStringLiteral("ADTG"), [this] { exportFile(QStringLiteral("Users.adtg")); }}}));
    second->addStretch(1);
    second->addWidget(m_count);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(6, 6, 6, 6);
    col->addWidget(warning);
    col->addWidget(m_grid, 1);
    col->addLayout(actions);
    col->addLayout(second);
    col->addWidget(m_filterPanel);

    setTabOrder(m_grid, addEnd);
    showCount();
}

qint64 UsersPage::selectedRowId() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_model->rowIdAt(i.row()) : 0;
}

QToolButton *UsersPage::transferButton(const QString &name, const QString &text,
                                      const QList<std::pair<QString, std::function<void()>>> &entries)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *menu = new QMenu(button);
    for (const auto &[caption, run] : entries)
        connect(menu->addAction(caption), &QAction::triggered, this, run);
    button->setMenu(menu);
    return button;
}

QString UsersPage::chosenFile(bool save, const QString &filter, const QString &proposed)
{
    if (chooseFile)
        return chooseFile(save, filter, proposed);
    return save ? QFileDialog::getSaveFileName(this, QString(), proposed, filter)
                : QFileDialog::getOpenFileName(this, QString(), QString(), filter);
}

void UsersPage::importXml()
{
    const QString file = chosenFile(false, QStringLiteral("Таблицы (*.xml *.adtg)"), QString());
    if (file.isEmpty())
        return;
    QString why;
    if (!store::TableTransfer(*m_context.database).importTable(store::TableId::Users, file, &why)) {
        if (m_context.prompter)
            m_context.prompter->warn(this, QStringLiteral("Импорт"), why);
        return;
    }
    if (m_context.engine)
        m_context.engine->addEventLog(QStringLiteral("Импорт таблицы пользователей из файла <u>%1</u>").arg(file));
    refresh();
    showCount();
}

void UsersPage::importText()
{
    if (!m_context.database)
        return;
    ImportUsersDialog dialog(m_context, this);
    if (onImportDialog)
        onImportDialog(dialog);
    else
        dialog.exec();
    refresh();
    showCount();
}

void UsersPage::exportFile(const QString &proposed)
{
    const bool xml = proposed.endsWith(u".xml");
    const QString file = chosenFile(true, xml ? QStringLiteral("XML (*.xml)") : QStringLiteral("ADTG (*.adtg)"), proposed);
    if (file.isEmpty())
        return;
    QString why;
    // The binary form is refused by the table files with a message that says to use XML.
    if (!store::TableTransfer(*m_context.database).exportTable(store::TableId::Users, file, &why)) {
        if (m_context.prompter)
            m_context.prompter->warn(this, QStringLiteral("Экспорт"), why);
        return;
    }
    if (!xml && m_context.engine)
        m_context.engine->addEventLog(QStringLiteral("Экспорт таблицы пользователей в файл <u>%1</u>").arg(file));
}

void UsersPage::refresh()
{
    const qint64 keep = selectedRowId();
    const int column = m_grid->currentIndex().column();
    m_model->refresh();
    const int row = m_model->rowOf(keep);
    if (row >= 0)
        m_grid->setCurrentIndex(m_model->index(row, qMax(0, column)));
}

void UsersPage::showCount()
{
    m_count->setText(QStringLiteral("Пользователей: ") + QString::number(m_model->rowCount()));
}

void UsersPage::showEvent(QShowEvent *event)
{
    refresh();
    showCount();
    QWidget::showEvent(event);
}

bool UsersPage::applyPreset(int index)
{
    if (index < 0 || index >= int(std::size(kPresets)))
        return false;
    if (m_context.loggedIn()) {
        m_context.prompter->inform(this, QStringLiteral("Фильтр недоступен во включенном чате"));
        return false;
    }
    const QString expression = QString::fromLatin1(kPresets[index].expression);
    bool ok = true;
    if (expression.isEmpty())
        m_model->clearFilter();
    else
        ok = m_model->setFilter(expression);
    showCount();
    return ok;
}

bool UsersPage::applyCondition()
{
    if (m_context.loggedIn()) {
        m_context.prompter->inform(this, QStringLiteral("Фильтр недоступен во включенном чате"));
        return false;
    }
    const QString value = m_value->text().trimmed();
    if (value.isEmpty()) {
        m_model->clearFilter();
        return true;
    }
    // The column comes from the list and the value is bound, never pasted into SQL: a value that is
    // no number or truth word is taken as text.
    QString literal = value;
    bool isNumber = false;
    value.toLongLong(&isNumber);
    const bool isTruth = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                         || value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
    if (!isNumber && !isTruth) {
        if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
            literal = value;
        else
            literal = QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("''"))
                      + QLatin1Char('\'');
    }
    const QString expression =
        QLatin1Char('[') + m_column->currentText() + QStringLiteral("] ") + m_operator->currentText() + QLatin1Char(' ') + literal;
    if (!m_model->setFilter(expression)) {
        m_context.prompter->inform(this, QStringLiteral("Задано неверное условие фильтра"));
        m_value->setFocus();
        return false;
    }
    return true;
}

void UsersPage::resetFilter()
{
    m_model->clearFilter();
    m_preset->setCurrentIndex(0);
    showCount();
}

QList<std::pair<QString, QVariant>> UsersPage::newUserValues(const QString &today)
{
    return {{QStringLiteral("UIN"), 0},
            {QStringLiteral("Nick"), QStringLiteral("Новый пользователь")},
            {QStringLiteral("Room"), -1},
            {QStringLiteral("Group"), QStringLiteral("Пользователи")},
            {QStringLiteral("Sex"), QStringLiteral("Не указан")},
            {QStringLiteral("lastRoom"), -1},
            {QStringLiteral("lastOnline"), today},
            {QStringLiteral("RegDate"), today},
            {QStringLiteral("step"), QStringLiteral("nil")},
            {QStringLiteral("lastmsg"), QStringLiteral("-")},
            {QStringLiteral("nickhistory"), QStringLiteral("nil")},
            {QStringLiteral("BanReason"), QStringLiteral("Не указана")},
            {QStringLiteral("Maritalstatus"), 2},
            {QStringLiteral("canAddJokes"), true},
            {QStringLiteral("BDate"), QStringLiteral("1900-01-01")}};
}

void UsersPage::addUser(bool beforeSelected)
{
    // Rows have no position but their order of arrival, so "before the selected" also appends.
    Q_UNUSED(beforeSelected);
    store::Table *t = m_context.table(users());
    if (!t || !t->isOpen())
        return;
    const qlonglong id = TablePageActions::nextId(*t);
    const QString today = m_context.now().date().toString(Qt::ISODate);
    const qint64 keep = t->currentRowId();
    QVariantHash values;
    for (const auto &[column, value] : newUserValues(today))
        values.insert(column, value);
    values.insert(QStringLiteral("ID"), id);
    const bool ok = t->append(values);
    const qint64 added = ok ? t->currentRowId() : 0;
    if (keep)
        t->setCurrentRowId(keep);
    refresh();
    showCount();
    const int row = m_model->rowOf(added);
    if (row >= 0) {
        m_grid->setCurrentIndex(m_model->index(row, 0));
        UserEditor editor(m_context, added, QStringLiteral("Добавление нового пользователя"), this);
        if (!property("noEditorOnAdd").toBool())
            editor.exec();
        refresh();
    }
}

void UsersPage::editSelected()
{
    const qint64 rowId = selectedRowId();
    if (!rowId)
        return;
    UserEditor editor(m_context, rowId, QStringLiteral("Редактирование данных пользователя"), this);
    editor.exec();
    refresh();
}

void UsersPage::deleteSelected()
{
    store::Table *t = m_context.table(users());
    if (!t)
        return;
    if (TablePageActions::deleteRow(this, *m_context.prompter, *t, selectedRowId(),
                                    QStringLiteral("Вы действительно хотите удалить пользователя?")))
        m_context.showStatus(QStringLiteral("Пользователей: ") + QString::number(t->recordCount()));
    refresh();
    showCount();
}

void UsersPage::setBanOfSelected(bool ban)
{
    const QModelIndex i = m_grid->currentIndex();
    const int column = m_model->columnOf(QStringLiteral("Ban"));
    if (!i.isValid() || column < 0)
        return;
    m_model->setData(m_model->index(i.row(), column), ban ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void UsersPage::runMassAction(const QString &column, const QVariant &value)
{
    if (store::Table *t = m_context.table(users()))
        TablePageActions::setOnEveryRow(*t, column, value);
    refresh();
}

} // namespace mervok::console
