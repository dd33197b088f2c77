#pragma once

class DataGrid;
class QWidget;
class ScreenCaptions;

// Lays the firm's captions (read at start-up) over screens built with the built-in names.
namespace CaptionApplier {

// Header labels of the entry or register page (root), found by their objectName under it.
void applyHeaderLabels(QWidget *root, const ScreenCaptions &captions);

// Line grids (hgrid, cpgrid): each column whose title is a built-in line title gets the firm's
// name (when set) and is shown exactly when its flag is yes.
void applyLineColumns(DataGrid *grid, const ScreenCaptions &captions);

// The register grid shdgrid: the header fields' columns, by their place in design order.
void applyRegisterGridTitles(DataGrid *grid, const ScreenCaptions &captions);

} // namespace CaptionApplier
