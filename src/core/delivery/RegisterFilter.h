#pragma once

#include <QString>

// The register's query panel as typed: empty fields limit nothing.
struct RegisterFilter
{
    QString freeText;  // 智能查询, searched in twelve columns
    QString customer;  // 客户名称
    bool customerPicked = false;  // customer was chosen from the list of names: matched whole, not as a part
    QString status;    // 状态
    QString vehicle;   // 车牌 (送货车牌)
    QString signer;    // 签回人 (签回人员)
    QString maker;     // 开单人 (开单人员)
    QString salesman;  // 业务员
    QString payment;   // 收款方式
    QString dateFrom;  // 日期从, applied only together with dateTo
    QString dateTo;    // 日期到
};
