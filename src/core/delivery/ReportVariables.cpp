/*
 * Fills the values a delivery-note template's named objects receive before printing. build() first
 * takes the required object list from requiredFor(), then fills the memo texts from the settings
 * row and the caller's inputs. The running balances are added only for the inputs that carry a
 * value, and the price objects go on the hidden list when the customer's prices are not printed.
 * gbkBytes() cuts the day, month and year out of the date text by byte position.
 */
#include "core/delivery/ReportVariables.h"

#include "core/common/MoneyText.h"

namespace {

// Amounts print with a ￥ sign and two decimals, so 12.5 becomes "￥12.50".
QString money(double value)
{
    return QStringLiteral("￥") + MoneyText::twoDecimals(value);
}

} // namespace

QString ReportVariables::gbkBytes(const QString &text, int from, int to)
{
    QString result;
    int position = 0;
    for (const QChar c : text) {
        // Below 0x80 a character takes one byte, anything else two. A character is kept only when
        // both of its positions fall inside from..to, so one that straddles an edge is dropped.
        // For a text such as "2024年05月06日", "24" sits at 3–4, "年" at 5–6, "05" at 7–8 and "06" at
        // 11–12.
        const int width = c.unicode() < 0x80 ? 1 : 2;
        const int first = position + 1;
        position += width;
        if (first >= from && position <= to)
            result += c;
    }
    return result;
}

QStringList ReportVariables::requiredFor(const QString &formatName)
{
    QStringList required = {QStringLiteral("gsbz"), QStringLiteral("gsmc"), QStringLiteral("ywmc"), QStringLiteral("gsdz"),
                            QStringLiteral("dhcz"), QStringLiteral("wz"),   QStringLiteral("yx"),   QStringLiteral("sj"),
                            QStringLiteral("lxr"),  QStringLiteral("qq"),   QStringLiteral("shrq"), QStringLiteral("shdno"),
                            QStringLiteral("dxje")};
    // This format carries the number as a bar code too.
    if (formatName == QStringLiteral("栖桐塑胶格式"))
        required << QStringLiteral("shdbc");
    return required;
}

ReportVariables ReportVariables::build(const SettingsRow &settings, const Inputs &in)
{
    ReportVariables vars;
    vars.required = requiredFor(in.formatName);
    // Derived from the required list, so shdbc is filled exactly for the formats whose templates
    // must hold it.
    const bool barcodeFormat = vars.required.contains(QStringLiteral("shdbc"));

    vars.logo = settings.value(QStringLiteral("公司图标")).toByteArray();
    vars.logoVisible = settings.flag(QStringLiteral("是否打印标志"));

    auto &t = vars.texts;
    t[QStringLiteral("kdr")] = settings.flag(QStringLiteral("打印用户名")) ? in.loginName : settings.text(QStringLiteral("开单人"));
    t[QStringLiteral("shr")] = settings.text(QStringLiteral("送货人"));
    t[QStringLiteral("shdbz")] = settings.text(QStringLiteral("送货单备注"));
    const int decimals = settings.integer(QStringLiteral("小数位数"));
    // Only 1 to 8 decimals give a format: 3 turns "%2.%1n" into "%2.3n". Any other value leaves
    // numberFormat empty, so the template keeps its own format.
    if (decimals >= 1 && decimals <= 8)
        vars.numberFormat = QStringLiteral("%2.%1n").arg(decimals);
    t[QStringLiteral("yy")] = gbkBytes(in.dateText, 3, 4);
    t[QStringLiteral("mm")] = gbkBytes(in.dateText, 7, 8);
    t[QStringLiteral("dd")] = gbkBytes(in.dateText, 11, 12);
    // Only the choice "公司名称2" prints the short name; any other value, empty included, prints the
    // full name.
    t[QStringLiteral("gsmc")] = in.companyChoice == QStringLiteral("公司名称2") ? settings.text(QStringLiteral("中文简称"))
                                                                              : settings.text(QStringLiteral("中文名称"));
    if (in.formatName == QStringLiteral("朔云科技格式") || in.formatName == QStringLiteral("朔云科技格式(不打单价)"))
        t[QStringLiteral("ywmc")] = settings.text(QStringLiteral("英文名称"));
    t[QStringLiteral("gsdz")] = settings.text(QStringLiteral("公司地址"));
    t[QStringLiteral("dhcz")] = QStringLiteral("电话: ") + settings.text(QStringLiteral("公司电话"));
    t[QStringLiteral("cz")] = QStringLiteral("传真: ") + settings.text(QStringLiteral("公司传真"));

    // The three paths label the contacts a little differently.
    QString colon = QStringLiteral(":");
    // Printing from entry uses a bare ":", the preview adds a space, and the register uses the
    // full-width "：". The QQ label below follows the register's choice only.
    if (in.origin == Origin::EntryPreview)
        colon = QStringLiteral(": ");
    else if (in.origin == Origin::Register)
        colon = QStringLiteral("：");
    t[QStringLiteral("wz")] = QStringLiteral("网址") + colon + settings.text(QStringLiteral("公司网址"));
    t[QStringLiteral("yx")] = QStringLiteral("邮箱") + colon + settings.text(QStringLiteral("公司邮箱"));
    t[QStringLiteral("sj")] = QStringLiteral("手机") + colon + settings.text(QStringLiteral("手机"));
    t[QStringLiteral("lxr")] = QStringLiteral("联系人") + colon + settings.text(QStringLiteral("联系人"));
    t[QStringLiteral("qq")] = (in.origin == Origin::Register ? QStringLiteral("QQ：") : QStringLiteral("QQ:"))
        + settings.text(QStringLiteral("qq"));

    t[QStringLiteral("shrq")] = in.dateText;
    t[QStringLiteral("shdno")] = in.number;
    t[QStringLiteral("dxje")] = in.words;
    t[QStringLiteral("xje")] = money(in.total);
    if (barcodeFormat)
        t[QStringLiteral("shdbc")] = in.number;

    // An absent optional leaves its key out of balanceTexts, so that template object keeps its own
    // text.
    const std::pair<const char *, std::optional<double>> balances[] = {
        {"sqje", in.broughtForward}, {"bcje", in.delivered}, {"bcsk", in.received}, {"ljqk", in.accumulated}};
    for (const auto &[name, value] : balances) {
        if (value)
            vars.balanceTexts[QString::fromLatin1(name)] = money(*value);
    }

    // Hiding prices covers the amount in words and in figures as well as the three memo objects.
    if (in.hidePrices)
        vars.hidden = {QStringLiteral("memo22"), QStringLiteral("memo23"), QStringLiteral("memo29"),
                       QStringLiteral("dxje"), QStringLiteral("xje")};
    return vars;
}
