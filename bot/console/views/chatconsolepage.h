#pragma once
// The sub-page "Чат": the chat console with the relayed chat lines, the operator's send box with
// "Отправить всем" and "Для комнаты:", and saving and clearing the console.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListView;
class QSpinBox;

namespace mervok::console {

class LineModel;
class PageContext;

class ChatConsolePage : public QWidget
{
    Q_OBJECT
public:
    explicit ChatConsolePage(PageContext &context, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    QLineEdit *input() const { return m_input; }
    // The templates offered beside the send box; choosing one inserts it at the cursor.
    QComboBox *templates() const { return m_templates; }
    void insertTemplate(int index);
    // "Отправить всем": the number of lines sent.
    int sendToAll();
    void saveToFile(const QString &path);
    void clearAfterAsking();

private:
    void rebuildTemplates();

    PageContext &m_context;
    LineModel *m_model;
    QListView *m_list;
    QLineEdit *m_input;
    QComboBox *m_templates;
    QCheckBox *m_forRoom;
    QSpinBox *m_room;
};

} // namespace mervok::console
