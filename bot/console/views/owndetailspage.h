#pragma once
// The page "Личные данные": one pool's own public details, asked from the server and written back.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace mervok::icq {
struct GeneralInfo;
struct MoreInfo;
} // namespace mervok::icq

namespace mervok::pools {
class OwnDetails;
class PoolManager;
} // namespace mervok::pools

namespace mervok::console {

class PageContext;

class OwnDetailsPage : public QWidget
{
    Q_OBJECT
public:
    OwnDetailsPage(PageContext &context, pools::PoolManager &pools, QWidget *parent = nullptr);

    pools::OwnDetails &details() const { return *m_details; }
    QComboBox *poolBox() const { return m_pool; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QLineEdit *field(const QString &objectName) const;

    void request();
    void save();

signals:
    // The no-pool text's link.
    void createPoolRequested();

private:
    void rebuildPools();
    void showGeneral(const icq::GeneralInfo &info);
    void showMore(const icq::MoreInfo &info);
    icq::GeneralInfo general() const;
    icq::MoreInfo more() const;

    pools::PoolManager &m_pools;
    pools::OwnDetails *m_details;
    QStackedWidget *m_stack;
    QComboBox *m_pool;
    QLabel *m_statusLabel;
    QSpinBox *m_country, *m_timeZone, *m_age, *m_birthYear, *m_birthMonth, *m_birthDay;
    QSpinBox *m_language[3];
    QComboBox *m_gender;
    QCheckBox *m_publishEmail;
    QPlainTextEdit *m_about;
};

} // namespace mervok::console
