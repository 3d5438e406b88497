#pragma once
// The settings page "Шаблоны": the operator's ready texts with "Добавить", "Редактировать",
// "Удалить" and "Очистить"; the editing itself is done in the template editor.

#include <functional>

#include <QWidget>

class QTableView;

namespace mervok::engine {
class TemplateList;
}

namespace mervok::console {

class PageContext;

class TemplatesPage : public QWidget
{
    Q_OBJECT
public:
    // How the page opens the editor (row < 0: a new template); a test replaces the modal one.
    using EditorRunner = std::function<void(int row)>;

    TemplatesPage(PageContext &context, engine::TemplateList &templates, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    void setEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }

    void addTemplate();
    void editSelected();
    bool removeSelected();
    // "Очистить" after the operator's Yes.
    bool clearAfterAsking();

private:
    int selectedRow() const;

    PageContext &m_context;
    engine::TemplateList &m_templates;
    QTableView *m_table;
    EditorRunner m_runEditor;
};

} // namespace mervok::console
