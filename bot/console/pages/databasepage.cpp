#include "databasepage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "bot/console/pagecontext.h"
#include "bot/console/prompter.h"
#include "bot/console/screenshotwriter.h"
#include "importusersdialog.h"
#include "upgradewindow.h"
#include "bot/engine/engine.h"
#include "bot/store/database.h"
#include "bot/store/schema.h"
#include "bot/store/tabletransfer.h"
#include "bot/store/upgrade.h"

namespace mervok::console {

namespace {

using store::TableId;

// The rows' tables, in the order of captions().
constexpr TableId kTables[] = {TableId::Users, TableId::Settings, TableId::Commands, TableId::Rooms,
                               TableId::Groups, TableId::Jokes, TableId::Shop};

QString defaultChooser(QWidget *parent, DatabasePage::Dialog dialog, const QString &filter, const QString &proposed)
{
    if (dialog == DatabasePage::Dialog::Open)
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    return QFileDialog::getSaveFileName(parent, QString(), proposed, filter);
}

QString grabbed(QWidget &w, const QString &folder, const QString &name)
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return w.grab().save(path) ? path : QString();
}

// The two windows of the table transfer as the operator meets them: the import of users from a
// text file with a file chosen (nothing is imported), and the upgrade window at work.
QStringList shootWindows(MainWindow &, PageContext &context, const QString &folder)
{
    QStringList written;
    QTemporaryDir sample;
    const QString file = QDir(sample.path()).filePath(QStringLiteral("users.txt"));
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(QStringLiteral("600001;Аня;20\r\n600002;Боря;31\r\n600003;Вова;22\r\n600004;Гена;25\r\n").toUtf8());
        out.close();
    }
    {
        ImportUsersDialog dialog(context, context.window);
        dialog.show();
        dialog.fileEdit()->setText(file);
        for (const QString &name : {QStringLiteral("UIN"), QStringLiteral("Nick"), QStringLiteral("age")}) {
            const QList<QListWidgetItem *> found = dialog.available()->findItems(name, Qt::MatchFixedString);
            if (found.isEmpty())
                continue;
            dialog.available()->setCurrentItem(found.first());
            dialog.moveToOrder();
        }
        written << grabbed(dialog, folder, QStringLiteral("importusers"));
        dialog.hide();
    }
    UpgradeWindow upgrade(context.window);
    upgrade.showState(QStringLiteral("Обновление таблицы \"Users\""), QStringLiteral("Добавление поля \"MsgHighPrioritet\"..."), 61, 63);
    upgrade.show();
    written << grabbed(upgrade, folder, QStringLiteral("upgradewindow.database"));
    upgrade.hide();
    return written;
}

} // namespace

void DatabasePage::addScreenshots()
{
    static const bool added = [] {
        ScreenshotWriter::addExtra({{}, &shootWindows});
        return true;
    }();
    Q_UNUSED(added)
}

const QStringList &DatabasePage::captions()
{
    static const QStringList all = {QStringLiteral("Пользователи"), QStringLiteral("Основные настройки"),
                                    QStringLiteral("Команды"),      QStringLiteral("Комнаты"),
                                    QStringLiteral("Группы"),       QStringLiteral("Анекдоты"),
                                    QStringLiteral("Услуги")};
    return all;
}

