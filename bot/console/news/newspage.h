#pragma once
// "Новости": the news list with its editor, and the news broadcast with its progress.

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace mervok::news {
class NewsService;
struct NewsItem;
} // namespace mervok::news

namespace mervok::console {

class PageContext;

// "Добавление новости" / "Редактирование новости".
class NewsEditor : public QDialog
{
    Q_OBJECT
public:
    NewsEditor(const news::NewsItem &item, bool adding, QWidget *parent = nullptr);
    news::NewsItem item() const;

private:
    QCheckBox *m_available;
    QLineEdit *m_title;
    QDateEdit *m_date;
    QRadioButton *m_oneLine;
    QRadioButton *m_inFile;
    QLineEdit *m_text;
    QLineEdit *m_file;
    QSpinBox *m_reads;
    QLineEdit *m_author;
};

class NewsPage : public QWidget
{
    Q_OBJECT
public:
    NewsPage(PageContext &context, news::NewsService &news, QWidget *parent = nullptr);

    void showList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void edit(int row);
    void move(int delta);

    PageContext &m_context;
    news::NewsService &m_news;
    QTableWidget *m_grid;
    QComboBox *m_target;
    QComboBox *m_city;
    QPlainTextEdit *m_text;
    QLabel *m_length;
    QProgressBar *m_progress;
};

} // namespace mervok::console
