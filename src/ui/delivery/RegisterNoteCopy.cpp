/*
 * Copies a stored note's lines into a customer's working lines after a confirmation, then notifies
 * the context and its own listeners. The customer comes from a source function when one is set,
 * otherwise from the fixed name.
 */
#include "ui/delivery/RegisterNoteCopy.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "core/delivery/Register.h"
#include "ui/widgets/MessageBoxes.h"

#include <QWidget>

RegisterNoteCopy::RegisterNoteCopy(AppContext *context, QWidget *page)
    : QObject(page), m_context(context), m_page(page)
{
}

QString RegisterNoteCopy::customer() const
{
    // A set source takes precedence over the fixed name.
    return m_customerSource ? m_customerSource() : m_customer;
}

bool RegisterNoteCopy::copy(qint64 psid)
{
    if (!MessageBoxes::question(m_page, QStringLiteral("您是否确定要复制当前送货单记录吗?")))
        return false;
    // Read once, so the copy and the copied signal name the same customer.
    const QString customerName = customer();
    try {
        Register(m_context->db()).copyToWorkingLines(psid, customerName, m_context->desk());
    } catch (const CoreError &error) {
        MessageBoxes::warning(m_page, error.userMessage());
        return false;
    }
    emit m_context->linesChanged();
    emit copied(customerName);
    MessageBoxes::information(m_page, QStringLiteral("送货单记录已复制"));
    return true;
}
