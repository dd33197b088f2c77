#pragma once

#include "ui/widgets/DataGrid.h"

class NoteLinesModel;

// The register's line grid "cpgrid": the lines of the current note, with the sums of 数量 and
// 金额. It stays locked (read-only) until the line menu unlocks it on an unprinted note.
class RegisterLineGrid : public DataGrid
{
    Q_OBJECT

public:
    RegisterLineGrid(NoteLinesModel *lines, QWidget *parent = nullptr);

    void lock();
    void unlock();

private:
    NoteLinesModel *m_lines;
};
