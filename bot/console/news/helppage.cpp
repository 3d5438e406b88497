#include "helppage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QUrl>
#include <QVBoxLayout>

#include "../pagecontext.h"
#include "../prompter.h"
#include "bot/commands/commandtable.h"
#include "bot/engine/engine.h"
#include "bot/news/helpservice.h"
#include "bot/store/columns.h"
#include "bot/store/rows.h"
#include "bot/store/textfile.h"

namespace mervok::console {

HelpPage::HelpPage(PageContext &context, news::HelpService &help, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_help(help)
{
    auto *layout = new QVBoxLayout(this);
    auto *only = new QCheckBox(QStringLiteral("Показывать пользователю только доступную для него справку"), this);
    only->setObjectName(QStringLiteral("chOnlyAvailableHelp"));
    only->setChecked(help.onlyAvailable);
    connect(only, &QCheckBox::toggled, this, [this](bool on) { m_help.onlyAvailable = on; });
    layout->addWidget(only);

    auto *splitter = new QSplitter(this);
    auto *left = new QGroupBox(QStringLiteral("Категории"), splitter);
    auto *leftLayout = new QVBoxLayout(left);
    m_list = new QListWidget(left);
    m_list->setObjectName(QStringLiteral("lvHelpCategories"));
    leftLayout->addWidget(m_list);
    auto *listButtons = new QGridLayout;
    m_edit = new QPushButton(QStringLiteral("Редактировать"), left);
    m_edit->setObjectName(QStringLiteral("btnEditHelp"));
    auto *remove = new QPushButton(QStringLiteral("Удалить"), left);
    remove->setObjectName(QStringLiteral("btnDeleteHelp"));
    auto *guest = new QPushButton(QStringLiteral("Справка для гостей"), left);
    guest->setObjectName(QStringLiteral("btnGuestHelp"));
    listButtons->addWidget(m_edit, 0, 0);
    listButtons->addWidget(remove, 0, 1);
    listButtons->addWidget(guest, 1, 0, 1, 2);
    leftLayout->addLayout(listButtons);

    auto *right = new QGroupBox(QStringLiteral("Текст справки"), splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(new QLabel(QStringLiteral("Название категории:"), right));
    m_name = new QLineEdit(right);
    m_name->setObjectName(QStringLiteral("edHelpName"));
    // The characters a category name may not hold go as they are typed.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString clean = news::HelpService::cleanName(text);
        if (clean != text)
            m_name->setText(clean);
    });
    rightLayout->addWidget(m_name);
    m_text = new QPlainTextEdit(right);
    m_text->setObjectName(QStringLiteral("memHelpText"));
    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("Команды:"), right));
    auto *commandWords = new QComboBox(right);
    commandWords->setObjectName(QStringLiteral("cbHelpCommands"));
    tools->addWidget(commandWords, 1);
    auto *autofill = new QPushButton(QStringLiteral("Автозаполнение"), right);
    autofill->setObjectName(QStringLiteral("btnHelpAutofill"));
    auto *load = new QPushButton(QStringLiteral("Загрузить"), right);
    auto *saveAs = new QPushButton(QStringLiteral("Сохранить в файл"), right);
    auto *clear = new QPushButton(QStringLiteral("Очистить"), right);
    tools->addWidget(autofill);
    rightLayout->addLayout(tools);
    rightLayout->addWidget(m_text, 1);
    auto *fileTools = new QHBoxLayout;
    for (QPushButton *b : {load, saveAs, clear})
        fileTools->addWidget(b);
    fileTools->addStretch();
    rightLayout->addLayout(fileTools);
    // The words of each command as the active profile has them, with the command's description.
    QList<std::pair<QString, QString>> entries;
    if (m_context.engine) {
        for (const commands::CommandInfo &info : commands::CommandTable::all()) {
            if (info.access == commands::CommandAccess::NotCommand || !info.hasAction)
                continue;
            const QString words = m_context.engine->commandWord(info.column);
            if (!words.isEmpty())
                entries.append({words, info.description});
        }
    }
    commandWords->addItem(QString());
    for (const auto &[words, description] : entries)
        commandWords->addItem(words);
    connect(commandWords, &QComboBox::activated, this, [this, commandWords](int index) {
        if (index > 0)
            m_text->insertPlainText(commandWords->itemText(index));
        commandWords->setCurrentIndex(0);
    });
    connect(autofill, &QPushButton::clicked, this, [this, entries] {
        QStringList lines;
        for (const auto &[words, description] : entries)
            lines.append(words + QStringLiteral(" - ") + description);
        m_text->setPlainText(lines.join(u'\n'));
    });
    connect(load, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Текст справки"), QString(),
                                                          QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
        if (!path.isEmpty())
            m_text->setPlainText(store::readTextFile(path).value_or(QString()));
    });
    connect(saveAs, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Текст справки"), QString(),
                                                          QStringLiteral("Текстовые файлы (*.txt)"));
        if (!path.isEmpty() && !store::writeTextFileAtomic(path, m_text->toPlainText()))
            m_context.prompter->warn(this, QString(), QStringLiteral("Не удалось записать файл ") + path);
    });
    connect(clear, &QPushButton::clicked, m_text, &QPlainTextEdit::clear);
    rightLayout->addWidget(new QLabel(QStringLiteral("Кому доступен просмотр категории:"), right));
    m_groups = new QListWidget(right);
    m_groups->setObjectName(QStringLiteral("lvHelpGroups"));
    m_groups->setMaximumHeight(110);
    rightLayout->addWidget(m_groups);
    auto *groupButtons = new QHBoxLayout;
    auto *all = new QPushButton(QStringLiteral("Выбрать все"), right);
    auto *none = new QPushButton(QStringLiteral("Убрать все"), right);
    m_add = new QPushButton(QStringLiteral("Добавить"), right);
    m_add->setObjectName(QStringLiteral("btnAddHelp"));
    groupButtons->addWidget(all);
    groupButtons->addWidget(none);
    groupButtons->addStretch();
    groupButtons->addWidget(m_add);
    rightLayout->addLayout(groupButtons);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    left->setMinimumWidth(220);
    m_list->setMinimumWidth(160);
    layout->addWidget(splitter, 1);

    if (m_context.engine) {
        const QVariantList names = m_context.engine->rows(store::TableId::Groups).list(store::Groups::GName);
        for (const QVariant &v : names) {
            auto *item = new QListWidgetItem(v.toString(), m_groups);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    auto checkAll = [this](Qt::CheckState state) {
        for (int i = 0; i < m_groups->count(); ++i)
            m_groups->item(i)->setCheckState(state);
    };
    connect(all, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Checked); });
    connect(none, &QPushButton::clicked, this, [checkAll] { checkAll(Qt::Unchecked); });
    connect(m_add, &QPushButton::clicked, this, &HelpPage::store);
    connect(m_edit, &QPushButton::clicked, this, [this] { loadCategory(m_list->currentRow()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { loadCategory(m_list->currentRow()); });
    connect(remove, &QPushButton::clicked, this, &HelpPage::removeCategory);
    connect(guest, &QPushButton::clicked, this, &HelpPage::openGuestHelp);
    showCategories();
}

void HelpPage::showCategories()
{
    m_list->clear();
    for (const news::HelpCategory &c : m_help.categories()) {
        auto *item = new QListWidgetItem(c.name, m_list);
        item->setToolTip(c.groups);
    }
}

void HelpPage::loadCategory(int row)
{
    if (row < 0 || row >= m_help.categories().size())
        return;
    const news::HelpCategory &c = m_help.categories().at(row);
    m_editing = row;
    m_name->setText(c.name);
    m_text->setPlainText(m_help.readText(c.name));
    const QStringList groups = c.groups.split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i < m_groups->count(); ++i)
        m_groups->item(i)->setCheckState(groups.contains(m_groups->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    m_add->setText(QStringLiteral("Сохранить"));
}

void HelpPage::store()
{
    const QString name = news::HelpService::cleanName(m_name->text().trimmed());
    if (name.isEmpty()) {
        m_context.prompter->warn(this, QString(), QStringLiteral("Введите название категории"));
        return;
    }
    if (m_text->toPlainText().isEmpty()) {
        m_context.prompter->warn(this, QString(), QStringLiteral("Введите содержимое справки"));
        return;
    }
    QStringList chosen;
    for (int i = 0; i < m_groups->count(); ++i) {
        if (m_groups->item(i)->checkState() == Qt::Checked)
            chosen.append(m_groups->item(i)->text());
    }
    if (chosen.isEmpty()) {
        m_context.prompter->warn(
            this, QString(),
            QStringLiteral("Не выбраны группы пользователей, для которых будет доступна данная категория"));
        return;
    }
    QList<news::HelpCategory> categories = m_help.categories();
    const news::HelpCategory category{name, news::HelpService::groupList(chosen)};
    if (m_editing >= 0 && m_editing < categories.size()) {
        // A renamed category takes its text along to the new file name.
        if (categories.at(m_editing).name.toLower() != name.toLower())
            m_help.removeText(categories.at(m_editing).name);
        categories[m_editing] = category;
    } else {
        categories.append(category);
    }
    const bool written = m_help.writeText(name, m_text->toPlainText()) && m_help.setCategories(categories);
    if (!written)
        m_context.prompter->warn(this, QString(), QStringLiteral("Не удалось записать файл ") + m_help.listPath());
    clearInputs();
    showCategories();
}

void HelpPage::removeCategory()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_help.categories().size())
        return;
    QList<news::HelpCategory> categories = m_help.categories();
    m_help.removeText(categories.at(row).name);
    categories.removeAt(row);
    m_help.setCategories(categories);
    if (m_editing == row)
        clearInputs();
    showCategories();
}

void HelpPage::clearInputs()
{
    m_editing = -1;
    m_name->clear();
    m_text->clear();
    for (int i = 0; i < m_groups->count(); ++i)
        m_groups->item(i)->setCheckState(Qt::Unchecked);
    m_add->setText(QStringLiteral("Добавить"));
}

void HelpPage::openGuestHelp()
{
    const QString path = m_help.guestHelpPath();
    if (!QFileInfo::exists(path))
        store::writeTextFileAtomic(path, QString());
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace mervok::console
