/*
 * Edits and stores one report format's print settings: the printer, the X and Y offsets in
 * millimetres, copies per print, the name of each copy and the copy label. The constructor loads
 * the stored settings into the widgets, and settings() reads them back. accept() saves them
 * through ReportFormats and closes the window only when the save succeeds. printCalibration()
 * prints a calibration page from the stored template combined with the unsaved values in the
 * window.
 */
#include "ui/report/PrintSettingsDialog.h"

#include "core/app/AppContext.h"
#include "core/common/CoreError.h"
#include "print/ReportPrinter.h"
#include "report/ReportFormats.h"
#include "report/template/TemplateXml.h"
#include "ui/widgets/MessageBoxes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Shown for the first combo entry, whose data is an empty printer name.
const QString defaultPrinterText = QStringLiteral("（默认打印机）");

// Offsets keep one decimal (0.1 mm) and step by 0.5 mm within ±PrintSettings::maxOffset.
QDoubleSpinBox *offsetBox(QWidget *parent, const QString &name, double value)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(-PrintSettings::maxOffset, PrintSettings::maxOffset);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" 毫米"));
    box->setValue(value);
    return box;
}

} // namespace

PrintSettingsDialog::PrintSettingsDialog(AppContext *context, qint64 formatId, const QString &formatName, QWidget *parent)
    : QDialog(parent), m_context(context), m_formatId(formatId), m_formatName(formatName)
{
    setObjectName(QStringLiteral("printSettings"));
    setWindowTitle(QStringLiteral("打印设置 - %1").arg(formatName));
    PrintSettings current;
    // If loading fails, the clerk is warned and the window opens with a default-constructed
    // PrintSettings.
    try {
        current = ReportFormats::printSettings(context->db(), formatId);
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
    }

    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("printer"));
    // The default entry carries an empty string, so a stored empty printer name selects it.
    m_printer->addItem(defaultPrinterText, QString());
    for (const QString &name : ReportPrinter::printerNames())
        m_printer->addItem(name, name);
    // A printer that is gone stays shown, so that nobody thinks the default printer was chosen.
    if (!current.printer.isEmpty() && m_printer->findData(current.printer) < 0)
        m_printer->addItem(QStringLiteral("%1（找不到）").arg(current.printer), current.printer);
    // If no entry matches, findData returns -1 and the max() falls back to the default entry.
    m_printer->setCurrentIndex(std::max(0, m_printer->findData(current.printer)));
    m_offsetX = offsetBox(this, QStringLiteral("offsetX"), current.offsetX);
    m_offsetY = offsetBox(this, QStringLiteral("offsetY"), current.offsetY);
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("copies"));
    // A stored count outside 1 to maxCopies is clamped into that range by the spin box.
    m_copies->setRange(1, PrintSettings::maxCopies);
    m_copies->setValue(current.copies);
    // Names are shown joined with full-width commas, which settings() splits again.
    m_names = new QLineEdit(current.copyNames.join(QStringLiteral("，")), this);
    m_names->setObjectName(QStringLiteral("copyNames"));
    m_names->setPlaceholderText(QStringLiteral("例如：存根，客户，回单"));
    m_label = new QLineEdit(current.copyLabel, this);
    m_label->setObjectName(QStringLiteral("copyLabel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("打印机："), m_printer);
    form->addRow(QStringLiteral("横向偏移（向右为正）："), m_offsetX);
    form->addRow(QStringLiteral("纵向偏移（向下为正）："), m_offsetY);
    form->addRow(QStringLiteral("每次打印份数："), m_copies);
    form->addRow(QStringLiteral("各联名称："), m_names);
    form->addRow(QStringLiteral("联名对象："), m_label);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *calibrate = buttons->addButton(QStringLiteral("打印校准页"), QDialogButtonBox::ActionRole);
    calibrate->setObjectName(QStringLiteral("calibrate"));
    connect(calibrate, &QPushButton::clicked, this, &PrintSettingsDialog::printCalibration);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

PrintSettings PrintSettingsDialog::settings() const
{
    PrintSettings s;
    s.printer = m_printer->currentData().toString();
    s.offsetX = m_offsetX->value();
    s.offsetY = m_offsetY->value();
    s.copies = m_copies->value();
    // Names are typed as a clerk lists them: commas of either width, 、 or spaces between.
    s.copyNames = m_names->text().split(QRegularExpression(QStringLiteral("[,，、|\\s]+")), Qt::SkipEmptyParts);
    // A blank label falls back to the default PrintSettings label instead of being stored empty.
    s.copyLabel = m_label->text().trimmed().isEmpty() ? PrintSettings().copyLabel : m_label->text().trimmed();
    return s;
}

void PrintSettingsDialog::accept()
{
    try {
        ReportFormats::setPrintSettings(m_context->db(), m_formatId, settings());
    } catch (const CoreError &error) {
        MessageBoxes::warning(this, error.userMessage());
        return;
    }
    m_context->log(QStringLiteral("报表设置-打印设置"));
    QDialog::accept();
}

bool PrintSettingsDialog::printCalibration()
{
    try {
        // The template is read fresh from the database and its print settings replaced by
        // settings(). The calibration page therefore uses the printer and offsets shown, even
        // before they are saved. A failure while reading or printing lands in the same catch.
        ReportTemplate format = TemplateXml::read(ReportFormats::templateOf(m_context->db(), m_formatId));
        format.print = settings();
        ReportPrinter::printCalibration(format, m_formatName);
    } catch (const CoreError &error) {
        MessageBoxes::critical(this, error.userMessage());
        return false;
    }
    return true;
}