DatabasePage::DatabasePage(PageContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_list(new QTreeWidget(this))
{
    chooseFile = [this](Dialog dialog, const QString &filter, const QString &proposed) {
        return defaultChooser(this, dialog, filter, proposed);
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto add = [&](const QString &text, QStyle::StandardPixmap icon, void (DatabasePage::*slot)()) {
        QAction *a = bar->addAction(style()->standardIcon(icon), text);
        a->setObjectName(text);
        connect(a, &QAction::triggered, this, slot);
    };
    add(QStringLiteral("Включить"), QStyle::SP_DialogYesButton, &DatabasePage::switchOn);
    add(QStringLiteral("Отключить"), QStyle::SP_DialogNoButton, &DatabasePage::switchOff);
    add(QStringLiteral("Импорт"), QStyle::SP_DialogOpenButton, &DatabasePage::importTable);
    add(QStringLiteral("Экспорт"), QStyle::SP_DialogSaveButton, &DatabasePage::exportTable);
    add(QStringLiteral("Апгрейд"), QStyle::SP_ArrowUp, &DatabasePage::upgradeTable);
    add(QStringLiteral("Обновить"), QStyle::SP_BrowserReload, &DatabasePage::refresh);
    layout->addWidget(bar);

    m_list->setHeaderLabels({QStringLiteral("База данных"), QStringLiteral("Полей"), QStringLiteral("Записей")});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (const QString &caption : captions())
        m_list->addTopLevelItem(new QTreeWidgetItem({caption, QStringLiteral("1"), QStringLiteral("1")}));
    layout->addWidget(m_list);
}

QAction *DatabasePage::action(const QString &text) const
{
    return findChild<QAction *>(text);
}

void DatabasePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

int DatabasePage::selectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void DatabasePage::log(const QString &line)
{
    if (m_context.engine)
        m_context.engine->addEventLog(line);
}

void DatabasePage::refresh()
{
    store::Database *db = m_context.database;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_list->topLevelItem(row);
        const bool open = db && db->rows(kTables[row]).isOpen();
        item->setIcon(0, style()->standardIcon(open ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
        if (open) {
            item->setText(1, QString::number(store::TableTransfer(*db).columnCount(kTables[row])));
            item->setText(2, QString::number(db->rows(kTables[row]).count()));
        }
    }
}

void DatabasePage::switchOn()
{
    const int row = selectedRow();
    if (row < 0 || !m_context.database)
        return;
    QString why;
    if (!m_context.database->reopenTable(kTables[row], &why)) {
        if (m_context.prompter)
            m_context.prompter->warn(this, QString(), why);
        return;
    }
    m_list->topLevelItem(row)->setIcon(0, style()->standardIcon(QStyle::SP_DialogYesButton));
    log(QStringLiteral("Включение таблицы \"%1\"").arg(captions().at(row)));
}

void DatabasePage::switchOff()
{
    const int row = selectedRow();
    if (row < 0 || !m_context.database)
        return;
    m_context.database->closeTable(kTables[row]);
    log(QStringLiteral("Отключение таблицы \"%1\"").arg(captions().at(row)));
}

void DatabasePage::importTable()
{
    const int row = selectedRow();
    if (row < 0 || !m_context.database)
        return;
    const QString file = chooseFile(Dialog::Open, QStringLiteral("Таблицы (*.xml *.adtg)"), QString());
    if (file.isEmpty())
        return;
    QString why;
    if (!store::TableTransfer(*m_context.database).importTable(kTables[row], file, &why)) {
        // A refused file changes nothing; the operator learns why.
        if (m_context.prompter)
            m_context.prompter->warn(this, QStringLiteral("Импорт"), why);
        return;
    }
    log(QStringLiteral("Импорт таблицы \"%1\" из файла <u>%2</u>").arg(captions().at(row), file));
    refresh();
}

void DatabasePage::exportTable()
{
    const int row = selectedRow();
    if (row < 0 || !m_context.database)
        return;
    QString file = chooseFile(Dialog::Save, QStringLiteral("XML (*.xml);;ADTG (*.adtg)"), captions().at(row) + ".xml");
    if (file.isEmpty())
        return;
    // The table is written in the XML form whichever filter was chosen; the name says so.
    const QFileInfo info(file);
    if (info.suffix().compare(u"xml", Qt::CaseInsensitive) != 0)
        file = info.suffix().isEmpty() ? file + ".xml" : info.path() + u'/' + info.completeBaseName() + ".xml";
    QString why;
    if (!store::TableTransfer(*m_context.database).exportTable(kTables[row], file, &why)) {
        if (m_context.prompter)
            m_context.prompter->warn(this, QStringLiteral("Экспорт"), why);
        return;
    }
    log(QStringLiteral("Экспорт таблицы \"%1\" в файл <u>%2</u>").arg(captions().at(row), file));
}

void DatabasePage::upgradeTable()
{
    const int row = selectedRow();
    if (row < 0 || !m_context.database)
        return;
    store::Database &db = *m_context.database;
    const TableId id = kTables[row];
    // Only this table is closed while it gains columns, and it is opened again after: the other
    // tables keep serving.
    const bool wasOpen = db.rows(id).isOpen();
    db.closeTable(id);
    // Its window shows the lines and the progress while the table gains its columns.
    UpgradeWindow window(this);
    window.showCentred();
    store::UpgradeObserver shown;
    shown.tableLine = [&window](const QString &line) { window.setTableLine(line); };
    shown.columnLine = [&window](const QString &line) { window.setColumnLine(line); };
    shown.progress = [&window](int position, int maximum) { window.setProgress(position, maximum); };
    shown.eventLog = [this](const QString &line) { log(line); };
    if (m_context.engine) {
        engine::Engine *engine = m_context.engine;
        shown.error = [engine](const QString &table, const QString &text) { engine->addError(-1, text, table); };
    }
    const bool ok = store::DatabaseUpgrade(db, shown).upgradeTable(id);
    if (observeUpgrade)
        observeUpgrade(window);
    if (wasOpen || ok)
        db.reopenTable(id);
    if (ok)
        log(QStringLiteral("Апгрейд таблицы \"%1\"").arg(captions().at(row)));
    else if (m_context.engine)
        m_context.engine->addError(-1, QStringLiteral("Апгрейд таблицы \"%1\" завершился неудачно").arg(captions().at(row)));
    refresh();
}

} // namespace mervok::console
