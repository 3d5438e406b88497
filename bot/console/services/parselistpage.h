#pragma once
// The "Список сайтов" page: the parse commands in list order with the actions that add, change,
// delete, open and close them, and "Проверка", which runs the selected command here and shows
// the reply a user would get.

#include "../formpage.h"

class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace mervok::services {
class SiteParseService;
}

namespace mervok::console {

class ParseEditor;

class ParseListPage : public FormPage
{
    Q_OBJECT
public:
    ParseListPage(PageContext &context, services::SiteParseService &service, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    ParseEditor *editor() const { return m_editor; }
    QLineEdit *parameterField() const { return m_parameter; }
    QPlainTextEdit *resultView() const { return m_result; }

    void add();
    void editSelected();
    void removeSelected();
    void setSelectedOpen(bool open);
    // "Проверка": the reply of the selected command for the parameter field.
    void check();

private:
    void reload();
    int selectedRow() const;

    services::SiteParseService &m_service;
    QTreeWidget *m_list;
    ParseEditor *m_editor;
    QLineEdit *m_parameter;
    QPlainTextEdit *m_result;
};

} // namespace mervok::console
