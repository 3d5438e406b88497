#pragma once
// "Справка": the help categories with their texts and the groups that may read each, and the
// guest help.

#include <QWidget>

class QCheckBox;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mervok::news {
class HelpService;
}

namespace mervok::console {

class PageContext;

class HelpPage : public QWidget
{
    Q_OBJECT
public:
    HelpPage(PageContext &context, news::HelpService &help, QWidget *parent = nullptr);

private:
    void showCategories();
    void loadCategory(int row);
    void store();
    void removeCategory();
    void clearInputs();
    void openGuestHelp();

    PageContext &m_context;
    news::HelpService &m_help;
    QListWidget *m_list;
    QLineEdit *m_name;
    QPlainTextEdit *m_text;
    QListWidget *m_groups;
    QPushButton *m_add;
    QPushButton *m_edit;
    int m_editing = -1; // the category whose changes "Сохранить" stores
};

} // namespace mervok::console
