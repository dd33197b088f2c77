#pragma once

#include "core/common/SettingsRow.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The values a delivery-note template's named objects receive before it is printed.
struct ReportVariables
{
    enum class Origin { EntryPrint, EntryPreview, Register };

    struct Inputs
    {
        Origin origin = Origin::EntryPrint;
        QString formatName;   // REdit
        QString number;       // after the number check
        QString dateText;     // kpdate, or the stored note's 日期
        QString words;        // jedx, or 大写金额
        double total = 0.0;   // grid total, or 总金额
        std::optional<double> broughtForward, delivered, received, accumulated; // sqje, bcje, bcsk, ljqk
        bool hidePrices = false; // the customer's 是否打印单价
        QString companyChoice;   // dymc: "公司名称1" or "公司名称2"
        QString loginName;
    };

    // Objects every delivery-note template must hold.
    QStringList required;
    // Object name → memo text; objects not in required are set only when the template has them.
    QMap<QString, QString> texts;
    // sqje, bcje, bcsk, ljqk: set only when the template has an object sqje.
    QMap<QString, QString> balanceTexts;
    QByteArray logo;          // gsbz picture
    bool logoVisible = false; // gsbz visible and printable
    QString numberFormat;     // memo22 display format; empty leaves the template's
    QStringList hidden;       // objects hidden when the customer's prices are not printed

    static ReportVariables build(const SettingsRow &settings, const Inputs &inputs);

    // The objects a template of that format must hold before a note can be printed on it.
    static QStringList requiredFor(const QString &formatName);

    // The text at 1-based byte positions of the GBK form of text (two bytes per Chinese character).
    static QString gbkBytes(const QString &text, int from, int to);
};
