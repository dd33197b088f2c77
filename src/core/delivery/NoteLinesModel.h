#pragma once

#include "core/delivery/Register.h"
#include "core/delivery/StoredLineArithmetic.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

// The lines of one stored note, edited in memory until they are saved; an edit recomputes
// the columns it drives by the given arithmetic.
class NoteLinesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    NoteLinesModel(const QSqlDatabase &db, StoredLineArithmetic::Rules rules, QObject *parent = nullptr);

    void load(const QString &noteNo);
    QString noteNo() const { return m_noteNo; }
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    // Appends a line not yet stored; returns its row.
    int appendLine(const Register::Line &line);
    // Drops a row from the list (its deletion is written by the caller).
    void dropRow(int row);
    QList<Register::Line> changedLines() const;
    bool hasChanges() const { return !m_changed.isEmpty(); }

    QStringList fields() const { return m_fields; }
    int column(const QString &field) const { return m_fields.indexOf(field); }
    QVariant value(int row, const QString &field) const;
    QVariant spid(int row) const { return value(row, QStringLiteral("spid")); }
    // Sum of a column over the lines shown.
    double sum(const QString &field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QSqlDatabase m_db;
    StoredLineArithmetic::Rules m_rules;
    QString m_noteNo;
    QStringList m_fields;
    QVector<QVariantMap> m_rows;
    QSet<int> m_changed;
    bool m_editable = false;
};
