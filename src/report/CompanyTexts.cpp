/*
 * Copies the firm's name, address and contact fields from the settings row into named text items
 * of a report. It also sets the logo picture, with its visibility taken from a flag.
 */
#include "report/CompanyTexts.h"

#include "core/common/SettingsRow.h"
#include "report/ReportDocument.h"

namespace CompanyTexts {

void fill(ReportDocument &document, const SettingsRow &settings)
{
    const auto labelled = [&settings](const char *label, const char *column) {
        // The label is prepended even when the column is empty, so such an item prints the label
        // alone.
        return QString::fromUtf8(label) + settings.text(QString::fromUtf8(column));
    };
    document.setText(QStringLiteral("gsmc"), settings.text(QStringLiteral("中文名称")));
    document.setText(QStringLiteral("ywmc"), settings.text(QStringLiteral("英文名称")));
    document.setText(QStringLiteral("gsdz"), settings.text(QStringLiteral("公司地址")));
    document.setText(QStringLiteral("dhcz"), labelled("电话: ", "公司电话"));
    document.setText(QStringLiteral("cz"), labelled("传真: ", "公司传真"));
    document.setText(QStringLiteral("wz"), labelled("网址:", "公司网址"));
    document.setText(QStringLiteral("yx"), labelled("邮箱:", "公司邮箱"));
    document.setText(QStringLiteral("sj"), labelled("手机:", "手机"));
    document.setText(QStringLiteral("lxr"), labelled("联系人:", "联系人"));
    document.setText(QStringLiteral("qq"), labelled("QQ:", "qq"));
    const bool showLogo = settings.flag(QStringLiteral("是否打印标志"));
    // The picture is set whatever the flag says; only its visibility depends on the flag.
    document.setPicture(QStringLiteral("gsbz"), settings.value(QStringLiteral("公司图标")).toByteArray());
    document.setVisible(QStringLiteral("gsbz"), showLogo);
}

} // namespace CompanyTexts
