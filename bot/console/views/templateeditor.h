#pragma once
// The template editor (TTemplateF): creates a template or edits the one chosen on the templates
// page, and stores it in the engine's template list on "OK".

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace mervok::engine {
class TemplateList;
}

namespace mervok::console {

class Prompter;

class TemplateEditor : public QDialog
{
    Q_OBJECT
public:
    // row < 0 creates a new template; otherwise the fields come from that row, which is the one
    // "OK" writes back to.
    TemplateEditor(engine::TemplateList &templates, int row, Prompter &prompter, QWidget *parent = nullptr);

    // Opens the editor modally; true when the template was stored.
    static bool run(engine::TemplateList &templates, int row, Prompter &prompter, QWidget *parent);

    // "OK": refuses an incomplete template with a notice, otherwise stores it and closes.
    bool storeTemplate();
    // "Загрузить из файла" and "Сохранить в файл" with the file already chosen.
    bool loadFromFile(const QString &path);
    bool saveToFile(const QString &path);

    int row() const { return m_row; }
    QLineEdit *nameEdit() const { return m_name; }
    QPlainTextEdit *contentEdit() const { return m_content; }
    QCheckBox *chatBox() const { return m_chat; }
    QCheckBox *privateBox() const { return m_private; }

private:
    engine::TemplateList &m_templates;
    Prompter &m_prompter;
    int m_row;
    QLineEdit *m_name;
    QPlainTextEdit *m_content;
    QCheckBox *m_chat;
    QCheckBox *m_private;
};

} // namespace mervok::console
