#pragma once

#include <QHash>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class AppContext;
class LookupListsPanel;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The page "系统设置" (xhdwform): the firm's own data and the program options of the settings row,
// edited in memory and written by "保存&T"; the logo; the numbering rule and the note counter; the
// look-up lists; and "系统初始化". Other screens read the options afresh when the row is written
// (AppContext::settingsChanged).
class XhdwForm : public QWidget
{
    Q_OBJECT

public:
    explicit XhdwForm(AppContext *context, QWidget *parent = nullptr);

    // The file "加入标志" takes; empty when the clerk cancels. Tests answer instead of the dialog.
    void setPictureChooser(std::function<QString()> chooser) { m_choosePicture = std::move(chooser); }

    // Columns edited since the last save, with their new values.
    QVariantMap pendingChanges() const { return m_pending; }

public slots:
    bool save();           // "保存&T"
    void addLogo();        // "加入标志"
    void removeLogo();     // "删除标志"
    void setCounter();     // "修改"
    void initialise();     // "系统初始化"

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFirmGroup(QGroupBox *group);
    void buildNoteGroup(QGroupBox *group);
    QLineEdit *lineEdit(const char *name, const QString &column);
    QCheckBox *checkBox(const char *name, const QString &caption, const QString &column);
    void load();
    void edited(const QString &column, const QVariant &value);
    void showLogo(const QByteArray &picture);
    void showNumberingEnabled(bool typedByHand);
    bool write(QVariantMap values); // a copy: what it writes is taken out of m_pending

    AppContext *m_context;
    QHash<QString, QWidget *> m_bound; // column → its control
    QVariantMap m_pending;
    bool m_loading = false;
    QLabel *m_logo;                    // gsbz
    QGroupBox *m_rule;                 // dhgz
    QButtonGroup *m_ruleButtons;
    QLineEdit *m_customPrefix;         // zdgs
    QCheckBox *m_typedByHand;          // DBCheckBox10
    QLineEdit *m_counter;              // eno
    LookupListsPanel *m_lookups;
    std::function<QString()> m_choosePicture;
};
