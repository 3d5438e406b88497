#pragma once
// The sub-page "События": the engine's event log as a plain text list or as a formatted list,
// following the log line by line; the operator switches between the two views.

#include <QWidget>

class QLabel;
class QListView;
class QRadioButton;

namespace mervok::console {

class LineModel;
class MarkupDelegate;
class PageContext;

class EventLogPage : public QWidget
{
    Q_OBJECT
public:
    explicit EventLogPage(PageContext &context, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    LineModel *model() const { return m_model; }
    void setHtmlView(bool html);
    bool isHtmlView() const;

private:
    void showCount();

    PageContext &m_context;
    LineModel *m_model;
    QListView *m_list;
    MarkupDelegate *m_delegate;
    QRadioButton *m_plain;
    QRadioButton *m_html;
    QLabel *m_count;
};

} // namespace mervok::console
