#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;

// A filter box with its look-up list (skh → khedit): the list is read afresh whenever it opens,
// and choosing an entry copies it into the box. A name chosen from the list is marked as picked,
// so a query can match it whole; typing in the box makes it a part of a name again.
class LookupFilter : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QStringList()>;

    LookupFilter(const QString &listName, const QString &editName, const QString &label, Loader loader,
                 QWidget *parent = nullptr);

    QString text() const;
    bool isPicked() const { return m_picked; }
    // Sets the box as a choice from the list would (picked) or as typed text.
    void setText(const QString &text, bool picked = false);
    void clear() { setText(QString()); }

    QComboBox *list() const { return m_list; }
    QLineEdit *edit() const { return m_edit; }
    // Reads the entries now (the list does so itself when it opens).
    void reload();

signals:
    void changed();

private:
    QComboBox *m_list;
    QLineEdit *m_edit;
    Loader m_loader;
    bool m_picked = false;
};
