#pragma once
// "Реклама": the adverts with their show periods and the two modes; and the periodic
// announcement ("Уведомления").

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace mervok::news {
class AdvertService;
class AnnounceService;
struct Advert;
} // namespace mervok::news

namespace mervok::console {

class PageContext;

// "Рекламный материал".
class AdvertEditor : public QDialog
{
    Q_OBJECT
public:
    AdvertEditor(const news::Advert &advert, QWidget *parent = nullptr);
    news::Advert advert() const;

private:
    QCheckBox *m_available;
    QLineEdit *m_variable;
    QPlainTextEdit *m_text;
    QDateTimeEdit *m_start;
    QDateTimeEdit *m_end;
};

class AdvertPage : public QWidget
{
    Q_OBJECT
public:
    AdvertPage(PageContext &context, news::AdvertService &adverts, QWidget *parent = nullptr);

private:
    void showList();
    void edit(int row);

    PageContext &m_context;
    news::AdvertService &m_adverts;
    QTableWidget *m_grid;
};

class AnnouncePage : public QWidget
{
    Q_OBJECT
public:
    AnnouncePage(PageContext &context, news::AnnounceService &announce, QWidget *parent = nullptr);
};

} // namespace mervok::console
