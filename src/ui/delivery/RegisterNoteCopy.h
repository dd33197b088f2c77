#pragma once

#include <QObject>
#include <functional>

class AppContext;
class QWidget;

// "复制送货单": after asking, replaces the working lines of the entry page's customer by the
// lines of a stored note. Questions and messages open over the page.
class RegisterNoteCopy : public QObject
{
    Q_OBJECT

public:
    RegisterNoteCopy(AppContext *context, QWidget *page);

    // The customer whose working lines a copy replaces: a fixed name, or asked at each copy.
    void setCustomer(const QString &customerName) { m_customer = customerName; }
    void setCustomerSource(std::function<QString()> source) { m_customerSource = std::move(source); }
    QString customer() const;

    // True when the lines were copied.
    bool copy(qint64 psid);

signals:
    void copied(const QString &customerName);

private:
    AppContext *m_context;
    QWidget *m_page;
    QString m_customer;
    std::function<QString()> m_customerSource;
};
