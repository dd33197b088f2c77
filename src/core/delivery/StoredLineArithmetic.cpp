#include "core/delivery/StoredLineArithmetic.h"

#include "core/common/Rounding.h"

namespace StoredLineArithmetic {

namespace {

bool isBlank(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

} // namespace

QVariant amount(const QVariant &price, const QVariant &quantity, const QVariant &discount, Rules rules)
{
    if (isBlank(price) || isBlank(quantity))
        return QVariant();
    double value = price.toDouble() * quantity.toDouble();
    if (!isBlank(discount))
        value = value * discount.toDouble() / 100.0;
    return rules == Rules::Register ? round2(value) : value;
}

void apply(QVariantMap &line, const QString &column, const QVariant &value, Rules rules)
{
    line.insert(column, isBlank(value) ? QVariant() : value);
    const auto recompute = [&] {
        line.insert(QStringLiteral("金额"),
                    amount(line.value(QStringLiteral("售价")), line.value(QStringLiteral("数量")),
                           line.value(QStringLiteral("折扣")), rules));
    };

    static const QStringList amendmentDrivers = {QStringLiteral("数量"), QStringLiteral("售价"),
                                                 QStringLiteral("折扣")};
    if (rules == Rules::Amendment) {
        if (amendmentDrivers.contains(column))
            recompute();
        return;
    }

    const QVariant taxed = line.value(QStringLiteral("含税单价"));
    const QVariant rate = line.value(QStringLiteral("税率"));
    if (column == QStringLiteral("含税单价")) {
        if (!isBlank(taxed) && !isBlank(rate))
            line.insert(QStringLiteral("售价"), round4(taxed.toDouble() / (rate.toDouble() / 100.0 + 1.0)));
        recompute();
    } else if (column == QStringLiteral("税率")) {
        // The rate path rounds the price to cents, unlike the tax-inclusive price path.
        if (!isBlank(taxed) && !isBlank(rate))
            line.insert(QStringLiteral("售价"), round2(taxed.toDouble() / (rate.toDouble() / 100.0 + 1.0)));
        if (isBlank(rate))
            line.insert(QStringLiteral("税额"), QVariant());
        recompute();
    } else if (amendmentDrivers.contains(column) || column == QStringLiteral("散数")
               || column == QStringLiteral("散数单价")) {
        recompute();
    }
}

} // namespace StoredLineArithmetic
