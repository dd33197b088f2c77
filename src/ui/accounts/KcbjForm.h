#pragma once

#include "core/accounts/StockAlarm.h"
#include "ui/widgets/ReportListPage.h"

#include <optional>

class QLabel;
class ResultListModel;

// "库存报警查询": the products below their lower or above their upper stock limit, with the limit
// column of the chosen list shown and the other hidden; printing and export need a chosen list.
class KcbjForm : public ReportListPage
{
    Q_OBJECT

public:
    explicit KcbjForm(AppContext *context, QWidget *parent = nullptr);

    ResultListModel *products() const { return m_products; }
    std::optional<StockAlarm::List> shownList() const { return m_list; }
    QString listTitle() const;

    void showList(StockAlarm::List list);
    void printCustom();
    void exportList(bool wps);

private:
    ResultListModel *m_products;
    QLabel *m_title;
    std::optional<StockAlarm::List> m_list;
};
